#pragma once

#include "PalletLoad.h"

#include <string>
#include <string_view>
#include <vector>

// What the views say of a calculation beyond the standard: the outer size, McKee's estimate of the
// box's strength, and the pallet's layer, counts and picture.
namespace tarnel::report {

struct TCalculationRecord;
struct TLabelledValue;

// McKee's strength rounded to the newton, its margin to hundredths: an estimate, not a figure to
// seventeen digits. "—" where there is none.
double RoundedStrength(double strength);
double RoundedMargin(double margin);
std::u16string StrengthText(const std::optional<double>& strength, char16_t decimalSeparator);
std::u16string MarginText(const std::optional<double>& margin, char16_t decimalSeparator);
// "408 × 308 × 266".
std::u16string OuterSizeText(const TOuterSize& outer, char16_t decimalSeparator);
// How the layer is laid out, in words.
std::u16string_view PatternText(TLayerPattern pattern);

// The items after the six results: the outer size and McKee's figures for the chosen grade, then,
// with a pallet, its size, the boxes in a layer and how they lie, the layers and the boxes on it.
std::vector<TLabelledValue> EstimateItems(const TCalculationRecord& record, char16_t decimalSeparator);

// The line the window and the page show under the results: "Оценка по формуле Мак-Ки: прочность
// 966 Н, запас 2,54; наружные размеры 408 × 308 × 266 мм". Empty when not estimated.
std::u16string EstimateLine(const TBoxEstimate& estimate, char16_t decimalSeparator);
// The same with the board's thickness and, with a pallet, its size and counts, as one sentence for
// the sheet.
std::u16string EstimateSentence(const TBoxEstimate& estimate, char16_t decimalSeparator);
// The pallet's counts in one line: "Ящиков в слое: 6 (…); слоёв: 6; на поддоне: 36". Empty without a
// pallet plan.
std::u16string PalletCountsLine(const TBoxEstimate& estimate);

// The estimate's notice: the chosen grade's margin below 1; empty otherwise.
std::u16string MarginNotice(const TBoxEstimate& estimate);

// What a calculation whose stack count came from the pallet says of it: the count and what made it,
// and that the upper pallets' own mass is not in the force; or why the count was not taken.
std::u16string PalletStackNotice(const TPalletPlan& plan, std::int32_t palletsStacked, bool taken,
                                 int maximum, char16_t decimalSeparator);

// The layer seen from above as SVG, `width` pixels wide: the deck, each box, a line along each box's
// length showing how it lies. Empty without a pallet plan.
std::u16string LayerSvg(const TBoxEstimate& estimate, int width);

// The name the sheet gives the layer's picture; the view that lays the sheet out supplies it.
inline constexpr std::u16string_view LayerPictureName = u"pallet-layer.png";

} // namespace tarnel::report

/*
 * Turns an estimate already made, the outer size, strength, margin and pallet plan, into labelled
 * items, sentences, notices and an SVG picture. The functions compute no strength or plan: they
 * read the record or estimate, round for display, and hand the pieces to the wording in `texts`.
 * StrengthText, MarginText and OuterSizeText feed both EstimateItems and EstimateLine, so Copy and
 * the lines show the same figures; EstimateSentence in turn wraps EstimateLine and
 * PalletCountsLine. An estimate without grades counts as not made, and a pallet without a plan as
 * none: the functions that return early then give empty results.
 */
#include "EstimateReport.h"

#include "CalculationReport.h"
#include "GradeCatalogue.h"
#include "NumberText.h"
#include "PalletTexts.h"

#include <cmath>
#include <string>

namespace tarnel::report {

namespace {

using texts::Concat;
using texts::Integer;

// Pixels for SVG, to a tenth.
std::u16string Pixels(double value) {
    // SVG numbers need a point whatever the user's decimal separator is, so it is fixed here.
    // 20.44 becomes 204.4, then 204, then 20.4.
    return FormatGeneral(std::round(value * 10) / 10, u'.');
}

} // namespace

double RoundedStrength(double strength) {
    return std::round(strength);
}

// Hundredths by scaling: 2.5357 becomes 253.57, then 254, then 2.54. Halves round away from zero.
double RoundedMargin(double margin) {
    return std::round(margin * 100) / 100;
}

std::u16string StrengthText(const std::optional<double>& strength, char16_t separator) {
    return strength ? FormatGeneral(RoundedStrength(*strength), separator) : u"—";
}

std::u16string MarginText(const std::optional<double>& margin, char16_t separator) {
    return margin ? FormatGeneral(RoundedMargin(*margin), separator) : u"—";
}

std::u16string OuterSizeText(const TOuterSize& outer, char16_t separator) {
    return Concat({FormatGeneral(outer.Length, separator), u" × ", FormatGeneral(outer.Width, separator),
                   u" × ", FormatGeneral(outer.Height, separator)});
}

std::u16string_view PatternText(TLayerPattern pattern) {
    return texts::LayerPatternWords(pattern);
}

// Gives two items for any estimate, two more when the chosen grade has a strength entry, and four
// more with a pallet: eight at most. Readers that index the items depend on this order.
std::vector<TLabelledValue> EstimateItems(const TCalculationRecord& record, char16_t separator) {
    const TBoxEstimate& e = record.Estimate;
    if (e.Grades.empty()) {
        return {}; // not estimated
    }
    // The thickness takes its label from the first of the pallet entries, so reordering
    // PalletEntries would rename this item.
    std::vector<TLabelledValue> items{
        {std::u16string(texts::PalletEntries[0].Label), FormatGeneral(e.BoardThickness, separator)},
        {std::u16string(texts::OuterSizeLabel), OuterSizeText(e.Outer, separator)}};
    // Null when no entry belongs to the named grade, as when no grade suits: the strength and
    // margin items are then left out rather than shown as dashes.
    if (const TGradeStrength* chosen = e.Of(record.Explanation.Result.Grade)) {
        items.push_back({std::u16string(texts::StrengthLabel), StrengthText(chosen->Strength, separator)});
        items.push_back({std::u16string(texts::MarginLabel), MarginText(chosen->Margin, separator)});
    }
    // Both are needed: the counts come from the plan, the deck's size from the input it was made
    // from.
    if (e.Pallet && e.PalletGiven) {
        const TPalletPlan& plan = *e.Pallet;
        const TPalletSize deck = e.PalletGiven->Pallet;
        items.push_back(
            {std::u16string(texts::PalletLabel),
             Concat({FormatGeneral(deck.Length, separator), u" × ", FormatGeneral(deck.Width, separator)})});
        items.push_back({std::u16string(texts::PerLayerLabel),
                         Concat({Integer(plan.Layer.Count), u" (", PatternText(plan.Layer.Pattern), u")"})});
        items.push_back({std::u16string(texts::LayersLabel), Integer(plan.Layers)});
        items.push_back({std::u16string(texts::PerPalletLabel), Integer(plan.BoxesPerPallet)});
    }
    return items;
}

std::u16string EstimateLine(const TBoxEstimate& estimate, char16_t separator) {
    if (estimate.Grades.empty()) {
        return {};
    }
    const std::u16string outer = OuterSizeText(estimate.Outer, separator);
    if (const TGradeStrength* chosen = estimate.Of(estimate.ChosenGrade)) {
        return texts::EstimateLineWords(StrengthText(chosen->Strength, separator),
                                        MarginText(chosen->Margin, separator), outer);
    }
    // Without a chosen grade there is no strength to quote, but the outer size still holds, as it
    // doesn't depend on the grade.
    return texts::OuterSizeLineWords(outer);
}

std::u16string EstimateSentence(const TBoxEstimate& estimate, char16_t separator) {
    std::u16string sentence = texts::ThicknessSentence(FormatGeneral(estimate.BoardThickness, separator),
                                                       EstimateLine(estimate, separator));
    if (estimate.Pallet && estimate.PalletGiven) {
        const TPalletSize deck = estimate.PalletGiven->Pallet;
        sentence += Concat({u" ", texts::PalletSentence(Concat({FormatGeneral(deck.Length, separator), u" × ",
                                                                FormatGeneral(deck.Width, separator)}),
                                                        PalletCountsLine(estimate))});
    }
    return sentence;
}

std::u16string PalletCountsLine(const TBoxEstimate& estimate) {
    if (!estimate.Pallet) {
        return {};
    }
    const TPalletPlan& plan = *estimate.Pallet;
    return texts::PalletCountsWords(plan.Layer.Count, plan.Layer.Pattern, plan.Layers, plan.BoxesPerPallet);
}

// Compares the unrounded margin: 0.996 is shown as 1 yet still gives the notice, while exactly 1
// gives none. No chosen grade or no margin gives an empty text.
std::u16string MarginNotice(const TBoxEstimate& estimate) {
    const TGradeStrength* chosen = estimate.Of(estimate.ChosenGrade);
    if (chosen == nullptr || !chosen->Margin || !(*chosen->Margin < 1)) {
        return {};
    }
    return texts::MarginBelowOneNotice(GradeName(chosen->Grade));
}

std::u16string PalletStackNotice(const TPalletPlan& plan, std::int32_t palletsStacked, bool taken,
                                 int maximum, char16_t separator) {
    // Tested before `taken`: with no layer that fits there is no count to report, only the box's
    // height to blame.
    if (plan.Layers == 0) {
        return texts::TooHighForLoadNotice(FormatGeneral(plan.Outer.Height, separator));
    }
    const std::u16string made = texts::LayersByPallets(plan.Layers, palletsStacked);
    return taken ? texts::StackCountTakenNotice(plan.StackCount, made)
                 : texts::StackCountOverNotice(plan.StackCount, made, maximum);
}

std::u16string LayerSvg(const TBoxEstimate& estimate, int width) {
    if (!estimate.Pallet || !estimate.PalletGiven) {
        return {};
    }
    // One scale serves both directions, with a pixel kept on each side for the deck's outline. For
    // a 1200 × 800 deck and a width of 302 the scale is 300 / 1200 = 0.25 and the height 800 ·
    // 0.25 + 2 = 202.
    const TPalletSize deck = estimate.PalletGiven->Pallet;
    const double scale = (width - 2) / deck.Length;
    const double height = deck.Width * scale + 2;
    std::u16string svg =
        Concat({u"<svg xmlns='http://www.w3.org/2000/svg' width='", Integer(width), u"' height='",
                Pixels(height), u"' viewBox='0 0 ", Integer(width), u" ", Pixels(height),
                u"' role='img'><rect x='1' y='1' width='", Pixels(deck.Length * scale), u"' height='",
                Pixels(deck.Width * scale), u"' fill='#e8d9b8' stroke='#7a5c2e' stroke-width='1'/>"});
    for (const TPlacedBox& box : estimate.Pallet->Layer.Boxes) {
        // Box positions are in the deck's units from its corner; the added 1 moves them inside the
        // same border as the deck.
        const double x = 1 + box.X * scale;
        const double y = 1 + box.Y * scale;
        const double w = box.AlongLength * scale;
        const double h = box.AlongWidth * scale;
        svg += Concat({u"<rect x='", Pixels(x), u"' y='", Pixels(y), u"' width='", Pixels(w), u"' height='",
                       Pixels(h), box.Turned ? u"' fill='#c9a66b'" : u"' fill='#d9bc85'",
                       u" stroke='#5a4320' stroke-width='1'/>"});
        // The line along the box's length: which way round it lies.
        const bool alongX = !box.Turned;
        // Covers the middle 60 % of the box, from 0.2 to 0.8, centred across it. A box 102 × 77
        // pixels at x, y gets a line from x + 20.4 to x + 81.6 at y + 38.5; a turned one gets a
        // vertical line instead.
        svg += Concat({u"<line x1='", Pixels(alongX ? x + w * 0.2 : x + w / 2), u"' y1='",
                       Pixels(alongX ? y + h / 2 : y + h * 0.2), u"' x2='",
                       Pixels(alongX ? x + w * 0.8 : x + w / 2), u"' y2='",
                       Pixels(alongX ? y + h / 2 : y + h * 0.8), u"' stroke='#5a4320' stroke-width='1'/>"});
    }
    return svg + u"</svg>";
}

} // namespace tarnel::report

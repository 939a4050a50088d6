#pragma once

#include "BoardTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The box as it stands on a pallet: its outer size, one layer of boxes seen from above, the layers
// a unit load of a given height holds, and the stack count they make. In doubles: none of this
// feeds the standard's six results except through the stack count, a whole number.
namespace tarnel {

// The board's thickness S a regular slotted box is taken to have unless another is given, mm.
double DefaultBoardThickness(TBoardType boardType);

struct TOuterSize {
    double Length = 0; // mm
    double Width = 0;
    double Height = 0;

    bool operator==(const TOuterSize&) const = default;
};

// A regular slotted box of board S thick: its length and width grow by two walls, its height by
// the two flaps of the top and of the bottom.
TOuterSize OuterSize(const TBoxInput& input, double boardThickness);

// A pallet's deck, mm.
struct TPalletSize {
    double Length = 0;
    double Width = 0;

    bool operator==(const TPalletSize&) const = default;
};

struct TStandardPallet {
    std::u16string_view Name;
    TPalletSize Size;
};
// The pallets the list offers; the first is the default.
inline constexpr std::array<TStandardPallet, 4> StandardPallets{{
    {u"1200 × 800", {1200, 800}},
    {u"1200 × 1000", {1200, 1000}},
    {u"1600 × 1200 (ГОСТ 9078-84)", {1600, 1200}},
    {u"1800 × 1200 (ГОСТ 9078-84)", {1800, 1200}},
}};
inline constexpr double DefaultPalletHeight = 144; // mm
inline constexpr double DefaultLoadHeight = 1800;  // mm, the pallet included
inline constexpr std::int32_t DefaultPalletsStacked = 1;

// One box of a layer: its corner nearest the pallet's origin and its extent along the pallet's
// length (X) and width (Y). Turned: its length lies along the pallet's width.
struct TPlacedBox {
    double X = 0;
    double Y = 0;
    double AlongLength = 0;
    double AlongWidth = 0;
    bool Turned = false;

    bool operator==(const TPlacedBox&) const = default;
};

// How a layer's boxes are laid out.
enum class TLayerPattern {
    None,       // not one box fits
    Uniform,    // all boxes the same way round, in rows
    Guillotine, // blocks of either way round, each split off by a straight cut across
    FiveBlock,  // four blocks round a fifth, a pinwheel no straight cut divides
};

struct TPalletLayer {
    std::int32_t Count = 0;
    TLayerPattern Pattern = TLayerPattern::None;
    std::vector<TPlacedBox> Boxes;
};

// The most boxes of `boxLength` × `boxWidth` found on the deck, either way round, none over its
// edge: never fewer than the best pattern of straight cuts, never more than the deck's area holds.
// Sizes that are not positive and finite fit nothing.
TPalletLayer PackLayer(TPalletSize pallet, double boxLength, double boxWidth);

// The unit load's layers: how many boxes of `outerHeight` stand on the pallet within
// `loadHeight`, the pallet's own `palletHeight` included; 0 when not one does.
std::int32_t LayerCount(double loadHeight, double palletHeight, double outerHeight);

// What a pallet makes of a box.
struct TPalletInput {
    TPalletSize Pallet{1200, 800};
    double PalletHeight = DefaultPalletHeight;
    double LoadHeight = DefaultLoadHeight;
    std::int32_t PalletsStacked = DefaultPalletsStacked;
};
struct TPalletPlan {
    TOuterSize Outer;
    TPalletLayer Layer;
    std::int32_t Layers = 0;
    std::int64_t BoxesPerPallet = 0;
    // Boxes standing on each other: the layers of every pallet of the stack.
    std::int64_t StackCount = 0;
};
TPalletPlan PlanPallet(const TBoxInput& input, double boardThickness, const TPalletInput& pallet);

// The box compression strength by McKee's formula, an estimate beyond the standard:
// 5.87 · ECT · √(S · Z), with the edge crush ECT in N/mm (kN/m), the board thickness S and the
// inner perimeter Z in mm; in newtons. Nothing when the product under the root is negative or
// the figure is not finite.
std::optional<double> McKeeStrength(double edgeCrush, double boardThickness, const TBoxInput& input);
// The strength over the compression force the box must resist; nothing unless that force is
// above zero.
std::optional<double> StrengthMargin(std::optional<double> strength, double compressionForce);

// McKee's strength and margin for one grade of the chosen board type.
struct TGradeStrength {
    std::size_t Grade = 0; // in GradeCatalogue
    std::optional<double> Strength;
    std::optional<double> Margin;

    bool operator==(const TGradeStrength&) const = default;
};

// What a calculation says of the box beyond the standard: its outer size, McKee's estimate for
// each grade of its board type, and, when a pallet was given, the pallet's plan.
struct TBoxEstimate {
    double BoardThickness = 0; // mm
    TOuterSize Outer;
    std::vector<TGradeStrength> Grades;     // in catalogue order, weakest first
    std::optional<std::size_t> ChosenGrade; // the calculation's, once produced
    std::optional<TPalletInput> PalletGiven;
    std::optional<TPalletPlan> Pallet;

    // The figures of one grade of the board type; none for another grade or none at all.
    const TGradeStrength* Of(std::optional<std::size_t> grade) const;
};
// `planned`: the pallet's plan where the caller has made it already (PlanPallet of the same input,
// thickness and pallet, as where it gave the stack count); else it is made here.
TBoxEstimate EstimateBox(const TBoxInput& input, const TBoardResult& result, double boardThickness,
                         const std::optional<TPalletInput>& pallet,
                         std::optional<TPalletPlan> planned = std::nullopt);

} // namespace tarnel

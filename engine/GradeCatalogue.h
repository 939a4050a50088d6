#pragma once

#include "engine/BoardTypes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// One catalogue entry. The standard's tables call the fields sprd, sprr, stk and mark.
struct TBoardGrade {
    double Burst;             // sprd: MPa, burst resistance
    double CreaseTear;        // sprr: kN/m, specific tear resistance along the creasing line
    double EdgeCrush;         // stk: kN/m, edge crush resistance along the flute
    std::u16string_view Name; // mark
};

// Entries 1-7 (indexes 0-6) are three-layer, 8-14 five-layer; each type in ascending strength.
// clang-format off
inline constexpr std::array<TBoardGrade, 14> GradeCatalogue{{
    // Burst CreaseTear EdgeCrush Name
    {0.7,   4,  2.2, u"Т-21"},
    {0.9,   6,  3,   u"Т-22"},
    {1.1,   7,  3.8, u"Т-23"},
    {1.2,   8,  4.6, u"Т-24"},
    {1.3,   9,  5.4, u"Т-25"},
    {1.5,  10,  6.2, u"Т-26"},
    {1.7,  11,  7,   u"Т-27"},
    {1.1,   7,  5,   u"П-31"},
    {1.4,  10,  6,   u"П-32"},
    {1.7,  13,  8,   u"П-33"},
    {2,    15, 10,   u"П-34"},
    {2.3,  17, 12,   u"П-35"},
    {2.5,  19, 15,   u"П-36"},
    {2.8,  21, 17,   u"П-37"},
}};
// clang-format on

// The grades of one board type in catalogue order (weakest first); none for an unknown type.
std::span<const TBoardGrade> GradesOf(TBoardType boardType);

// Named when no grade of the chosen board type meets every requirement.
inline constexpr std::u16string_view NoSuitableGradeName = u"нет подходящей";

// The weakest grade of `boardType` whose burst, tear and edge crush resistances are each at least
// the requirement (a property equal to its requirement meets it). Never a grade of the other type;
// NoSuitableGradeName when none qualifies or `boardType` is neither three- nor five-layer.
std::u16string SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                double edgeCrushRequired);

} // namespace tarnel

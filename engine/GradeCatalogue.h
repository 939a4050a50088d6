#pragma once

#include "BoardTypes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tarnel {

// One catalogue entry: a grade of board and the least value of each property it guarantees.
struct TBoardGrade {
    double Burst;             // MPa, burst resistance
    double CreaseTear;        // kN/m, specific tear resistance along the creasing line
    double EdgeCrush;         // kN/m, edge crush resistance along the flute
    std::u16string_view Name; // as the grade is ordered, "Т-21"

    bool operator==(const TBoardGrade&) const = default;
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

// Where the grades of one board type stand in GradeCatalogue, in catalogue order (weakest first);
// empty for an unknown type.
struct TGradeRange {
    std::size_t First = 0;
    std::size_t Count = 0;
};
TGradeRange GradeRangeOf(TBoardType boardType);

// Whether a board property satisfies its requirement: the one rule every grade decision uses. A
// property equal to its requirement meets it; a NaN requirement is never met.
constexpr bool Meets(double property, double requirement) {
    return property >= requirement;
}

// Whether `grade` meets all three requirements.
constexpr bool MeetsAll(const TBoardGrade& grade, double burstRequired, double tearRequired,
                        double edgeCrushRequired) {
    return Meets(grade.Burst, burstRequired) && Meets(grade.CreaseTear, tearRequired) &&
           Meets(grade.EdgeCrush, edgeCrushRequired);
}

// Named when no grade of the chosen board type meets every requirement.
inline constexpr std::u16string_view NoSuitableGradeName = u"нет подходящей";

// The GradeCatalogue index of the weakest grade of `boardType` that meets all three requirements.
// Never a grade of the other type; nothing when none qualifies or `boardType` is neither three- nor
// five-layer.
std::optional<std::size_t> SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                            double edgeCrushRequired);

// The name of a catalogue entry chosen by SelectBoardGrade, or NoSuitableGradeName for none.
std::u16string_view GradeName(std::optional<std::size_t> grade);

} // namespace tarnel

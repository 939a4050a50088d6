#pragma once

#include "BoardTypes.h"
#include "GradeCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnel {

// The largest number of boxes in a stack for which a grade meets all three requirements.
struct TStackLimit {
    enum class TKind {
        Count,         // `Count` boxes: the largest n >= 1 that passes, or 0 when not even 1 does
        TableLimit,    // `Count` boxes pass, and so far the force stays within the edge crush table
                       // (P <= 5000 N); the standard says nothing of n + 1, whose force is beyond it
        NoLimit,       // every n >= 1 passes: the force does not grow with n (a net mass of 0 or
                       // below)
        NotComputable, // the calculation for one box faults; `Fault` says how
    };
    TKind Kind = TKind::NotComputable;
    std::int32_t Count = 0;
    TFault Fault = TFault::None;

    bool operator==(const TStackLimit&) const = default;
};

// The largest StackCount n >= 1 for which `grade` meets the burst, tear and edge crush requirements
// that CalculateBoard gives for `input` with StackCount n, the other inputs unchanged (a property
// meets its requirement as Meets says), searched only while the force stays within the edge crush
// table. Uses CalculateBoard's own force and lookups, so n passes when run through CalculateBoard,
// and n + 1 either fails or has a force above 5000 N (TableLimit). The search stays within the
// 32-bit StackCount; a force that overflows fails. Never throws.
TStackLimit LargestStackCount(const TBoxInput& input, const TBoardGrade& grade);

// One grade of the chosen board type against the requirements.
struct TGradeCheck {
    std::size_t Index = 0; // in GradeCatalogue
    TBoardGrade Grade;
    // Whether each property is at least its requirement; all false unless every requirement was
    // produced.
    bool BurstMeets = false;
    bool CreaseTearMeets = false;
    bool EdgeCrushMeets = false;
    TStackLimit LargestStack;

    bool operator==(const TGradeCheck&) const = default;
};

// The requirements that no grade of the chosen type meets on its own. When no grade suits and all
// three are false, each requirement is met by some grade, but none meets all three at once.
struct TUnmetRequirements {
    bool Burst = false;
    bool CreaseTear = false;
    bool EdgeCrush = false;

    bool Any() const { return Burst || CreaseTear || EdgeCrush; }
    bool operator==(const TUnmetRequirements&) const = default;
};

// How the grade is chosen, in one sentence, as the explanation states it.
inline constexpr std::u16string_view GradeSelectionRule =
    u"Марка — самая слабая марка выбранного типа, у которой продавливание, разрыв по линии рилевки и "
    u"торцевое сжатие не ниже требуемых.";

// One calculation with its reasoning.
struct TBoardExplanation {
    TBoardResult Result;          // exactly as CalculateBoard gives it, faults included
    double ShapeFactor = 0;       // F; meaningful once Result.Produced >= step::EdgeCrush
    double SmallestDimension = 0; // D; meaningful once Result.Produced >= step::Burst
    // Rows and columns, from 1, read in the tables; 0 while the calculation has not reached them.
    std::size_t EdgeCrushRow = 0;
    std::size_t EdgeCrushColumn = 0;
    std::size_t BurstTearRow = 0;
    std::size_t BurstTearColumn = 0;
    // The grades of the chosen board type in catalogue order (weakest first); none for an unknown
    // board type.
    std::vector<TGradeCheck> Grades;
    // Meaningful once every requirement was produced.
    TUnmetRequirements UnmetByEveryGrade;
    // The grade the other board type would get for the same requirements (none: no grade of it
    // suits); meaningful once every requirement was produced.
    std::optional<std::size_t> OtherTypeGrade;

    // Whether the calculation ran through and named no grade.
    bool NoGradeSuits() const { return GradeProduced(Result) && !Result.Grade; }
    bool operator==(const TBoardExplanation&) const = default;
};

TBoardExplanation ExplainBoard(const TBoxInput& input);

} // namespace tarnel

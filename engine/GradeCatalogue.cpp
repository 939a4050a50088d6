/*
 * Scans one board type's slice of the catalogue for the weakest adequate grade, and turns the
 * resulting index into a name.
 */
#include "GradeCatalogue.h"

namespace tarnel {

TGradeRange GradeRangeOf(TBoardType boardType) {
    switch (boardType) {
    case TBoardType::ThreeLayer:
        return {0, 7};
    case TBoardType::FiveLayer:
        // First index and count, not first and last: indexes 7-13.
        return {7, 7};
    }
    return {};
}

std::optional<std::size_t> SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                            double edgeCrushRequired) {
    // Ascending strength, so the first grade that meets all three is the weakest adequate one.
    const TGradeRange range = GradeRangeOf(boardType);
    for (std::size_t k = range.First; k < range.First + range.Count; ++k) {
        // Three-layer requirements of 1.0, 5 and 4 fail Т-23 on edge crush alone (3.8) and return
        // index 3.
        if (MeetsAll(GradeCatalogue[k], burstRequired, tearRequired, edgeCrushRequired)) {
            return k;
        }
    }
    return std::nullopt;
}

std::u16string_view GradeName(std::optional<std::size_t> grade) {
    // An index past the table also gets the fallback name.
    return grade && *grade < GradeCatalogue.size() ? GradeCatalogue[*grade].Name : NoSuitableGradeName;
}

} // namespace tarnel

#include "GradeCatalogue.h"

#include <bit>
#include <cstdint>

namespace tarnel {

TGradeRange GradeRangeOf(TBoardType boardType) {
    // Selected, not switched on: a list's board types follow no pattern a branch could learn.
    const bool threeLayer = boardType == TBoardType::ThreeLayer;
    const bool fiveLayer = boardType == TBoardType::FiveLayer;
    return {fiveLayer ? std::size_t{7} : 0, threeLayer || fiveLayer ? std::size_t{7} : 0};
}

std::optional<std::size_t> SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                            double edgeCrushRequired) {
    // Ascending strength, so the first grade that meets all three is the weakest adequate one.
    // Every grade of the type is tested and the first found among their bits: a loop that stops
    // at it takes a branch that varied boxes mispredict.
    const TGradeRange range = GradeRangeOf(boardType);
    std::uint32_t meeting = 0;
    for (std::size_t k = 0; k < range.Count; ++k) {
        const bool meets =
            MeetsAll(GradeCatalogue[range.First + k], burstRequired, tearRequired, edgeCrushRequired);
        meeting |= std::uint32_t{meets} << k;
    }
    if (meeting == 0) {
        return std::nullopt;
    }
    return range.First + static_cast<std::size_t>(std::countr_zero(meeting));
}

std::u16string_view GradeName(std::optional<std::size_t> grade) {
    return grade && *grade < GradeCatalogue.size() ? GradeCatalogue[*grade].Name : NoSuitableGradeName;
}

} // namespace tarnel

#include "engine/GradeCatalogue.h"

#include <span>

namespace tarnel {

std::span<const TBoardGrade> GradesOf(TBoardType boardType) {
    switch (boardType) {
    case TBoardType::ThreeLayer:
        return std::span(GradeCatalogue).first(7);
    case TBoardType::FiveLayer:
        return std::span(GradeCatalogue).last(7);
    }
    return {};
}

std::u16string SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                double edgeCrushRequired) {
    // Ascending strength, so the first grade that meets all three is the weakest adequate one.
    for (const TBoardGrade& grade : GradesOf(boardType)) {
        if (grade.Burst >= burstRequired && grade.CreaseTear >= tearRequired &&
            grade.EdgeCrush >= edgeCrushRequired) {
            return std::u16string(grade.Name);
        }
    }
    return std::u16string(NoSuitableGradeName);
}

} // namespace tarnel

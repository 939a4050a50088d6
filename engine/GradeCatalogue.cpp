#include "engine/GradeCatalogue.h"

#include <span>

namespace tarnel {

std::u16string SelectBoardGrade(TBoardType boardType, double burstRequired, double tearRequired,
                                double edgeCrushRequired) {
    std::span<const TBoardGrade> grades;
    switch (boardType) {
    case TBoardType::ThreeLayer:
        grades = std::span(GradeCatalogue).first(7);
        break;
    case TBoardType::FiveLayer:
        grades = std::span(GradeCatalogue).last(7);
        break;
    }
    // Ascending strength, so the first grade that meets all three is the weakest adequate one.
    for (const TBoardGrade& grade : grades) {
        if (grade.sprd >= burstRequired && grade.sprr >= tearRequired && grade.stk >= edgeCrushRequired) {
            return std::u16string(grade.mark);
        }
    }
    return std::u16string(NoSuitableGradeName);
}

} // namespace tarnel

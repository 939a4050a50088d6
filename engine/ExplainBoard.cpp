#include "engine/ExplainBoard.h"

#include "common/ExtendedPrecision.h"

#include "engine/CalculateBoard.h"
#include "engine/CalculationTrace.h"
#include "engine/RequirementTables.h"

#include <limits>
#include <optional>

namespace tarnel {

namespace {

// The calculation for one box, which every grade's largest stack starts from.
struct TOneBox {
    TBoardResult Result;
    detail::TCalculationTrace Trace;
};

TOneBox CalculateOneBox(const TBoxInput& input) {
    TBoxInput one = input;
    one.StackCount = 1;
    TOneBox box;
    box.Result = detail::CalculateBoard(one, box.Trace);
    return box;
}

TStackLimit LargestStack(const TBoxInput& input, const TBoardGrade& grade, const TOneBox& oneBox) {
    const TBoardResult& first = oneBox.Result;
    const detail::TCalculationTrace& trace = oneBox.Trace;
    if (first.Fault != TFault::None) {
        return {TStackLimit::TKind::NotComputable, 0, first.Fault};
    }
    // Burst and tear do not depend on the stack; edge crush only grows with it.
    if (!MeetsAll(grade, first.Burst, first.CreaseTear, first.EdgeCrush)) {
        return {TStackLimit::TKind::Count, 0, TFault::None};
    }
    const std::size_t column = EdgeCrushColumn(trace.ShapeFactor);
    if (!(input.NetMass > 0) || Meets(grade.EdgeCrush, EdgeCrushTable.back()[column - 1])) {
        return {TStackLimit::TKind::NoLimit, 0, TFault::None};
    }
    // The force, and so the row and the requirement, never fall as n grows: the passing counts are
    // 1 up to some n, found by bisection on the real computation.
    const auto passes = [&](std::int32_t n) {
        TFault fault = TFault::None;
        const std::optional<double> force = detail::CompressionForce(input, n, fault);
        return force && Meets(grade.EdgeCrush, LookupEdgeCrush(*force, trace.ShapeFactor));
    };
    std::int32_t good = 1;
    std::int32_t bad = std::numeric_limits<std::int32_t>::max();
    if (passes(bad)) {
        return {TStackLimit::TKind::Count, bad, TFault::None};
    }
    while (bad - good > 1) {
        const std::int32_t middle = good + (bad - good) / 2;
        (passes(middle) ? good : bad) = middle;
    }
    return {TStackLimit::TKind::Count, good, TFault::None};
}

} // namespace

TStackLimit LargestStackCount(const TBoxInput& input, const TBoardGrade& grade) {
    const TExtendedPrecisionScope extended;
    return LargestStack(input, grade, CalculateOneBox(input));
}

TBoardExplanation ExplainBoard(const TBoxInput& input) {
    const TExtendedPrecisionScope extended;
    TBoardExplanation explanation;
    detail::TCalculationTrace trace;
    explanation.Result = detail::CalculateBoard(input, trace);
    const TBoardResult& result = explanation.Result;
    if (result.Produced >= step::EdgeCrush) {
        explanation.ShapeFactor = trace.ShapeFactor;
        explanation.EdgeCrushRow = EdgeCrushRow(result.CompressionForce);
        explanation.EdgeCrushColumn = EdgeCrushColumn(trace.ShapeFactor);
    }
    if (result.Produced >= step::Burst) {
        explanation.SmallestDimension = trace.SmallestDimension;
        explanation.BurstTearRow = BurstTearRow(input.NetMass);
        explanation.BurstTearColumn = BurstTearColumn(trace.SmallestDimension);
    }
    const bool required = result.Produced >= step::CreaseTear;
    const TOneBox oneBox = CalculateOneBox(input);
    TUnmetRequirements& unmet = explanation.UnmetByEveryGrade;
    unmet = {required, required, required};
    const TGradeRange range = GradeRangeOf(input.BoardType);
    for (std::size_t k = range.First; k < range.First + range.Count; ++k) {
        TGradeCheck check;
        check.Index = k;
        check.Grade = GradeCatalogue[k];
        check.BurstMeets = required && Meets(check.Grade.Burst, result.Burst);
        check.CreaseTearMeets = required && Meets(check.Grade.CreaseTear, result.CreaseTear);
        check.EdgeCrushMeets = required && Meets(check.Grade.EdgeCrush, result.EdgeCrush);
        check.LargestStack = LargestStack(input, check.Grade, oneBox);
        unmet.Burst = unmet.Burst && !check.BurstMeets;
        unmet.CreaseTear = unmet.CreaseTear && !check.CreaseTearMeets;
        unmet.EdgeCrush = unmet.EdgeCrush && !check.EdgeCrushMeets;
        explanation.Grades.push_back(check);
    }
    return explanation;
}

} // namespace tarnel

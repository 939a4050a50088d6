#include "ExplainBoard.h"

#include "CalculateBoard.h"
#include "CalculationTrace.h"
#include "Extended.h"
#include "RequirementTables.h"

#include <limits>
#include <optional>

namespace tarnel {

namespace {

constexpr std::int32_t kMostBoxes = std::numeric_limits<std::int32_t>::max();

// The force of `stackCount` boxes exactly as CalculateBoard computes it; nothing on a fault.
std::optional<double> Force(const TBoxInput& input, std::int32_t stackCount) {
    TFault fault = TFault::None;
    return detail::CompressionForce(input, stackCount, fault);
}

// Largest n in [1, limit] for which `holds` does; it holds for 1. The force, and so the row and the
// requirement, never fall as n grows, so what holds does for 1 up to some n: found by bisection.
template <typename Holds> std::int32_t Largest(std::int32_t limit, const Holds& holds) {
    if (holds(limit)) {
        return limit;
    }
    std::int32_t good = 1;
    std::int32_t bad = limit;
    while (bad - good > 1) {
        const std::int32_t middle = good + (bad - good) / 2;
        (holds(middle) ? good : bad) = middle;
    }
    return good;
}

// The calculation for one box, and how far the stack stays within the edge crush table: what
// every grade's largest stack starts from, computed once for all of them.
struct TOneBox {
    TBoardResult Result;
    detail::TCalculationTrace Trace;
    std::int32_t LastWithinTable = 0; // the largest n whose force is at most 5000 N
    bool TableEnds = false;           // n + 1 has a force above it, not one beyond the double range
};

TOneBox CalculateOneBox(const TBoxInput& input) {
    TBoxInput one = input;
    one.StackCount = 1;
    TOneBox box;
    box.Result = detail::CalculateBoard(one, box.Trace);
    if (box.Result.Fault == TFault::None && detail::IsGreater(input.NetMass, 0)) {
        // One box has no load above it, so its force of 0 is always within the table.
        box.LastWithinTable = Largest(kMostBoxes, [&input](std::int32_t n) {
            const std::optional<double> force = Force(input, n);
            return force && !detail::IsGreater(*force, EdgeCrushLastForceKey);
        });
        box.TableEnds = box.LastWithinTable < kMostBoxes && Force(input, box.LastWithinTable + 1).has_value();
    }
    return box;
}

TStackLimit LargestStack(const TBoxInput& input, const TBoardGrade& grade, const TOneBox& oneBox) {
    const TBoardResult& first = oneBox.Result;
    if (first.Fault != TFault::None) {
        return {TStackLimit::TKind::NotComputable, 0, first.Fault};
    }
    // Burst and tear do not depend on the stack; edge crush only grows with it.
    if (!MeetsAll(grade, first.Burst, first.CreaseTear, first.EdgeCrush)) {
        return {TStackLimit::TKind::Count, 0, TFault::None};
    }
    if (!detail::IsGreater(input.NetMass, 0)) {
        return {TStackLimit::TKind::NoLimit, 0, TFault::None};
    }
    const auto passes = [&](std::int32_t n) {
        const std::optional<double> force = Force(input, n);
        return force && Meets(grade.EdgeCrush, LookupEdgeCrush(*force, oneBox.Trace.ShapeFactor));
    };
    if (passes(oneBox.LastWithinTable)) {
        // The table says nothing of a larger stack, unless the force has left the double range.
        return {oneBox.TableEnds ? TStackLimit::TKind::TableLimit : TStackLimit::TKind::Count,
                oneBox.LastWithinTable, TFault::None};
    }
    return {TStackLimit::TKind::Count, Largest(oneBox.LastWithinTable, passes), TFault::None};
}

} // namespace

TStackLimit LargestStackCount(const TBoxInput& input, const TBoardGrade& grade) {
    return LargestStack(input, grade, CalculateOneBox(input));
}

TBoardExplanation ExplainBoard(const TBoxInput& input) {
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
    if (required) {
        const TBoardType other =
            input.BoardType == TBoardType::ThreeLayer ? TBoardType::FiveLayer : TBoardType::ThreeLayer;
        explanation.OtherTypeGrade =
            SelectBoardGrade(other, result.Burst, result.CreaseTear, result.EdgeCrush);
    }
    return explanation;
}

} // namespace tarnel

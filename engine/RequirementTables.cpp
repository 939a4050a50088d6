#include "RequirementTables.h"

#include "Extended.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarnel {

std::int64_t RoundHalfEven(TExtended x) {
    // floor and the subtraction are exact, so the tie test is exact too.
    const TExtended below = x.Floor();
    const TExtended fraction = x - below;
    std::int64_t result = below.ToInt64().value_or(0);
    const TExtended half = TExtended::FromDouble(0.5);
    if (fraction > half || (fraction == half && result % 2 != 0)) {
        ++result;
    }
    return result;
}

namespace {

// Row or column number, from 1, of a class scale whose first class ends at `firstKey`. The class
// number is computed in extended precision.
std::size_t ClassNumber(double value, double firstKey, double lastKey, double step, double offset,
                        std::size_t count) {
    using detail::Extend;
    // Written so that a NaN also falls into the first class.
    if (!detail::IsGreater(value, firstKey)) {
        return 1;
    }
    if (detail::IsGreater(value, lastKey)) {
        return count;
    }
    const std::int64_t rounded =
        RoundHalfEven((Extend(value) - Extend(offset)) / Extend(step) + TExtended::FromInt64(2));
    return static_cast<std::size_t>(std::clamp<std::int64_t>(rounded, 1, static_cast<std::int64_t>(count)));
}

} // namespace

std::size_t EdgeCrushRow(double force) {
    return ClassNumber(force, EdgeCrushFirstForceKey, EdgeCrushLastForceKey, 250, EdgeCrushFirstForceKey,
                       EdgeCrushTable.size());
}

std::size_t EdgeCrushColumn(double shapeFactor) {
    if (!detail::IsGreaterOrEqual(shapeFactor, EdgeCrushFirstShapeKey)) {
        return 1;
    }
    if (detail::IsGreater(shapeFactor, EdgeCrushLastShapeKey)) {
        return EdgeCrushTable[0].size();
    }
    return static_cast<std::size_t>(RoundHalfEven(detail::Extend(shapeFactor)) - 5);
}

std::size_t BurstTearRow(double netMass) {
    // The offset is 11 kg, not the first key of 10 kg.
    return ClassNumber(netMass, BurstTearFirstMassKey, BurstTearLastMassKey, 5, 11, BurstTable.size());
}

std::size_t BurstTearColumn(double smallestDimension) {
    return ClassNumber(smallestDimension, 125, 350, 25, 125, BurstTable[0].size());
}

double LookupEdgeCrush(double force, double shapeFactor) {
    return EdgeCrushTable[EdgeCrushRow(force) - 1][EdgeCrushColumn(shapeFactor) - 1];
}

double LookupBurst(double netMass, double smallestDimension) {
    return BurstTable[BurstTearRow(netMass) - 1][BurstTearColumn(smallestDimension) - 1];
}

double LookupCreaseTear(double netMass, double smallestDimension) {
    return CreaseTearTable[BurstTearRow(netMass) - 1][BurstTearColumn(smallestDimension) - 1];
}

} // namespace tarnel

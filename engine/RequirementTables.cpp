#include "RequirementTables.h"

#include "BitCast.h"
#include "Extended.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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

namespace detail {

std::size_t ClassByArithmetic(TScale scale, double value) {
    struct TScaleFormula {
        double FirstKey;
        double LastKey;
        double Step;
        double Offset; // the mass scale's is 11 kg, not its first key of 10 kg
        std::size_t Count;
    };
    if (scale == TScale::EdgeCrushColumn) {
        if (!IsGreaterOrEqual(value, EdgeCrushFirstShapeKey)) {
            return 1;
        }
        if (IsGreater(value, EdgeCrushLastShapeKey)) {
            return EdgeCrushTable[0].size();
        }
        return static_cast<std::size_t>(RoundHalfEven(Extend(value)) - 5);
    }
    const TScaleFormula f =
        scale == TScale::EdgeCrushRow ? TScaleFormula{EdgeCrushFirstForceKey, EdgeCrushLastForceKey, 250,
                                                      EdgeCrushFirstForceKey, EdgeCrushTable.size()}
        : scale == TScale::BurstTearRow
            ? TScaleFormula{BurstTearFirstMassKey, BurstTearLastMassKey, 5, 11, BurstTable.size()}
            : TScaleFormula{125, 350, 25, 125, BurstTable[0].size()};
    // Written so that a NaN also falls into the first class.
    if (!IsGreater(value, f.FirstKey)) {
        return 1;
    }
    if (IsGreater(value, f.LastKey)) {
        return f.Count;
    }
    const std::int64_t rounded =
        RoundHalfEven((Extend(value) - Extend(f.Offset)) / Extend(f.Step) + TExtended::FromInt64(2));
    return static_cast<std::size_t>(std::clamp<std::int64_t>(rounded, 1, static_cast<std::int64_t>(f.Count)));
}

} // namespace detail

namespace {

using detail::TScale;

using detail::IsNaN, detail::OrderKey;

// A scale's bounds: for each class from the second on, the least double in it. Between its keys a
// scale's class never falls as the value grows (every step of the formula is a correctly rounded,
// monotone operation), so bisection over the doubles' ordered bit patterns finds each bound once,
// from the formula itself; a lookup then only compares.
struct TClassBounds {
    std::int64_t Low;  // values at or below it, and NaN, are in the first class
    std::int64_t High; // values above it are in the last class
    std::size_t Count;
    // [n - 2]: the order key of the least double of class n; past the last class, the largest key.
    std::array<std::int64_t, 32> Least{};
};

TClassBounds FindBounds(TScale scale, double low, double high, std::size_t count) {
    TClassBounds bounds{OrderKey(low), OrderKey(high), count};
    bounds.Least.fill(std::numeric_limits<std::int64_t>::max());
    for (std::size_t n = 2; n <= count && detail::ClassByArithmetic(scale, high) >= n; ++n) {
        // Positive doubles order as their bits do; the least of class n lies in (low, high].
        std::uint64_t below = BitCast<std::uint64_t>(low);
        std::uint64_t at = BitCast<std::uint64_t>(high);
        while (at - below > 1) {
            const std::uint64_t middle = below + (at - below) / 2;
            (detail::ClassByArithmetic(scale, BitCast<double>(middle)) >= n ? at : below) = middle;
        }
        bounds.Least[n - 2] = OrderKey(BitCast<double>(at));
    }
    return bounds;
}

// Every scale's bounds, found once on the first lookup.
std::array<TClassBounds, 4> FindAllBounds() {
    // A class's least key from the second class on, and the last bound past every key.
    constexpr std::size_t kMostClasses = std::tuple_size_v<decltype(TClassBounds::Least)>;
    static_assert(EdgeCrushTable.size() <= kMostClasses && EdgeCrushTable[0].size() <= kMostClasses &&
                  BurstTable.size() <= kMostClasses && BurstTable[0].size() <= kMostClasses);
    return {
        FindBounds(TScale::EdgeCrushRow, EdgeCrushFirstForceKey, EdgeCrushLastForceKey,
                   EdgeCrushTable.size()),
        // 6 itself is in the first class: the bounds start at the double below it.
        FindBounds(TScale::EdgeCrushColumn,
                   BitCast<double>(BitCast<std::uint64_t>(EdgeCrushFirstShapeKey) - 1), EdgeCrushLastShapeKey,
                   EdgeCrushTable[0].size()),
        FindBounds(TScale::BurstTearRow, BurstTearFirstMassKey, BurstTearLastMassKey, BurstTable.size()),
        FindBounds(TScale::BurstTearColumn, 125, 350, BurstTable[0].size()),
    };
}

const TClassBounds& Bounds(TScale scale) {
    static const std::array<TClassBounds, 4> all = FindAllBounds();
    return all[static_cast<std::size_t>(scale)];
}

std::size_t ClassOf(TScale scale, double value) {
    const TClassBounds& b = Bounds(scale);
    const std::int64_t key = OrderKey(value);
    if (IsNaN(value) || key <= b.Low) {
        return 1;
    }
    if (key > b.High) {
        return b.Count;
    }
    // One class more than the bounds at or below the key, counted by bisection: the last bound is
    // past every key.
    std::size_t below = 0;
    for (std::size_t step = b.Least.size() / 2; step > 0; step /= 2) {
        below += b.Least[below + step - 1] <= key ? step : 0;
    }
    return 1 + below;
}

} // namespace

std::size_t EdgeCrushRow(double force) {
    return ClassOf(TScale::EdgeCrushRow, force);
}

std::size_t EdgeCrushColumn(double shapeFactor) {
    return ClassOf(TScale::EdgeCrushColumn, shapeFactor);
}

std::size_t BurstTearRow(double netMass) {
    return ClassOf(TScale::BurstTearRow, netMass);
}

std::size_t BurstTearColumn(double smallestDimension) {
    return ClassOf(TScale::BurstTearColumn, smallestDimension);
}

double LookupEdgeCrush(double force, double shapeFactor) {
    return EdgeCrushTable[EdgeCrushRow(force) - 1][EdgeCrushColumn(shapeFactor) - 1];
}

TBurstAndCreaseTear LookupBurstAndCreaseTear(double netMass, double smallestDimension) {
    const std::size_t row = BurstTearRow(netMass) - 1;
    const std::size_t column = BurstTearColumn(smallestDimension) - 1;
    return {BurstTable[row][column], CreaseTearTable[row][column]};
}

double LookupBurst(double netMass, double smallestDimension) {
    return LookupBurstAndCreaseTear(netMass, smallestDimension).Burst;
}

double LookupCreaseTear(double netMass, double smallestDimension) {
    return LookupBurstAndCreaseTear(netMass, smallestDimension).CreaseTear;
}

} // namespace tarnel

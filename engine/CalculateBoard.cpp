#include "CalculateBoard.h"

#include "CalculationTrace.h"
#include "Extended.h"
#include "GradeCatalogue.h"
#include "Messages.h"
#include "RequirementTables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tarnel {

namespace {

bool IsKnown(TStorageTerm term) {
    const auto index = static_cast<std::int32_t>(term);
    return index >= 0 && index < static_cast<std::int32_t>(StorageFactor.size());
}

bool IsKnown(TBoardType type) {
    return type == TBoardType::ThreeLayer || type == TBoardType::FiveLayer;
}

// Rounds a finished extended value to double; sets the fault, and gives 0, when it cannot be
// stored. A double and the fault rather than an optional, which came back through memory; inline,
// as a call of its own cost a calculation more than its three uses.
inline double Finish(TExtended value, TFault& fault) {
    if (value.IsNaN()) {
        fault = TFault::InvalidOperation;
        return 0;
    }
    const std::optional<double> rounded = value.ToDouble();
    if (!rounded) {
        fault = TFault::Overflow;
        return 0;
    }
    return *rounded;
}

// The divisions of the shape factor fault before they run, in the order the formula meets them.
// `sum` is length + width.
TFault ShapeFactorFault(TExtended length, TExtended width, TExtended height, TExtended sum) {
    // Equal to zero is either zero, which IsZero tells without a full comparison.
    if (sum.IsZero()) {
        return length.IsZero() && width.IsZero() ? TFault::InvalidOperation : TFault::DivisionByZero;
    }
    if (width.IsZero() || height.IsZero()) {
        return TFault::DivisionByZero;
    }
    return TFault::None;
}

// ((L x W) / (2 (L + W))) / 10 + L / W + W / H, in this order; `sum` is L + W.
TExtended ShapeFactor(TExtended length, TExtended width, TExtended height, TExtended sum) {
    constexpr TExtendedDivisor kTen{TExtended::FromInt64(10)};
    const TExtended perimeterTerm = ((length * width) / (TExtended::FromInt64(2) * sum)) / kTen;
    return (perimeterTerm + length / width) + width / height;
}

TNotices InputNotices(const TBoxInput& input) {
    using detail::IsGreater, detail::IsGreaterOrEqual;
    TNotices notices;
    if (IsGreaterOrEqual(0, input.Length) || IsGreaterOrEqual(0, input.Width) ||
        IsGreaterOrEqual(0, input.Height)) {
        notices.Add(TNotice::DimensionNotPositive);
    }
    if (IsGreater(0, input.NetMass)) {
        notices.Add(TNotice::MassNegative);
    }
    if (input.StackCount < 1) {
        notices.Add(TNotice::StackBelowOne);
    }
    return notices;
}

double SmallestDimension(double length, double width, double height) {
    using detail::IsGreaterOrEqual;
    const double smallerSide = IsGreaterOrEqual(width, height) ? height : width;
    return IsGreaterOrEqual(length, smallerSide) ? smallerSide : length;
}

// The compression force; sets the fault, and gives 0, when it cannot be computed.
double Force(const TBoxInput& input, std::int32_t stackCount, TFault& fault) {
    if (!IsKnown(input.StorageTerm) || !IsKnown(input.BoardType)) {
        fault = TFault::InvalidOperation;
        return 0;
    }
    // g x k for each storage term, rounded once as the formula rounds it, made at compile time.
    static constexpr std::array<TExtended, StorageFactor.size()> kGravityTimesFactor = [] {
        std::array<TExtended, StorageFactor.size()> products{};
        for (std::size_t term = 0; term < products.size(); ++term) {
            products[term] = detail::kGravity * detail::Extend(StorageFactor[term]);
        }
        return products;
    }();
    const TExtended gk = kGravityTimesFactor[static_cast<std::size_t>(input.StorageTerm)];
    // Wider than 32 bits, so that StackCount - 1 cannot overflow.
    const std::int64_t stackBelow = std::int64_t{stackCount} - 1;
    return Finish(gk * detail::Extend(input.NetMass) * TExtended::FromInt64(stackBelow), fault);
}

} // namespace

namespace detail {

std::optional<double> CompressionForce(const TBoxInput& input, std::int32_t stackCount, TFault& fault) {
    TFault failed = TFault::None;
    const double force = Force(input, stackCount, failed);
    if (failed != TFault::None) {
        fault = failed;
        return std::nullopt;
    }
    return force;
}

TBoardResult CalculateBoard(const TBoxInput& input, TCalculationTrace& trace) {
    TBoardResult result;
    result.Notices = InputNotices(input);
    const double force = Force(input, input.StackCount, result.Fault);
    if (result.Fault != TFault::None) {
        return result;
    }
    result.CompressionForce = force;
    result.Produced = step::CompressionForce;

    // 0.082 kg per newton, as the standard gives it, not 1/9.81.
    const double stackLoad = Finish(detail::kKilogramsPerNewton * detail::Extend(force), result.Fault);
    if (result.Fault != TFault::None) {
        return result;
    }
    result.StackLoad = stackLoad;
    result.Produced = step::StackLoad;

    const TExtended length = detail::Extend(input.Length);
    const TExtended width = detail::Extend(input.Width);
    const TExtended height = detail::Extend(input.Height);
    const TExtended sum = length + width;
    result.Fault = ShapeFactorFault(length, width, height, sum);
    if (result.Fault != TFault::None) {
        return result;
    }
    const double shapeFactor = Finish(ShapeFactor(length, width, height, sum), result.Fault);
    if (result.Fault != TFault::None) {
        return result;
    }
    trace.ShapeFactor = shapeFactor;
    result.EdgeCrush = LookupEdgeCrush(force, shapeFactor);
    result.Produced = step::EdgeCrush;
    if (detail::IsGreater(force, EdgeCrushLastForceKey)) {
        result.Notices.Add(TNotice::ForceBeyondTable);
    }

    const double smallest = SmallestDimension(input.Length, input.Width, input.Height);
    trace.SmallestDimension = smallest;
    const TBurstAndCreaseTear burstAndTear = LookupBurstAndCreaseTear(input.NetMass, smallest);
    result.Burst = burstAndTear.Burst;
    result.Produced = step::Burst;
    if (detail::IsGreater(input.NetMass, BurstTearLastMassKey)) {
        result.Notices.Add(TNotice::MassBeyondTable);
    }
    result.CreaseTear = burstAndTear.CreaseTear;
    result.Produced = step::CreaseTear;

    result.Grade = SelectBoardGrade(input.BoardType, result.Burst, result.CreaseTear, result.EdgeCrush);
    result.Produced = step::Grade;
    return result;
}

} // namespace detail

TBoardResult CalculateBoard(const TBoxInput& input) {
    detail::TCalculationTrace unused;
    return detail::CalculateBoard(input, unused);
}

std::string_view FaultMessage(TFault fault) {
    switch (fault) {
    case TFault::None:
        break;
    case TFault::DivisionByZero:
        return messages::DivisionByZero;
    case TFault::InvalidOperation:
        return messages::InvalidOperation;
    case TFault::Overflow:
        return messages::Overflow;
    }
    return {};
}

} // namespace tarnel

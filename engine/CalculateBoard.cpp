#include "CalculateBoard.h"

#include "CalculationTrace.h"
#include "Extended.h"
#include "GradeCatalogue.h"
#include "Messages.h"
#include "RequirementTables.h"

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

// Rounds a finished extended value to double; sets the fault when it cannot be stored.
std::optional<double> Finish(TExtended value, TFault& fault) {
    if (value.IsNaN()) {
        fault = TFault::InvalidOperation;
        return std::nullopt;
    }
    const std::optional<double> rounded = value.ToDouble();
    if (!rounded) {
        fault = TFault::Overflow;
    }
    return rounded;
}

// The divisions of the shape factor fault before they run, in the order the formula meets them.
TFault ShapeFactorFault(TExtended length, TExtended width, TExtended height) {
    const TExtended zero;
    if (length + width == zero) {
        return length == zero && width == zero ? TFault::InvalidOperation : TFault::DivisionByZero;
    }
    if (width == zero || height == zero) {
        return TFault::DivisionByZero;
    }
    return TFault::None;
}

// ((L x W) / (2 (L + W))) / 10 + L / W + W / H, in this order.
TExtended ShapeFactor(TExtended length, TExtended width, TExtended height) {
    const TExtended perimeterTerm =
        ((length * width) / (TExtended::FromInt64(2) * (length + width))) / TExtended::FromInt64(10);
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

} // namespace

namespace detail {

std::optional<double> CompressionForce(const TBoxInput& input, std::int32_t stackCount, TFault& fault) {
    if (!IsKnown(input.StorageTerm) || !IsKnown(input.BoardType)) {
        fault = TFault::InvalidOperation;
        return std::nullopt;
    }
    const TExtended k = detail::Extend(StorageFactor[static_cast<std::size_t>(input.StorageTerm)]);
    // Wider than 32 bits, so that StackCount - 1 cannot overflow.
    const std::int64_t stackBelow = std::int64_t{stackCount} - 1;
    return Finish(detail::kGravity * k * detail::Extend(input.NetMass) * TExtended::FromInt64(stackBelow),
                  fault);
}

TBoardResult CalculateBoard(const TBoxInput& input, TCalculationTrace& trace) {
    TBoardResult result;
    result.Notices = InputNotices(input);
    const std::optional<double> force = CompressionForce(input, input.StackCount, result.Fault);
    if (!force) {
        return result;
    }
    result.CompressionForce = *force;
    result.Produced = step::CompressionForce;

    // 0.082 kg per newton, as the standard gives it, not 1/9.81.
    const std::optional<double> stackLoad =
        Finish(detail::kKilogramsPerNewton * detail::Extend(*force), result.Fault);
    if (!stackLoad) {
        return result;
    }
    result.StackLoad = *stackLoad;
    result.Produced = step::StackLoad;

    const TExtended length = detail::Extend(input.Length);
    const TExtended width = detail::Extend(input.Width);
    const TExtended height = detail::Extend(input.Height);
    result.Fault = ShapeFactorFault(length, width, height);
    if (result.Fault != TFault::None) {
        return result;
    }
    const std::optional<double> shapeFactor = Finish(ShapeFactor(length, width, height), result.Fault);
    if (!shapeFactor) {
        return result;
    }
    trace.ShapeFactor = *shapeFactor;
    result.EdgeCrush = LookupEdgeCrush(*force, *shapeFactor);
    result.Produced = step::EdgeCrush;
    if (detail::IsGreater(*force, EdgeCrushLastForceKey)) {
        result.Notices.Add(TNotice::ForceBeyondTable);
    }

    const double smallest = SmallestDimension(input.Length, input.Width, input.Height);
    trace.SmallestDimension = smallest;
    result.Burst = LookupBurst(input.NetMass, smallest);
    result.Produced = step::Burst;
    if (detail::IsGreater(input.NetMass, BurstTearLastMassKey)) {
        result.Notices.Add(TNotice::MassBeyondTable);
    }
    result.CreaseTear = LookupCreaseTear(input.NetMass, smallest);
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

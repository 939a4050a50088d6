#include "engine/CalculateBoard.h"

#include "common/Messages.h"
#include "engine/CalculationTrace.h"
#include "engine/Extended.h"
#include "engine/GradeCatalogue.h"
#include "engine/RequirementTables.h"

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
std::optional<double> Finish(long double value, TFault& fault) {
    if (std::isnan(value)) {
        fault = TFault::InvalidOperation;
        return std::nullopt;
    }
    const std::optional<double> rounded = RoundToDouble(value);
    if (!rounded) {
        fault = TFault::Overflow;
    }
    return rounded;
}

// The divisions of the shape factor fault before they run, in the order the formula meets them.
TFault ShapeFactorFault(long double length, long double width, long double height) {
    if (detail::Add(length, width) == 0) {
        return length == 0 && width == 0 ? TFault::InvalidOperation : TFault::DivisionByZero;
    }
    if (width == 0 || height == 0) {
        return TFault::DivisionByZero;
    }
    return TFault::None;
}

// ((L x W) / (2 (L + W))) / 10 + L / W + W / H, in this order.
long double ShapeFactor(long double length, long double width, long double height) {
    using detail::Add, detail::Divide, detail::Multiply;
    const long double perimeterTerm =
        Divide(Divide(Multiply(length, width), Multiply(2, Add(length, width))), 10);
    return Add(Add(perimeterTerm, Divide(length, width)), Divide(width, height));
}

// Extended and compared quietly, so that a NaN input, signalling or not, raises nothing.
TNotices InputNotices(const TBoxInput& input) {
    using detail::Extend;
    TNotices notices;
    if (std::islessequal(Extend(input.Length), 0.0L) || std::islessequal(Extend(input.Width), 0.0L) ||
        std::islessequal(Extend(input.Height), 0.0L)) {
        notices.Add(TNotice::DimensionNotPositive);
    }
    if (std::isless(Extend(input.NetMass), 0.0L)) {
        notices.Add(TNotice::MassNegative);
    }
    if (input.StackCount < 1) {
        notices.Add(TNotice::StackBelowOne);
    }
    return notices;
}

double SmallestDimension(double length, double width, double height) {
    const double smallerSide = width >= height ? height : width;
    return length >= smallerSide ? smallerSide : length;
}

} // namespace

namespace detail {

std::optional<double> CompressionForce(const TBoxInput& input, std::int32_t stackCount, TFault& fault) {
    if (!IsKnown(input.StorageTerm) || !IsKnown(input.BoardType)) {
        fault = TFault::InvalidOperation;
        return std::nullopt;
    }
    const long double k = StorageFactor[static_cast<std::size_t>(input.StorageTerm)];
    // Wider than 32 bits, so that StackCount - 1 cannot overflow.
    const std::int64_t stackBelow = std::int64_t{stackCount} - 1;
    return Finish(Multiply(Multiply(9.81L * k, Extend(input.NetMass)), static_cast<long double>(stackBelow)),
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
    const std::optional<double> stackLoad = Finish(0.082L * *force, result.Fault);
    if (!stackLoad) {
        return result;
    }
    result.StackLoad = *stackLoad;
    result.Produced = step::StackLoad;

    const long double length = Extend(input.Length);
    const long double width = Extend(input.Width);
    const long double height = Extend(input.Height);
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
    if (*force > EdgeCrushLastForceKey) {
        result.Notices.Add(TNotice::ForceBeyondTable);
    }

    const double smallest = SmallestDimension(input.Length, input.Width, input.Height);
    trace.SmallestDimension = smallest;
    result.Burst = LookupBurst(input.NetMass, smallest);
    result.Produced = step::Burst;
    if (std::isgreater(detail::Extend(input.NetMass), static_cast<long double>(BurstTearLastMassKey))) {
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
    const TExtendedPrecisionScope extended;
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

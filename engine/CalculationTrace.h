#pragma once

#include "BoardTypes.h"

#include <cstdint>
#include <optional>

namespace tarnel::detail {

// The intermediate values of one calculation that its explanation shows.
struct TCalculationTrace {
    double ShapeFactor = 0;       // F, set once Produced reaches step::EdgeCrush
    double SmallestDimension = 0; // D, set once Produced reaches step::Burst
};

// CalculateBoard, also filling `trace`.
TBoardResult CalculateBoard(const TBoxInput& input, TCalculationTrace& trace);

// The compression force of step one for `stackCount` boxes, exactly as CalculateBoard computes it;
// nothing, with `fault` set, on an unknown storage term or board type, a NaN or an overflow.
std::optional<double> CompressionForce(const TBoxInput& input, std::int32_t stackCount, TFault& fault);

} // namespace tarnel::detail

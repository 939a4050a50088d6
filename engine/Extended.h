#pragma once

#include "BitCast.h"
#include "SoftwareExtended.h"

#include <cstdint>
#include <optional>

namespace tarnel::detail {

// The engine computes in the software extended type: integer arithmetic that raises nothing and
// reads nothing of the FPU's state, so the figures are the same bits on every platform and under
// any rounding mode, precision, trap mask or flush-to-zero setting of the caller.

// A double as an extended value, exactly; a NaN of any kind, signalling or not, becomes the quiet NaN.
inline constexpr TExtended Extend(double x) {
    return TExtended::FromDouble(x);
}

// The constants of the formulas, each the extended value nearest to its decimal.
inline constexpr TExtended kGravity = TExtended::FromBits(false, 16386, 0x9CF5'C28F'5C28'F5C3); // 9.81
inline constexpr TExtended kKilogramsPerNewton =
    TExtended::FromBits(false, 16379, 0xA7EF'9DB2'2D0E'5604); // 0.082

// A double's place in the order of doubles, as an integer: compared without the floating-point
// unit, which would raise its invalid flag (or trap) on a NaN and under denormals-are-zero would
// read a subnormal as 0. Both zeros are 0; a NaN has no place, so callers test IsNaN first.
inline constexpr std::int64_t OrderKey(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const auto magnitude = static_cast<std::int64_t>(bits & 0x7FFF'FFFF'FFFF'FFFFU);
    return bits >> 63 != 0 ? -magnitude : magnitude;
}
inline constexpr bool IsNaN(double value) {
    return (BitCast<std::uint64_t>(value) & 0x7FFF'FFFF'FFFF'FFFFU) > 0x7FF0'0000'0000'0000U;
}

// Comparisons of doubles by their values, through their order keys. A NaN compares false.
inline constexpr bool IsGreater(double a, double b) {
    return !IsNaN(a) && !IsNaN(b) && OrderKey(a) > OrderKey(b);
}
inline constexpr bool IsGreaterOrEqual(double a, double b) {
    return !IsNaN(a) && !IsNaN(b) && OrderKey(a) >= OrderKey(b);
}

} // namespace tarnel::detail

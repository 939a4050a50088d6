#pragma once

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

// Comparisons of doubles by their values, never by the FPU's, which under denormals-are-zero
// would read a subnormal as 0. A NaN compares false.
inline constexpr bool IsGreater(double a, double b) {
    return Extend(a) > Extend(b);
}
inline constexpr bool IsGreaterOrEqual(double a, double b) {
    return Extend(a) >= Extend(b);
}

} // namespace tarnel::detail

#pragma once

#include <limits>
#include <optional>

namespace tarnel {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the calculation and the number reader need the x87 80-bit extended type as long double");

// Half an ulp above the largest double: from here on round-to-nearest gives infinity.
inline constexpr long double DoubleOverflowBound =
    static_cast<long double>(std::numeric_limits<double>::max()) + 0x1p970L;

// Rounds a finished extended value to double, or gives nothing beyond the double range. The bound is
// decided here rather than by the conversion, which is undefined beyond the range and would
// otherwise rely on the FPU's overflow flag.
inline std::optional<double> RoundToDouble(long double x) {
    if (!(x < DoubleOverflowBound && x > -DoubleOverflowBound)) {
        return std::nullopt;
    }
    return static_cast<double>(x);
}

} // namespace tarnel

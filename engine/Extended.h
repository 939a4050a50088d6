#pragma once

#include <limits>
#include <optional>

namespace tarnel::detail {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the engine needs the x87 80-bit extended type as long double");

// Rounds a finished extended value to double, or gives nothing when the double range is exceeded.
// The bound is decided here rather than by the conversion, which is undefined beyond the range
// and would otherwise rely on the FPU's overflow flag.
inline std::optional<double> RoundToDouble(long double x) {
    // Half an ulp above the largest double: from here on round-to-nearest gives infinity.
    constexpr long double overflowBound =
        static_cast<long double>(std::numeric_limits<double>::max()) + 0x1p970L;
    if (!(x < overflowBound && x > -overflowBound)) {
        return std::nullopt;
    }
    return static_cast<double>(x);
}

} // namespace tarnel::detail

#pragma once

#include "common/ExtendedPrecision.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnel::detail {

// Arithmetic that raises no invalid-operation, division-by-zero or overflow exception, so that it
// gives the same results whether the FPU traps them or not. An operand that is NaN or infinite, or
// a zero divisor, takes the IEEE result by rule instead of by the instruction. Finite operands are
// computed as they are: the engine only combines doubles and their sums, products and quotients,
// which never leave the extended range.

// A double as an extended value; a NaN is recognised by its bits, so that a signalling NaN is never
// loaded (loading one raises invalid operation).
inline long double Extend(double x) {
    constexpr std::uint64_t exponentBits = 0x7FF0'0000'0000'0000;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    if ((bits & exponentBits) == exponentBits && (bits & ~(exponentBits | (std::uint64_t{1} << 63))) != 0) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    return x;
}

inline long double SignedInfinity(bool negative) {
    return negative ? -std::numeric_limits<long double>::infinity()
                    : std::numeric_limits<long double>::infinity();
}

inline long double Add(long double a, long double b) {
    if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b)) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    return a + b; // a quiet NaN or one infinity raises nothing
}

inline long double Multiply(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    if (std::isinf(a) || std::isinf(b)) {
        if (a == 0 || b == 0) {
            return std::numeric_limits<long double>::quiet_NaN();
        }
        return SignedInfinity(std::signbit(a) != std::signbit(b));
    }
    return a * b;
}

inline long double Divide(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b) || (std::isinf(a) && std::isinf(b)) || (a == 0 && b == 0)) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    const bool negative = std::signbit(a) != std::signbit(b);
    if (std::isinf(a) || b == 0) {
        return SignedInfinity(negative);
    }
    if (std::isinf(b)) {
        return negative ? -0.0L : 0.0L;
    }
    return a / b;
}

} // namespace tarnel::detail

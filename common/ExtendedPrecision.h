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

// For its lifetime the x87 unit computes with a 64-bit significand and rounds to nearest, as the
// figures need whatever the caller or its runtime set; the caller's setting comes back afterwards.
// Reading the control word costs a few cycles, and it is written only when it differs.
class TExtendedPrecisionScope {
public:
    TExtendedPrecisionScope() {
#if defined(__i386__) || defined(__x86_64__)
        __asm__ volatile("fnstcw %0" : "=m"(m_saved) : : "memory");
        // Precision control (bits 8-9) 11: 64 bits; rounding control (bits 10-11) 00: to nearest.
        const unsigned short wanted = static_cast<unsigned short>((m_saved & ~0x0F00u) | 0x0300u);
        if (wanted != m_saved) {
            __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
            m_changed = true;
        }
#endif
    }
    ~TExtendedPrecisionScope() {
#if defined(__i386__) || defined(__x86_64__)
        if (m_changed) {
            __asm__ volatile("fldcw %0" : : "m"(m_saved) : "memory");
        }
#endif
    }
    TExtendedPrecisionScope(const TExtendedPrecisionScope&) = delete;
    TExtendedPrecisionScope& operator=(const TExtendedPrecisionScope&) = delete;

private:
    unsigned short m_saved = 0;
    bool m_changed = false;
};

} // namespace tarnel

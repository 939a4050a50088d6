#pragma once

#include "BitCast.h"

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

namespace tarnel {

// Unsigned 128-bit arithmetic for the extended type: two 64-bit halves for shifts, sums and
// comparisons; products and quotients through the compiler's 128-bit type where it has one, else
// through 32-bit limbs (MSVC has no __int128). TARNEL_PORTABLE_UINT128 forces the limbs, so that
// they are tested on x86 too.
struct TUint128 {
    std::uint64_t Hi = 0;
    std::uint64_t Lo = 0;

    friend constexpr bool operator==(TUint128, TUint128) = default;
    friend constexpr std::strong_ordering operator<=>(TUint128 a, TUint128 b) {
        return a.Hi != b.Hi ? a.Hi <=> b.Hi : a.Lo <=> b.Lo;
    }
    constexpr bool IsZero() const { return (Hi | Lo) == 0; }
    constexpr int LeadingZeros() const { return Hi != 0 ? std::countl_zero(Hi) : 64 + std::countl_zero(Lo); }
    // Shifts by 0-127 bits.
    constexpr TUint128 operator<<(int n) const {
        if (n == 0) {
            return *this;
        }
        return n >= 64 ? TUint128{Lo << (n - 64), 0} : TUint128{(Hi << n) | (Lo >> (64 - n)), Lo << n};
    }
    constexpr TUint128 operator>>(int n) const {
        if (n == 0) {
            return *this;
        }
        return n >= 64 ? TUint128{0, Hi >> (n - 64)} : TUint128{Hi >> n, (Lo >> n) | (Hi << (64 - n))};
    }
    constexpr TUint128 operator+(TUint128 b) const {
        const std::uint64_t lo = Lo + b.Lo;
        return {Hi + b.Hi + (lo < Lo ? 1 : 0), lo};
    }
    constexpr TUint128 operator-(TUint128 b) const { return {Hi - b.Hi - (Lo < b.Lo ? 1 : 0), Lo - b.Lo}; }
    constexpr TUint128 operator|(TUint128 b) const { return {Hi | b.Hi, Lo | b.Lo}; }
    constexpr TUint128 operator&(TUint128 b) const { return {Hi & b.Hi, Lo & b.Lo}; }
    // The n lowest bits set, n from 1 to 128.
    static constexpr TUint128 LowMask(int n) {
        return n >= 128 ? TUint128{~std::uint64_t{0}, ~std::uint64_t{0}}
                        : (TUint128{0, 1} << n) - TUint128{0, 1};
    }
};

namespace detail {

#if defined(__SIZEOF_INT128__) && !defined(TARNEL_PORTABLE_UINT128)
__extension__ typedef unsigned __int128 TNativeUint128; // a GCC and Clang extension, said so
#endif

inline constexpr TUint128 Multiply64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(TARNEL_PORTABLE_UINT128)
    const TNativeUint128 p = static_cast<TNativeUint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFF'FFFF, b1 = b >> 32, b0 = b & 0xFFFF'FFFF;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFF'FFFF) + (p10 & 0xFFFF'FFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFF'FFFF)};
#endif
}

struct TQuotient64 {
    std::uint64_t Quotient;
    std::uint64_t Remainder;
};

// floor((2^128 - 1) / d) - 2^64 for a d whose top bit is set: the reciprocal by which a division by
// d becomes two multiplications. From an 11-bit estimate in a table, three Newton steps
// (Moller and Granlund, "Improved division by invariant integers", 2011, algorithm 3).
inline constexpr std::array<std::uint16_t, 256> kReciprocalEstimates = [] {
    std::array<std::uint16_t, 256> estimates{};
    for (std::uint32_t k = 0; k < estimates.size(); ++k) {
        estimates[k] = static_cast<std::uint16_t>(((1U << 19) - 3 * (1U << 8)) / (256 + k));
    }
    return estimates;
}();
inline constexpr std::uint64_t Reciprocal64(std::uint64_t d) {
    const std::uint64_t d0 = d & 1;
    const std::uint64_t d40 = (d >> 24) + 1;
    const std::uint64_t d63 = (d >> 1) + d0; // d / 2, rounded up
    const std::uint64_t v0 = kReciprocalEstimates[(d >> 55) - 256];
    const std::uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
    const std::uint64_t v2 = (v1 << 13) + ((v1 * ((std::uint64_t{1} << 60) - v1 * d40)) >> 47);
    const std::uint64_t e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
    const std::uint64_t v3 = (v2 << 31) + (Multiply64(v2, e).Hi >> 1);
    return v3 - (Multiply64(v3, d) + TUint128{0, d}).Hi - d;
}

// (high:low) / d, where d's top bit is set and high < d, through d's reciprocal (the same paper,
// algorithm 4): two multiplications, and the same bits on every processor, where the hardware's
// 128-by-64-bit division is an instruction on some and a library call on others.
inline constexpr TQuotient64 DivideByReciprocal(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                                std::uint64_t reciprocal) {
    const TUint128 estimate = Multiply64(reciprocal, high) + TUint128{high, low};
    std::uint64_t q = estimate.Hi + 1;
    std::uint64_t r = low - q * d;
    if (r > estimate.Lo) {
        --q;
        r += d;
    }
    if (r >= d) {
        ++q;
        r -= d;
    }
    return {q, r};
}
// The same for a d that divides once.
inline constexpr TQuotient64 DivideNormalised(std::uint64_t high, std::uint64_t low, std::uint64_t d) {
    return DivideByReciprocal(high, low, d, Reciprocal64(d));
}

// (high:low) / divisor, where high < divisor so that the quotient fits 64 bits.
inline constexpr TQuotient64 Divide128By64(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const int s = std::countl_zero(divisor);
    if (s == 0) {
        return DivideNormalised(high, low, divisor);
    }
    const TQuotient64 q = DivideNormalised((high << s) | (low >> (64 - s)), low << s, divisor << s);
    return {q.Quotient, q.Remainder >> s};
}

// A binary format's rounding: `precision` significand bits (the leading one included), the
// exponent bias, and the biased exponent of infinity.
struct TBinaryFormat {
    int Precision;
    std::int64_t Bias;
    std::int64_t InfiniteExponent;
};
inline constexpr TBinaryFormat ExtendedFormat{64, 16383, 32767};
inline constexpr TBinaryFormat DoubleFormat{53, 1023, 2047};

struct TRounded {
    std::int64_t Exponent;     // biased; 0 for subnormals and zero, InfiniteExponent on overflow
    std::uint64_t Significand; // `precision` bits, the leading one set for normal numbers
};

// m x 2^e, with `sticky` saying that nonzero bits lie below m, rounded once to nearest, ties to
// even, into `format`, subnormals and overflow included.
inline constexpr TRounded RoundToFormat(TUint128 m, std::int64_t e, bool sticky, TBinaryFormat format) {
    if (m.IsZero()) {
        return {0, 0};
    }
    const int leading = m.LeadingZeros();
    m = m << leading;
    e -= leading;
    std::int64_t exponent = e + 127 + format.Bias;
    std::int64_t shift = 128 - format.Precision;
    if (exponent < 1) {
        shift += 1 - exponent;
        exponent = 0;
    }
    if (shift > 128) {
        return {0, 0}; // below half the least subnormal
    }
    std::uint64_t significand = shift == 128 ? 0 : (m >> static_cast<int>(shift)).Lo;
    const TUint128 rest = m & TUint128::LowMask(static_cast<int>(shift));
    const TUint128 half = TUint128{0, 1} << static_cast<int>(shift - 1);
    if (rest > half || (rest == half && (sticky || (significand & 1) != 0))) {
        ++significand;
        const std::uint64_t top = std::uint64_t{1} << (format.Precision - 1);
        if (format.Precision == 64 ? significand == 0 : significand == (top << 1)) {
            significand = top;
            ++exponent;
        } else if (exponent == 0 && significand == top) {
            exponent = 1; // the largest subnormal rounded up to the least normal number
        }
    }
    if (exponent >= format.InfiniteExponent) {
        return {format.InfiniteExponent, 0};
    }
    return {exponent, significand};
}

} // namespace detail

class TExtendedDivisor;

// The x87 80-bit extended type in software: a sign, a 15-bit biased exponent and a 64-bit
// significand with its leading bit explicit, computed as the x87 unit computes with precision 64
// and rounding to nearest even: signed zeros, subnormals, infinities, NaN and overflow alike. Every
// operation is integer arithmetic, so no state of the FPU (rounding mode, precision, traps, flush
// to zero) changes a result, and every platform gives the same bits.
class TExtended {
public:
    static constexpr std::int32_t Bias = 16383;
    static constexpr std::int32_t InfiniteExponent = 32767;

    constexpr TExtended() = default;
    static constexpr TExtended FromBits(bool negative, std::int32_t exponent, std::uint64_t significand) {
        TExtended x;
        x.m_negative = negative;
        x.m_exponent = exponent;
        x.m_significand = significand;
        return x;
    }
    static constexpr TExtended Zero(bool negative = false) { return FromBits(negative, 0, 0); }
    static constexpr TExtended Infinity(bool negative = false) {
        return FromBits(negative, InfiniteExponent, std::uint64_t{1} << 63);
    }
    static constexpr TExtended QuietNaN() {
        return FromBits(false, InfiniteExponent, std::uint64_t{3} << 62);
    }

    // Exact: every int64 fits the significand. Zero is +0.
    static constexpr TExtended FromInt64(std::int64_t value) {
        const bool negative = value < 0;
        return FromUint64(negative, negative ? 0 - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value));
    }
    // Exact: every uint64 fits the significand.
    static constexpr TExtended FromUint64(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) {
            return Zero(negative);
        }
        const int shift = std::countl_zero(magnitude);
        return FromBits(negative, Bias + 63 - shift, magnitude << shift);
    }
    // Exact; a NaN, signalling or not, becomes the quiet NaN.
    static constexpr TExtended FromDouble(double value) {
        const auto bits = BitCast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const auto exponent = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            return fraction == 0 ? Infinity(negative) : QuietNaN();
        }
        // Exact, and normalised here: every double is a normal extended value.
        std::uint64_t significand = fraction | (std::uint64_t{1} << 52);
        std::int64_t unbiased = exponent - 1023;
        if (exponent == 0) {
            if (fraction == 0) {
                return Zero(negative);
            }
            const int shift = std::countl_zero(fraction) - 11; // to the implicit bit's place
            significand = fraction << shift;
            unbiased = -1022 - shift;
        }
        return FromBits(negative, static_cast<std::int32_t>(unbiased + Bias), significand << 11);
    }
    // value x 2^exponent2, rounded once.
    static constexpr TExtended FromScaled(bool negative, TUint128 value, std::int64_t exponent2,
                                          bool sticky) {
        return value.IsZero() && !sticky ? Zero(negative) : Rounded(negative, value, exponent2, sticky);
    }

    constexpr bool Negative() const { return m_negative; }
    constexpr std::int32_t Exponent() const { return m_exponent; }
    constexpr std::uint64_t Significand() const { return m_significand; }
    constexpr bool IsNaN() const {
        return m_exponent == InfiniteExponent && m_significand != (std::uint64_t{1} << 63);
    }
    constexpr bool IsInfinity() const {
        return m_exponent == InfiniteExponent && m_significand == (std::uint64_t{1} << 63);
    }
    constexpr bool IsZero() const { return m_exponent == 0 && m_significand == 0; }
    // A finite nonzero value whose significand has its leading bit set and whose exponent is not
    // 0: what the operations' fast paths take.
    constexpr bool IsNormal() const {
        return m_exponent != 0 && m_exponent != InfiniteExponent && (m_significand >> 63) != 0;
    }

    constexpr TExtended operator-() const { return FromBits(!m_negative, m_exponent, m_significand); }

    friend constexpr TExtended operator+(TExtended a, TExtended b) { return Add(a, b); }
    friend constexpr TExtended operator-(TExtended a, TExtended b) { return Add(a, -b); }
    // Each operation is a short path for normal operands whose result is normal, the common case,
    // small enough to inline where it is used; every other case (special values, subnormal or
    // overflowing results) goes to its general function, kept out of line.
    friend constexpr TExtended operator*(TExtended a, TExtended b) {
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            const TUint128 product = detail::Multiply64(a.m_significand, b.m_significand);
            // The product of two significands in [2^63, 2^64) has its leading one at bit 127 or 126.
            const int carry = static_cast<int>(product.Hi >> 63);
            const TUint128 m = carry != 0 ? product : product << 1;
            const TExtended r =
                NormalRounded(a.m_negative != b.m_negative, a.m_exponent + b.m_exponent - Bias + carry, m.Hi,
                              m.Lo >> 63, (m.Lo << 1) != 0);
            if (!r.IsZero()) [[likely]] {
                return r;
            }
        }
        return GeneralProduct(a, b);
    }
    friend constexpr TExtended operator/(TExtended a, TExtended b) {
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            const std::uint64_t mb = b.m_significand;
            const TExtended r = NormalQuotient(
                a, b, [mb](std::uint64_t high) { return detail::DivideNormalised(high, 0, mb); });
            if (!r.IsZero()) [[likely]] {
                return r;
            }
        }
        return GeneralQuotient(a, b);
    }
    // The same by a divisor whose significand's reciprocal is found once (a formula's constant).
    friend constexpr TExtended operator/(TExtended a, const TExtendedDivisor& b);

    // NaN is unordered; the zeros are equal.
    friend constexpr std::partial_ordering operator<=>(TExtended a, TExtended b) {
        if (a.IsNaN() || b.IsNaN()) {
            return std::partial_ordering::unordered;
        }
        if (a.IsZero() && b.IsZero()) {
            return std::partial_ordering::equivalent;
        }
        if (a.m_negative != b.m_negative) {
            return a.m_negative ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const auto magnitude = a.m_exponent != b.m_exponent ? a.m_exponent <=> b.m_exponent
                                                            : a.m_significand <=> b.m_significand;
        return a.m_negative ? 0 <=> magnitude : magnitude <=> 0;
    }
    friend constexpr bool operator==(TExtended a, TExtended b) { return (a <=> b) == 0; }

    // The largest whole number not above the value.
    constexpr TExtended Floor() const {
        if (IsNaN() || IsInfinity() || IsZero()) {
            return *this;
        }
        const std::int64_t low = LowExponent();
        if (low >= 0) {
            return *this; // whole already
        }
        if (m_exponent < Bias) {
            return m_negative ? FromInt64(-1) : Zero(); // below 1 in magnitude
        }
        const int fractionBits = static_cast<int>(-low);
        const std::uint64_t fraction = m_significand & ((std::uint64_t{1} << fractionBits) - 1);
        TUint128 whole{0, m_significand - fraction};
        if (m_negative && fraction != 0) {
            whole = whole + TUint128{0, std::uint64_t{1} << fractionBits};
        }
        return Rounded(m_negative, whole, low, false);
    }

    // Toward zero; nothing for a NaN or beyond the int64 range.
    constexpr std::optional<std::int64_t> ToInt64() const {
        if (IsNaN() || IsInfinity()) {
            return std::nullopt;
        }
        if (IsZero() || m_exponent < Bias) {
            return 0;
        }
        const std::int64_t low = LowExponent();
        if (low > 0) {
            return std::nullopt; // 2^64 and beyond
        }
        const std::uint64_t magnitude = m_significand >> static_cast<int>(-low);
        if (magnitude > (std::uint64_t{1} << 63) || (magnitude == (std::uint64_t{1} << 63) && !m_negative)) {
            return std::nullopt;
        }
        return m_negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    }

    // Rounded once to double, ties to even; nothing for a NaN, an infinity or a value that rounds
    // beyond the double range (from half an ulp above the largest double).
    constexpr std::optional<double> ToDouble() const {
        if (IsNaN() || IsInfinity()) {
            return std::nullopt;
        }
        const std::uint64_t sign = m_negative ? std::uint64_t{1} << 63 : 0;
        if (IsZero()) {
            return BitCast<double>(sign);
        }
        // The common case, a normal number well inside the double range: the 11 bits dropped decide
        // the rounding alone.
        const std::int32_t exponent = m_exponent - Bias;
        if ((m_significand >> 63) != 0 && exponent > -1022 && exponent < 1023) {
            std::uint64_t kept = m_significand >> 11;
            const std::uint64_t dropped = m_significand & 0x7FF;
            std::int64_t biased = exponent + detail::DoubleFormat.Bias;
            if (dropped > 0x400 || (dropped == 0x400 && (kept & 1) != 0)) {
                ++kept;
                if (kept == std::uint64_t{1} << 53) { // up to the next power of two
                    kept >>= 1;
                    ++biased;
                }
            }
            const std::uint64_t fraction = kept & ((std::uint64_t{1} << 52) - 1);
            return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) | fraction);
        }
        const detail::TRounded r =
            detail::RoundToFormat(TUint128{0, m_significand}, LowExponent(), false, detail::DoubleFormat);
        if (r.Exponent >= detail::DoubleFormat.InfiniteExponent) {
            return std::nullopt;
        }
        const std::uint64_t fraction = r.Significand & ((std::uint64_t{1} << 52) - 1);
        return BitCast<double>(sign | (static_cast<std::uint64_t>(r.Exponent) << 52) | fraction);
    }

private:
    // The value `significand` (leading bit set) x 2^(exponent - Bias - 63), with the next bit below
    // it and whether any bit below that is set, rounded to nearest even; zero, which no such value
    // rounds to, when the result is not a normal number (the general rounding then decides). Not an
    // optional: that came back through memory, a store the caller then stalled on.
    static constexpr TExtended NormalRounded(bool negative, std::int64_t exponent, std::uint64_t significand,
                                             std::uint64_t next, bool sticky) {
        if (exponent < 1) {
            return Zero(); // subnormal: rounded at another place
        }
        if (next != 0 && (sticky || (significand & 1) != 0)) {
            ++significand;
            if (significand == 0) { // up to the next power of two
                significand = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
        if (exponent >= InfiniteExponent) {
            return Zero();
        }
        return FromBits(negative, static_cast<std::int32_t>(exponent), significand);
    }

    // a / b for normal a and b, `divide(high)` giving (high:0) / b's significand; zero when the
    // result is not a normal number. Both significands in [2^63, 2^64): the quotient has 64 or 65
    // bits before the point. Rounding needs only the bit after the last one kept and whether any bit
    // below it is set, and the remainder tells both: one division, not two.
    template <class Divide>
    static constexpr TExtended NormalQuotient(TExtended a, TExtended b, const Divide& divide) {
        const bool negative = a.m_negative != b.m_negative;
        const std::uint64_t ma = a.m_significand;
        const std::uint64_t mb = b.m_significand;
        const std::int64_t exponent = std::int64_t{a.m_exponent} - b.m_exponent + Bias;
        if (ma >= mb) {
            // 1, then 64 quotient bits, the last of them the bit after the 64 kept.
            const detail::TQuotient64 q = divide(ma - mb);
            return NormalRounded(negative, exponent, (std::uint64_t{1} << 63) | (q.Quotient >> 1),
                                 q.Quotient & 1, q.Remainder != 0);
        }
        // 64 quotient bits, the first of them 1; the next is 1 when 2r >= mb.
        const detail::TQuotient64 q = divide(ma);
        const std::uint64_t r2 = q.Remainder;
        const bool next = r2 >= mb - r2;
        return NormalRounded(negative, exponent - 1, q.Quotient, next ? 1 : 0,
                             next ? r2 != mb - r2 : r2 != 0);
    }

    // The exponent of the significand's lowest bit.
    constexpr std::int64_t LowExponent() const {
        return static_cast<std::int64_t>(m_exponent == 0 ? 1 : m_exponent) - Bias - 63;
    }

    static constexpr TExtended Rounded(bool negative, TUint128 m, std::int64_t e, bool sticky) {
        const detail::TRounded r = detail::RoundToFormat(m, e, sticky, detail::ExtendedFormat);
        if (r.Exponent >= InfiniteExponent) {
            return Infinity(negative);
        }
        return FromBits(negative, static_cast<std::int32_t>(r.Exponent), r.Significand);
    }

    static constexpr TExtended Add(TExtended a, TExtended b) {
        if (a.IsNormal() && b.IsNormal() && a.m_negative == b.m_negative) [[likely]] {
            if (a.m_exponent < b.m_exponent) {
                std::swap(a, b);
            }
            // A sum of two normal numbers of one sign, the smaller within 64 places: one 64-bit add,
            // its carry, and the bits of the smaller shifted out give the rounding.
            const int distance = a.m_exponent - b.m_exponent;
            if (distance < 64) {
                const std::uint64_t small = distance == 0 ? b.m_significand : b.m_significand >> distance;
                const std::uint64_t out =
                    distance == 0 ? 0 : b.m_significand << (64 - distance); // left-aligned
                const std::uint64_t sum = a.m_significand + small;
                const TExtended r =
                    sum < small // carried: the sum has 65 bits
                        ? NormalRounded(a.m_negative, std::int64_t{a.m_exponent} + 1,
                                        (std::uint64_t{1} << 63) | (sum >> 1), sum & 1, out != 0)
                        : NormalRounded(a.m_negative, a.m_exponent, sum, out >> 63, (out << 1) != 0);
                if (!r.IsZero()) [[likely]] {
                    return r;
                }
            }
        }
        return GeneralSum(a, b);
    }

    [[gnu::noinline]] static constexpr TExtended GeneralProduct(TExtended a, TExtended b) {
        const bool negative = a.m_negative != b.m_negative;
        if (a.IsNaN() || b.IsNaN()) {
            return QuietNaN();
        }
        if (a.IsInfinity() || b.IsInfinity()) {
            return a.IsZero() || b.IsZero() ? QuietNaN() : Infinity(negative);
        }
        if (a.IsZero() || b.IsZero()) {
            return Zero(negative);
        }
        return Rounded(negative, detail::Multiply64(a.m_significand, b.m_significand),
                       a.LowExponent() + b.LowExponent(), false);
    }

    [[gnu::noinline]] static constexpr TExtended GeneralQuotient(TExtended a, TExtended b) {
        const bool negative = a.m_negative != b.m_negative;
        if (a.IsNaN() || b.IsNaN() || (a.IsInfinity() && b.IsInfinity()) || (a.IsZero() && b.IsZero())) {
            return QuietNaN();
        }
        if (a.IsInfinity() || b.IsZero()) {
            return Infinity(negative);
        }
        if (b.IsInfinity() || a.IsZero()) {
            return Zero(negative);
        }
        const int shiftA = std::countl_zero(a.m_significand);
        const int shiftB = std::countl_zero(b.m_significand);
        const std::uint64_t ma = a.m_significand << shiftA;
        const std::uint64_t mb = b.m_significand << shiftB;
        const std::int64_t exponent = (a.LowExponent() - shiftA) - (b.LowExponent() - shiftB);
        const std::uint64_t whole = ma >= mb ? 1 : 0;
        const detail::TQuotient64 first = detail::Divide128By64(ma - whole * mb, 0, mb);
        const std::uint64_t r = first.Remainder; // below mb
        constexpr std::uint64_t top = std::uint64_t{1} << 63;
        if (whole != 0) {
            // 1, then the 64 quotient bits: the last of them is the bit after the 64 kept.
            const TUint128 q{top | (first.Quotient >> 1), (first.Quotient & 1) << 63};
            return Rounded(negative, q, exponent - 127, r != 0);
        }
        // The next quotient bit is 1 when 2r >= mb (written so as not to overflow); the bits after
        // it are not all 0 unless what remains then, 2r - mb or 2r, is 0.
        const bool next = r >= mb - r;
        const bool below = next ? r != mb - r : r != 0;
        return Rounded(negative, TUint128{first.Quotient, next ? top : 0}, exponent - 128, below);
    }

    [[gnu::noinline]] static constexpr TExtended GeneralSum(TExtended a, TExtended b) {
        if (a.IsNaN() || b.IsNaN()) {
            return QuietNaN();
        }
        if (a.IsInfinity() || b.IsInfinity()) {
            if (a.IsInfinity() && b.IsInfinity() && a.m_negative != b.m_negative) {
                return QuietNaN();
            }
            return a.IsInfinity() ? a : b;
        }
        if (a.IsZero() && b.IsZero()) {
            return Zero(a.m_negative && b.m_negative);
        }
        if (a.IsZero()) {
            return b;
        }
        if (b.IsZero()) {
            return a;
        }
        if (a.LowExponent() < b.LowExponent()) {
            std::swap(a, b);
        }
        // 63 guard bits keep the sum below 2^128; the bits of the smaller shifted out only say
        // whether they were zero.
        const std::int64_t e = a.LowExponent() - 63;
        const TUint128 big = TUint128{0, a.m_significand} << 63;
        const std::int64_t distance = a.LowExponent() - b.LowExponent();
        TUint128 small;
        bool sticky = false;
        if (distance >= 127) {
            sticky = true; // the smaller is below every guard bit, and not zero
        } else {
            const TUint128 placed = TUint128{0, b.m_significand} << 63;
            small = placed >> static_cast<int>(distance);
            sticky = distance > 0 && !(placed & TUint128::LowMask(static_cast<int>(distance))).IsZero();
        }
        if (a.m_negative == b.m_negative) {
            return Rounded(a.m_negative, big + small, e, sticky);
        }
        if (distance == 0) {
            if (big == small) {
                return Zero(); // an exact zero difference is +0 when rounding to nearest
            }
            return big > small ? Rounded(a.m_negative, big - small, e, false)
                               : Rounded(b.m_negative, small - big, e, false);
        }
        // The larger exponent is the larger magnitude. The part shifted out is taken as one unit
        // less and a sticky bit: the difference lies strictly between.
        return Rounded(a.m_negative, big - small - TUint128{0, sticky ? 1u : 0u}, e, sticky);
    }

    bool m_negative = false;
    std::int32_t m_exponent = 0;
    std::uint64_t m_significand = 0;
};

// A normal value to divide by, with its significand's reciprocal found where it is made: a
// formula's constant divides many times, and the reciprocal is most of a division's work.
class TExtendedDivisor {
public:
    // Made at compile time, where a divisor that is not normal is an error.
    explicit consteval TExtendedDivisor(TExtended value)
        : m_value(value), m_reciprocal(detail::Reciprocal64(value.Significand())) {
        if (!value.IsNormal()) {
            throw "a divisor is a normal number";
        }
    }
    constexpr TExtended Value() const { return m_value; }

private:
    friend constexpr TExtended operator/(TExtended a, const TExtendedDivisor& b);
    TExtended m_value;
    std::uint64_t m_reciprocal;
};

constexpr TExtended operator/(TExtended a, const TExtendedDivisor& b) {
    if (a.IsNormal()) [[likely]] {
        const std::uint64_t mb = b.m_value.Significand();
        const std::uint64_t reciprocal = b.m_reciprocal;
        const TExtended r = TExtended::NormalQuotient(a, b.m_value, [mb, reciprocal](std::uint64_t high) {
            return detail::DivideByReciprocal(high, 0, mb, reciprocal);
        });
        if (!r.IsZero()) [[likely]] {
            return r;
        }
    }
    return TExtended::GeneralQuotient(a, b.m_value);
}

} // namespace tarnel

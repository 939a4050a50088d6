#pragma once

#include "NumberScanner.h"
#include "SoftwareExtended.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel::detail {

// Status is Ok, BeyondExtended or BeyondDouble: a conversion always has a number to convert.
struct TDecimalValue {
    double Value;
    TScanStatus Status;
};

// Collects the decimal digits of a mantissa, as ASCII, for DecimalToDouble. Leading zeros are
// dropped. Past kKeptDigits significant digits only whether any is non-zero matters: that many
// digits already place the value exactly between any two neighbouring extended values, so one
// non-zero "sticky" digit stands for the rest and long texts take constant memory.
class TMantissaDigits {
public:
    static constexpr std::size_t kKeptDigits = 12000;

    void Append(char16_t digit) {
        if (m_count == 0 && digit == u'0') {
            return;
        }
        // The first 19 digits only make the integer; they are spelt out if a 20th comes, or if the
        // conversion needs them (AppendStickyDigit).
        if (m_count < kFastDigits) {
            m_value = m_value * 10 + static_cast<std::uint64_t>(digit - u'0');
            ++m_count;
            return;
        }
        if (m_count == kFastDigits) {
            SpellFastDigits();
        }
        if (m_count < kKeptDigits) {
            Push(static_cast<char>(digit));
        } else {
            ++m_dropped;
            m_sticky = m_sticky || digit != u'0';
        }
    }

    // Appends the run of digits that starts at text[i] and returns the index past it: those that
    // still make the integer in one tight loop, as nearly every number's all do; the rest one by one.
    template <class Char> std::size_t AppendDigits(std::basic_string_view<Char> text, std::size_t i) {
        const std::size_t n = text.size();
        if (m_count == 0) {
            while (i < n && text[i] == Char{'0'}) {
                ++i;
            }
        }
        std::uint64_t value = m_value;
        std::size_t count = m_count;
        for (; i < n && count < kFastDigits; ++i, ++count) {
            // A byte above 0x7F, a char below 0, wraps far above 9.
            const std::uint64_t digit = static_cast<std::uint64_t>(text[i]) - '0';
            if (digit > 9) {
                break;
            }
            value = value * 10 + digit;
        }
        m_value = value;
        m_count = count;
        for (; i < n && IsDigit(static_cast<char16_t>(text[i])); ++i) {
            Append(static_cast<char16_t>(text[i]));
        }
        return i;
    }

    // Ends the collection: a non-zero digit dropped past kKeptDigits is kept as one last "1", which
    // changes Digits() and Scale(). Call once, after the last Append, before Digits().
    void AppendStickyDigit() {
        if (m_count <= kFastDigits) {
            SpellFastDigits();
        }
        if (m_sticky) {
            Push('1');
            --m_dropped;
            m_sticky = false;
        }
    }

    // The digits to convert, and the power of ten that scales them back to the mantissa read.
    std::string_view Digits() const {
        return m_count <= kInline ? std::string_view(m_inline.data(), m_count) : std::string_view(m_long);
    }
    std::int64_t Scale() const { return m_dropped; }

    // Up to 19 significant digits also as an exact integer, for the fast conversion.
    static constexpr std::size_t kFastDigits = 19;
    bool FitsFastPath() const { return m_count <= kFastDigits; }
    std::uint64_t Value() const { return m_value; }

private:
    static constexpr std::size_t kInline = 48; // most numbers need no allocation

    // The integer's digits, as many as were appended (the first is not 0).
    void SpellFastDigits() {
        if (m_count != 0) {
            std::to_chars(m_inline.data(), m_inline.data() + m_count, m_value);
        }
    }

    void Push(char c) {
        if (m_count < kInline) {
            m_inline[m_count] = c;
        } else {
            if (m_count == kInline) {
                m_long.assign(m_inline.data(), kInline);
            }
            m_long += c;
        }
        ++m_count;
    }

    std::array<char, kInline> m_inline; // only the first m_count are meaningful
    std::string m_long;
    std::size_t m_count = 0;
    std::uint64_t m_value = 0;
    std::int64_t m_dropped = 0;
    bool m_sticky = false;
};

// ±digits × 10^exponent10, correctly rounded to extended precision, whatever the length of the
// digits or the size of the exponent.
TExtended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent10);

// ±digits × 10^exponent10, correctly rounded to extended precision, then rounded to double.
// `digits` holds ASCII decimal digits only; an empty one is zero (keeping the sign).
// Too small for either type gives zero or a subnormal; too large is reported in the status.
TDecimalValue DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent10);

inline constexpr int SmallDecimalExponentLimit = 27;
// ±integer x 10^exponent10 for an integer of up to 19 digits and an exponent from -27 to 27, one
// multiply or divide in the extended type (Clinger's fast path), rounded to double.
TDecimalValue RoundedSmallDecimal(bool negative, std::uint64_t integer, int exponent10);

// For dividing by 10^k = 5^k x 2^k with no remainder: n is a multiple of 5^k exactly when n times
// the inverse of 5^k modulo 2^64 is at most (2^64 - 1) / 5^k, and that product is then n / 5^k
// (Granlund and Montgomery, "Division by invariant integers using multiplication", 1994): one
// multiply where a division would take tens of cycles.
struct TFivePower {
    std::uint64_t Inverse;     // 5^k x Inverse = 1 modulo 2^64
    std::uint64_t MaxQuotient; // (2^64 - 1) / 5^k
};
inline constexpr std::array<TFivePower, SmallDecimalExponentLimit + 1> kFivePowers = [] {
    std::array<TFivePower, SmallDecimalExponentLimit + 1> powers{};
    std::uint64_t five = 1;
    for (TFivePower& power : powers) {
        std::uint64_t inverse = five; // right in 3 bits for an odd number; each step doubles them
        for (int step = 0; step < 5; ++step) {
            inverse *= 2 - five * inverse;
        }
        power = {inverse, std::numeric_limits<std::uint64_t>::max() / five};
        five *= 5;
    }
    return powers;
}();
// 2^-k, each exact in a double.
inline constexpr std::array<double, SmallDecimalExponentLimit + 1> kPowersOfHalf = [] {
    std::array<double, SmallDecimalExponentLimit + 1> powers{};
    double half = 1;
    for (double& power : powers) {
        power = half;
        half /= 2;
    }
    return powers;
}();
// 10^k up to the last below 2^53.
inline constexpr std::array<std::uint64_t, 16> kWholePowersOfTen = [] {
    std::array<std::uint64_t, 16> powers{};
    std::uint64_t ten = 1;
    for (std::uint64_t& power : powers) {
        power = ten;
        ten *= 10;
    }
    return powers;
}();

// ±whole, below 2^53, exactly whatever the rounding mode: through the signed conversion, since
// compilers convert an unsigned one by adding and taking away 2^52, which gives -0 for 0 when
// rounding down.
inline double ExactWhole(bool negative, std::uint64_t whole) {
    const auto value = static_cast<double>(static_cast<std::int64_t>(whole));
    return negative ? -value : value;
}

// ±integer x 10^exponent10 (as SmallDecimalToDouble takes them) where a double holds it exactly,
// which it then is whatever the rounding: a whole number below 2^53 as it is, or times a power of
// ten that keeps it so; a multiple of 5^k over 10^k, the quotient by 5^k over 2^k (250.5, 12.75).
// A double's operations on such exact values give the same bits under any rounding mode. Nothing
// for any other, which the extended type must round. Inline: most of a list's numbers end here.
inline std::optional<double> ExactSmallDecimal(bool negative, std::uint64_t integer, int exponent10) {
    constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;
    const auto exactly = [negative](std::uint64_t whole) {
        return ExactWhole(negative, whole);
    };
    if (exponent10 >= 0) {
        if (exponent10 < static_cast<int>(kWholePowersOfTen.size())) {
            const std::uint64_t power = kWholePowersOfTen[static_cast<std::size_t>(exponent10)];
            if (integer < kExactInDouble / power) {
                return exactly(integer * power);
            }
        }
        return std::nullopt;
    }
    const auto places = static_cast<std::size_t>(-exponent10);
    const TFivePower& five = kFivePowers[places];
    if (const std::uint64_t quotient = integer * five.Inverse;
        quotient <= five.MaxQuotient && quotient < kExactInDouble) {
        return exactly(quotient) * kPowersOfHalf[places];
    }
    return std::nullopt;
}

// The same as RoundedSmallDecimal, exact values first, inline.
inline TDecimalValue SmallDecimalToDouble(bool negative, std::uint64_t integer, int exponent10) {
    if (const std::optional<double> exact = ExactSmallDecimal(negative, integer, exponent10)) {
        return {*exact, TScanStatus::Ok};
    }
    return RoundedSmallDecimal(negative, integer, exponent10);
}

// The same for the mantissa collected in `mantissa` and scaled by 10^exponent10.
TDecimalValue DecimalToDouble(bool negative, TMantissaDigits& mantissa, std::int64_t exponent10);

} // namespace tarnel::detail

#pragma once

#include "NumberScanner.h"
#include "SoftwareExtended.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

// The same for an integer of up to 19 digits and an exponent from -27 to 27 (Clinger's fast path).
TDecimalValue SmallDecimalToDouble(bool negative, std::uint64_t integer, int exponent10);
inline constexpr int SmallDecimalExponentLimit = 27;

// The same for the mantissa collected in `mantissa` and scaled by 10^exponent10.
TDecimalValue DecimalToDouble(bool negative, TMantissaDigits& mantissa, std::int64_t exponent10);

} // namespace tarnel::detail

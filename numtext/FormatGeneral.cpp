#include "BitCast.h"
#include "NumberText.h"

#include "ScientificDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tarnel {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kExactDigits = 18;

// |v| as 0.d1d2...dn x 10^E, rounded to 15 digits with trailing zeros dropped.
struct TDecimalDigits {
    std::array<char, kExactDigits> Digits;
    int Count;
    int Exponent; // E
};

// Keeps the first 15 digits, one unit more in the last when `up`, and drops trailing zeros.
void KeepFifteen(TDecimalDigits& d, bool up) {
    d.Count = kSignificantDigits;
    if (up) {
        int k = kSignificantDigits - 1;
        while (k >= 0 && d.Digits[static_cast<std::size_t>(k)] == '9') {
            d.Digits[static_cast<std::size_t>(k)] = '0';
            --k;
        }
        if (k < 0) {
            d.Digits[0] = '1';
            d.Count = 1;
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<std::size_t>(k)];
        }
    }
    while (d.Count > 1 && d.Digits[static_cast<std::size_t>(d.Count - 1)] == '0') {
        --d.Count;
    }
}

// The 15 digits from the shortest digits that read back as the value, which the library finds in
// a fraction of the time of 18 exact digits. The value lies within half an ulp of them, less than
// 11.2 units of their 17th digit: so where their 16th and 17th digits are at most 38 or at least 62
// (all of them when there are 15 or fewer), the 18 exact digits round half up the same way.
// Nothing in between, for a subnormal, whose digits are made by hand (see ScientificDigits), or
// where the library has no floating-point to_chars.
std::optional<TDecimalDigits> ShortDigits(double magnitude) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(TARNEL_DIGITS_BY_HAND)
    if ((BitCast<std::uint64_t>(magnitude) >> 52) == 0) {
        return std::nullopt;
    }
    char text[32];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    // d[.ddd]e[+-]x, at most 17 digits
    TDecimalDigits d{};
    d.Digits.fill('0');
    const char* c = text;
    d.Digits[0] = *c++;
    d.Count = 1;
    if (*c == '.') {
        for (++c; *c != 'e'; ++c) {
            d.Digits[static_cast<std::size_t>(d.Count++)] = *c;
        }
    }
    const int tail = (d.Digits[15] - '0') * 10 + (d.Digits[16] - '0');
    if (tail > 38 && tail < 62) {
        return std::nullopt;
    }
    c += *(c + 1) == '+' ? 2 : 1;
    int exponent = 0;
    std::from_chars(c, result.ptr, exponent);
    d.Exponent = exponent + 1;
    KeepFifteen(d, tail >= 62);
    return d;
#else
    (void)magnitude;
    return std::nullopt;
#endif
}

TDecimalDigits RoundedDigits(double magnitude) {
    if (const std::optional<TDecimalDigits> shortest = ShortDigits(magnitude)) {
        return *shortest;
    }
    const detail::TScientificDigits exact = detail::ScientificDigits(magnitude, kExactDigits);
    TDecimalDigits d{};
    std::copy_n(exact.Digits.begin(), kExactDigits, d.Digits.begin());
    d.Exponent = exact.Exponent10 + 1;
    // Half up on the 18-digit decimal, not half even on the value.
    KeepFifteen(d, d.Digits[kSignificantDigits] >= '5');
    return d;
}

template <class Char>
void AppendDigits(std::basic_string<Char>& out, const TDecimalDigits& d, int from, int to) {
    for (int k = from; k < to; ++k) {
        out += static_cast<Char>(d.Digits[static_cast<std::size_t>(k)]);
    }
}

template <class Char> void AppendAscii(std::basic_string<Char>& out, std::string_view text) {
    for (const char c : text) {
        out += static_cast<Char>(c);
    }
}

// The text in the window's UTF-16 or, for the lists, straight into a line of ASCII.
template <class Char> void AppendGeneral(std::basic_string<Char>& out, double value, Char decimalSeparator) {
    // Told apart by their bits: a comparison under denormals-are-zero would take a subnormal for 0.
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t infinityBits = 0x7FF0'0000'0000'0000;
    if (magnitudeBits > infinityBits) {
        AppendAscii(out, "NAN");
        return;
    }
    if (magnitudeBits == infinityBits) {
        AppendAscii(out, negative ? "-INF" : "INF");
        return;
    }
    if (magnitudeBits == 0) {
        out += static_cast<Char>('0');
        return;
    }
    const TDecimalDigits d = RoundedDigits(BitCast<double>(magnitudeBits));
    if (negative) {
        out += static_cast<Char>('-');
    }
    if (d.Exponent >= -3 && d.Exponent <= kSignificantDigits) {
        if (d.Exponent >= 1) {
            AppendDigits(out, d, 0, std::min(d.Exponent, d.Count));
            out.append(static_cast<std::size_t>(std::max(0, d.Exponent - d.Count)), static_cast<Char>('0'));
            if (d.Count > d.Exponent) {
                out += decimalSeparator;
                AppendDigits(out, d, d.Exponent, d.Count);
            }
        } else {
            out += static_cast<Char>('0');
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-d.Exponent), static_cast<Char>('0'));
            AppendDigits(out, d, 0, d.Count);
        }
        return;
    }
    AppendDigits(out, d, 0, 1);
    if (d.Count > 1) {
        out += decimalSeparator;
        AppendDigits(out, d, 1, d.Count);
    }
    out += static_cast<Char>('E');
    const int shown = d.Exponent - 1;
    if (shown < 0) {
        out += static_cast<Char>('-');
    }
    char exponentText[8];
    const auto result = std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(shown));
    AppendAscii(out, std::string_view(exponentText, static_cast<std::size_t>(result.ptr - exponentText)));
}

} // namespace

std::u16string FormatGeneral(double value, char16_t decimalSeparator) {
    std::u16string out;
    out.reserve(24);
    AppendGeneral(out, value, decimalSeparator);
    return out;
}

void AppendFormatGeneral(std::string& out, double value, char decimalSeparator) {
    AppendGeneral(out, value, decimalSeparator);
}

} // namespace tarnel

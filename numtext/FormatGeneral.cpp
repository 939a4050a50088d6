#include "BitCast.h"
#include "NumberText.h"

#include "ScientificDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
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
// Nothing in between, nor where the library's conversion does not serve (LibraryWritesDigitsOf).
std::optional<TDecimalDigits> ShortDigits(double magnitude) {
#if TARNEL_LIBRARY_DIGITS
    if (!detail::LibraryWritesDigitsOf(magnitude)) {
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

// A value that is the double nearest to a decimal of at most six places and 15 digits, or one of
// its two neighbours, as most results are: that decimal, found with two exact operations instead of
// a digit generator. The value then lies within 1.5 ulps of it (2 under another rounding mode),
// under 4.5e-16 of it, inside half a unit of its 15th digit (over 5e-16 of it); so rounding its 18
// exact digits gives that decimal again.
struct TFewPlaces {
    std::uint64_t Millionths; // the decimal times 10^6, below 10^15
};
constexpr double kMillion = 1e6;

std::optional<TFewPlaces> FewPlaces(double magnitude) {
    if (!(magnitude >= 1e-6 && magnitude < 1e9)) {
        return std::nullopt;
    }
    // Below 1e15, so the whole number is exact and the quotient the double nearest its decimal.
    // Rounded to a whole number as nearbyint rounds, in the current mode, without its call: below
    // 2^52, adding 2^52 leaves no fraction and taking it away again is exact.
    constexpr double kNoFraction = 0x1p52;
    const double whole = (magnitude * kMillion + kNoFraction) - kNoFraction;
    const std::uint64_t steps =
        BitCast<std::uint64_t>(whole / kMillion) - BitCast<std::uint64_t>(magnitude) + 1;
    if (steps > 2) {
        return std::nullopt;
    }
    return TFewPlaces{static_cast<std::uint64_t>(whole)};
}

TDecimalDigits Digits(TFewPlaces few) {
    std::uint64_t decimal = few.Millionths;
    int places = 6;
    while (places > 0 && decimal % 10 == 0) {
        decimal /= 10;
        --places;
    }
    TDecimalDigits d;
    const std::to_chars_result written =
        std::to_chars(d.Digits.data(), d.Digits.data() + d.Digits.size(), decimal);
    d.Count = static_cast<int>(written.ptr - d.Digits.data());
    d.Exponent = d.Count - places;
    return d;
}

// Such a decimal of 0.0001 or more in fixed notation, written straight from its whole part and
// millionths, as the general layout below writes it.
char* WriteFewPlaces(char* out, TFewPlaces few, char decimalSeparator) {
    constexpr std::uint64_t kMillionths = 1'000'000;
    out = std::to_chars(out, out + 10, few.Millionths / kMillionths).ptr;
    const auto fraction = static_cast<std::uint32_t>(few.Millionths % kMillionths);
    if (fraction == 0) {
        return out;
    }
    // All six places, two at a time, then the trailing zeros dropped.
    static constexpr std::array<std::array<char, 2>, 100> kPairs = [] {
        std::array<std::array<char, 2>, 100> pairs{};
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            pairs[k] = {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
        }
        return pairs;
    }();
    *out++ = decimalSeparator;
    const std::uint32_t pairs[] = {fraction / 10'000, fraction / 100 % 100, fraction % 100};
    for (std::size_t k = 0; k < 3; ++k) {
        out[2 * k] = kPairs[pairs[k]][0];
        out[2 * k + 1] = kPairs[pairs[k]][1];
    }
    // The trailing zeros counted without a loop, whose length would be the data's to mispredict:
    // a fraction that ends in k zeros is a multiple of each power of ten up to 10^k.
    const int zeros = int{fraction % 10 == 0} + int{fraction % 100 == 0} + int{fraction % 1'000 == 0} +
                      int{fraction % 10'000 == 0} + int{fraction % 100'000 == 0};
    return out + (6 - zeros);
}

// `few`: FewPlaces(magnitude), found already.
TDecimalDigits RoundedDigits(double magnitude, std::optional<TFewPlaces> few) {
    if (few) {
        return Digits(*few);
    }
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

// Room for the longest text: a sign, "0.000" and 15 digits, or 15 digits, a mark and "E-324".
constexpr std::size_t kLongestText = FormatGeneralMaxChars;

} // namespace

// ASCII but for the separator, which FormatGeneral widens.
char* WriteFormatGeneral(char* out, double value, char decimalSeparator) {
    // Told apart by their bits: a comparison under denormals-are-zero would take a subnormal for 0.
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t infinityBits = 0x7FF0'0000'0000'0000;
    const auto copy = [&out](std::string_view text) {
        return std::copy(text.begin(), text.end(), out);
    };
    if (magnitudeBits > infinityBits) {
        return copy("NAN");
    }
    if (magnitudeBits == infinityBits) {
        return copy(negative ? "-INF" : "INF");
    }
    if (magnitudeBits == 0) {
        return copy("0");
    }
    if (negative) {
        *out++ = '-';
    }
    const auto magnitude = BitCast<double>(magnitudeBits);
    // 0.0001 (Exponent -3 below) and more: fixed notation.
    const std::optional<TFewPlaces> few = FewPlaces(magnitude);
    if (few && few->Millionths >= 100) {
        return WriteFewPlaces(out, *few, decimalSeparator);
    }
    const TDecimalDigits d = RoundedDigits(magnitude, few);
    const char* const digits = d.Digits.data();
    if (d.Exponent >= -3 && d.Exponent <= kSignificantDigits) {
        if (d.Exponent >= 1) {
            out = std::copy_n(digits, std::min(d.Exponent, d.Count), out);
            out = std::fill_n(out, std::max(0, d.Exponent - d.Count), '0');
            if (d.Count > d.Exponent) {
                *out++ = decimalSeparator;
                out = std::copy(digits + d.Exponent, digits + d.Count, out);
            }
        } else {
            *out++ = '0';
            *out++ = decimalSeparator;
            out = std::fill_n(out, -d.Exponent, '0');
            out = std::copy_n(digits, d.Count, out);
        }
        return out;
    }
    *out++ = digits[0];
    if (d.Count > 1) {
        *out++ = decimalSeparator;
        out = std::copy(digits + 1, digits + d.Count, out);
    }
    *out++ = 'E';
    const int shown = d.Exponent - 1;
    if (shown < 0) {
        *out++ = '-';
    }
    return std::to_chars(out, out + 4, std::abs(shown)).ptr;
}

std::u16string FormatGeneral(double value, char16_t decimalSeparator) {
    // Written with a placeholder for the separator, which may lie outside ASCII.
    std::array<char, kLongestText> text{};
    char* const end = WriteFormatGeneral(text.data(), value, '.');
    std::u16string out(text.data(), end);
    std::replace(out.begin(), out.end(), u'.', decimalSeparator);
    return out;
}

} // namespace tarnel

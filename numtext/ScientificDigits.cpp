/*
 * Rounds a double to a given number of significant decimal digits, with the power of ten of the
 * first one. The library conversion serves where it is available and the value is not subnormal;
 * otherwise the double is expanded exactly as a big integer and its decimal text is rounded.
 */
#include "ScientificDigits.h"
#include "BitCast.h"

#include "BigNatural.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

namespace tarnel::detail {

TScientificDigits ScientificDigitsByHand(double magnitude, int count) {
    // magnitude = m x 2^e exactly, so m x 2^e or m x 5^-e x 10^e is an exact decimal.
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    // Subnormals keep this fixed exponent and have no implicit bit; normal values get bit 52
    // restored and their own exponent.
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    TBigNatural exact(m);
    int exponent10 = 0;
    if (e >= 0) {
        exact.ShiftLeft(static_cast<std::uint64_t>(e));
    } else {
        exact.Multiply(TBigNatural::PowerOfFive(static_cast<std::uint64_t>(-e)));
        exponent10 = e;
    }
    std::string digits = exact.Decimal();
    // The power of ten now belongs to the first digit: 0.5 is 2^52 x 5^53 with exponent -53, and
    // its 53 digits make that -1.
    exponent10 += static_cast<int>(digits.size()) - 1;
    const auto kept = static_cast<std::size_t>(count);
    const auto result = [&] {
        TScientificDigits d{};
        digits.resize(kept, '0');
        std::copy(digits.begin(), digits.end(), d.Digits.begin());
        d.Exponent10 = exponent10;
        return d;
    };
    if (digits.size() <= kept) {
        return result();
    }
    // Ties to even: up when the rest is above half, or exactly half after an odd digit.
    const char first = digits[kept];
    // A search starting at the text's end finds nothing, so a 5 as the very last digit counts as
    // an exact half.
    const bool restZero = digits.find_first_not_of('0', kept + 1) == std::string::npos;
    const bool up = first > '5' || (first == '5' && (!restZero || (digits[kept - 1] - '0') % 2 != 0));
    digits.resize(kept);
    if (up) {
        std::size_t k = kept;
        while (k > 0 && digits[k - 1] == '9') {
            digits[--k] = '0';
        }
        // Every kept digit was 9: 9.5 to one digit becomes 1 with exponent 1.
        if (k == 0) {
            digits[0] = '1';
            ++exponent10;
        } else {
            ++digits[k - 1];
        }
    }
    return result();
}

TScientificDigits ScientificDigits(double magnitude, int count) {
#if TARNEL_LIBRARY_DIGITS
    if (!LibraryWritesDigitsOf(magnitude)) {
        return ScientificDigitsByHand(magnitude, count);
    }
    // d.ddde±x from the library's correctly rounded conversion.
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, count - 1);
    TScientificDigits d{};
    d.Digits[0] = text[0];
    const char* c = text + (count > 1 ? 2 : 1);
    for (int k = 1; k < count; ++k) {
        d.Digits[static_cast<std::size_t>(k)] = *c++;
    }
    ++c; // 'e'
    // std::from_chars accepts a minus sign but no plus.
    if (*c == '+') {
        ++c;
    }
    d.Exponent10 = 0;
    std::from_chars(c, result.ptr, d.Exponent10);
    return d;
#else
    return ScientificDigitsByHand(magnitude, count);
#endif
}

} // namespace tarnel::detail

#pragma once

#include "BitCast.h"

#include <array>
#include <charconv>
#include <cstdint>

// Whether the standard library's floating-point std::to_chars writes digits here; without it
// (libc++ 13, as Debian's emscripten ships) they are made by exact big-number arithmetic.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(TARNEL_DIGITS_BY_HAND)
#define TARNEL_LIBRARY_DIGITS 1
#else
#define TARNEL_LIBRARY_DIGITS 0
#endif

namespace tarnel::detail {

// Whether a positive double's digits are the library's to write: it has the conversion, and the
// value is not subnormal, on which the conversion does arithmetic that a denormals-are-zero
// setting of the caller would read as 0.
inline bool LibraryWritesDigitsOf(double magnitude) {
    return TARNEL_LIBRARY_DIGITS != 0 && (BitCast<std::uint64_t>(magnitude) >> 52) != 0;
}

// d.ddd...d x 10^Exponent10: the first `count` (at most MaxDigits) significant digits of a positive
// finite double, correctly rounded (ties to even on the exact value).
struct TScientificDigits {
    static constexpr int MaxDigits = 32;
    std::array<char, MaxDigits> Digits; // `count` ASCII digits, the first not 0
    int Exponent10;
};
TScientificDigits ScientificDigits(double magnitude, int count);

// The same, always by exact big-number arithmetic: what ScientificDigits falls back to where the
// standard library has no floating-point std::to_chars (libc++ 13, as Debian's emscripten ships).
TScientificDigits ScientificDigitsByHand(double magnitude, int count);

} // namespace tarnel::detail

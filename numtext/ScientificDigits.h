#pragma once

#include <array>

namespace tarnel::detail {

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

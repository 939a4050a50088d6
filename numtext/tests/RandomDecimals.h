#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace tarnel::test {

// A decimal for the reader's tests: digits and a power of ten across the whole extended range.
struct TRandomDecimal {
    std::string Digits;
    std::int64_t Exponent10 = 0;
    std::string Text() const { return Digits + "e" + std::to_string(Exponent10); }
};

// The k-th of a series: every tenth up to `longDigits` digits long, the others up to `digits`, and
// every third near a midpoint between two values (a long run of zeros or nines after a few digits,
// up to `runDigits` more).
inline TRandomDecimal RandomDecimal(std::mt19937_64& random, int k, std::size_t longDigits,
                                    std::size_t digits, std::size_t runDigits) {
    TRandomDecimal decimal;
    const std::size_t length = 1 + random() % (k % 10 == 0 ? longDigits : digits);
    for (std::size_t i = 0; i < length; ++i) {
        decimal.Digits += static_cast<char>('0' + random() % 10);
    }
    if (k % 3 == 0) {
        decimal.Digits.append(20 + random() % runDigits, random() % 2 == 0 ? '0' : '9');
        decimal.Digits += static_cast<char>('0' + random() % 10);
    }
    decimal.Exponent10 = static_cast<std::int64_t>(random() % 10'000) - 5000;
    return decimal;
}

} // namespace tarnel::test

// Writes StrtoldVectors.inc: decimal texts and what glibc's strtold (correctly rounded) reads them
// as on x86-64, so that platforms whose long double is another type check the reader against it:
//   build/numtext/tests/strtold_vectors > numtext/tests/StrtoldVectors.inc
#include "common/tests/X87Bits.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main() {
    std::mt19937_64 random(4933);
    std::printf("// Made by strtold_vectors (MakeStrtoldVectors.cpp) on x86-64: digits, a power of ten, and\n"
                "// what strtold read: its exponent and significand.\n");
    for (int k = 0; k < 2000; ++k) {
        std::string digits;
        const std::size_t length = 1 + random() % (k % 10 == 0 ? 60 : 25);
        for (std::size_t i = 0; i < length; ++i) {
            digits += static_cast<char>('0' + random() % 10);
        }
        if (k % 3 == 0) {
            // A long run of zeros or nines after a few digits puts the value near a midpoint.
            digits.append(20 + random() % 15, random() % 2 == 0 ? '0' : '9');
            digits += static_cast<char>('0' + random() % 10);
        }
        const long long exponent = static_cast<long long>(random() % 10'000) - 5000;
        const std::string text = digits + "e" + std::to_string(exponent);
        const tarnel::TExtended x = tarnel::test::Software(std::strtold(text.c_str(), nullptr));
        std::printf("{\"%s\", %lld, 0x%04x, 0x%016llx},\n", digits.c_str(), exponent,
                    static_cast<unsigned>(x.Exponent()), static_cast<unsigned long long>(x.Significand()));
    }
}

// Writes StrtoldVectors.inc: decimal texts and what glibc's strtold (correctly rounded) reads them
// as on x86-64, so that platforms whose long double is another type check the reader against it:
//   build/numtext/tests/strtold_vectors > numtext/tests/StrtoldVectors.inc
#include "RandomDecimals.h"
#include "X87Bits.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#ifdef TARNEL_HAS_X87_LONG_DOUBLE

int main() {
    std::mt19937_64 random(4933);
    std::printf("// Made by strtold_vectors (MakeStrtoldVectors.cpp) on x86-64: digits, a power of ten, and\n"
                "// what strtold read: its exponent and significand.\n");
    for (int k = 0; k < 2000; ++k) {
        const tarnel::test::TRandomDecimal decimal = tarnel::test::RandomDecimal(random, k, 60, 25, 15);
        const std::string text = decimal.Text();
        const tarnel::TExtended x = tarnel::test::Software(std::strtold(text.c_str(), nullptr));
        std::printf("{\"%s\", %lld, 0x%04x, 0x%016llx},\n", decimal.Digits.c_str(),
                    static_cast<long long>(decimal.Exponent10), static_cast<unsigned>(x.Exponent()),
                    static_cast<unsigned long long>(x.Significand()));
    }
}

#else

// Where long double is another type (clang -mlong-double-64, say) there is nothing to record.
int main() {
    std::fputs("strtold_vectors: long double is not the x87 type here\n", stderr);
    return 1;
}

#endif

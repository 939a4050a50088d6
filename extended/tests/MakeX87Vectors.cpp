// Writes X87Vectors.inc: random operands of the software extended type and what the x87 unit gives
// for their sum, difference, product, quotient, floor and comparisons, so that platforms without
// that unit check against its results. Runs only where long double is the x87 type:
//   build/extended/tests/x87_vectors > extended/tests/X87Vectors.inc
#include "RandomOperands.h"
#include "X87Bits.h"

#include <cmath>
#include <cstdio>
#include <random>

#ifdef TARNEL_HAS_X87_LONG_DOUBLE

namespace {

using tarnel::TExtended;

void Print(TExtended x) {
    std::printf("{0x%04x, 0x%016llx}, ", (x.Negative() ? 0x8000u : 0u) | static_cast<unsigned>(x.Exponent()),
                static_cast<unsigned long long>(x.Significand()));
}

} // namespace

int main() {
    using tarnel::test::Hardware;
    using tarnel::test::Software;
    std::mt19937_64 random(87);
    std::printf(
        "// Made by x87_vectors (MakeX87Vectors.cpp) on x86-64: a, b, then the x87 unit's a + b, a - b,\n"
        "// a * b, a / b and floor(a), each as {sign and exponent, significand}, and a < b, a == b.\n");
    for (int k = 0; k < 2000; ++k) {
        const TExtended a = tarnel::test::RandomOperand(random, TExtended::FromInt64(1));
        const TExtended b = tarnel::test::RandomOperand(random, a);
        const long double ha = Hardware(a);
        const long double hb = Hardware(b);
        std::printf("{");
        for (const TExtended x : {a, b, Software(ha + hb), Software(ha - hb), Software(ha * hb),
                                  Software(ha / hb), Software(std::floor(ha))}) {
            Print(x);
        }
        std::printf("%s, %s},\n", ha < hb ? "true" : "false", ha == hb ? "true" : "false");
    }
}

#else

// Where long double is another type (clang -mlong-double-64, say) there is nothing to record.
int main() {
    std::fputs("x87_vectors: long double is not the x87 type here\n", stderr);
    return 1;
}

#endif

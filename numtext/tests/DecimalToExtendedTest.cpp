#include "DecimalToDouble.h"

#include "RandomDecimals.h"
#include "X87Bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace tarnel::detail {
namespace {

// What glibc's strtold read on x86-64 (StrtoldVectors.inc, made by strtold_vectors), checked on
// every platform, where long double may be another type or none worth asking.
TEST(DecimalToExtended, ReadsAsStrtoldReadOnX86) {
    struct TRow {
        const char* Digits;
        std::int64_t Exponent10;
        std::uint16_t Exponent;
        std::uint64_t Significand;
    };
    static constexpr TRow kRows[] = {
#include "StrtoldVectors.inc"
    };
    static_assert(std::size(kRows) >= 2000);
    for (const TRow& row : kRows) {
        const TExtended actual = DecimalToExtended(false, row.Digits, row.Exponent10);
        ASSERT_EQ(actual.Exponent(), row.Exponent) << row.Digits << "e" << row.Exponent10;
        ASSERT_EQ(actual.Significand(), row.Significand) << row.Digits << "e" << row.Exponent10;
    }
}

#ifdef TARNEL_HAS_X87_LONG_DOUBLE

using test::Software;

// The C library's strtold, correctly rounded on glibc, against the reader on texts of every length
// and exponents across the whole extended range, many of them near a midpoint between two values.
TEST(DecimalToExtended, AgreesWithStrtold) {
    std::mt19937_64 random(4932);
    for (int k = 0; k < 40'000; ++k) {
        const test::TRandomDecimal decimal = test::RandomDecimal(random, k, 400, 30, 30);
        const std::string& digits = decimal.Digits;
        const std::int64_t exponent = decimal.Exponent10;
        const std::string text = decimal.Text();
        const TExtended expected = Software(std::strtold(text.c_str(), nullptr));
        const TExtended actual = DecimalToExtended(false, digits, exponent);
        ASSERT_EQ(actual.Exponent(), expected.Exponent()) << text;
        ASSERT_EQ(actual.Significand(), expected.Significand()) << text;
    }
}

// Midpoints exactly: a value halfway between two neighbours, written out in full, rounds to even;
// one more digit far down tips it.
TEST(DecimalToExtended, ExactMidpointsRoundToEven) {
    for (const char* text : {"18446744073709551617", "18446744073709551619", "36893488147419103233",
                             "1.00000000000000000005421010862427522170037264004349708557128906250",
                             "1.000000000000000000054210108624275221700372640043497085571289062500001"}) {
        std::string digits;
        std::int64_t exponent = 0;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '.') {
                exponent = -static_cast<std::int64_t>(std::strlen(c + 1));
            } else {
                digits += *c;
            }
        }
        const TExtended expected = Software(std::strtold(text, nullptr));
        const TExtended actual = DecimalToExtended(false, digits, exponent);
        EXPECT_EQ(actual.Exponent(), expected.Exponent()) << text;
        EXPECT_EQ(actual.Significand(), expected.Significand()) << text;
    }
}

#endif

} // namespace
} // namespace tarnel::detail

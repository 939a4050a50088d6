#include "DecimalToDouble.h"

#include "RandomDecimals.h"
#include "X87Bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::detail {
namespace {

constexpr std::array<std::uint64_t, 28> kPowersOfFiveForTest = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t five = 1;
    for (std::uint64_t& power : powers) {
        power = five;
        five *= 5;
    }
    return powers;
}();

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

// The mantissa as the scanner collects it, digit by digit.
TMantissaDigits Collected(std::uint64_t m) {
    TMantissaDigits mantissa;
    for (const char c : std::to_string(m)) {
        mantissa.Append(static_cast<char16_t>(c));
    }
    return mantissa;
}

// The fast conversion (up to 19 digits, exponents to 27 either way) against the general one, which
// works on the digits as a big integer: random decimals, integers around 2^53 whose conversion is a
// tie, and 19-digit decimals nearest to midpoints between two doubles, which the rounding to the
// extended type can put exactly on the midpoint (the second rounding then ties to even), and
// decimals whose value a double holds exactly, or nearly.
TEST(DecimalToDouble, TheFastConversionAgreesWithTheGeneralOne) {
    std::mt19937_64 random(9142);
    std::vector<std::pair<std::uint64_t, std::int64_t>> cases;
    for (int k = 0; k < 20'000; ++k) {
        const int digits = 1 + static_cast<int>(random() % 19);
        std::uint64_t m = 0;
        for (int d = 0; d < digits; ++d) {
            m = m * 10 + random() % 10;
        }
        cases.emplace_back(m, static_cast<std::int64_t>(random() % 55) - 27);
    }
    for (std::uint64_t m = (std::uint64_t{1} << 53) - 4; m < (std::uint64_t{1} << 53) + 12; ++m) {
        cases.emplace_back(m, 0);
        cases.emplace_back(m * 1024 + 512, 0);
    }
    // Exact decimals, n x 5^k over 10^k, with quotients on either side of 2^53, and whole numbers
    // scaled up to either side of it; and the same give or take one.
    std::uint64_t five = 1;
    for (std::int64_t k = 1; k <= 27; ++k) {
        five *= 5;
        for (const std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2505},
                                      (std::uint64_t{1} << 53) - 1, std::uint64_t{1} << 53, random() >> 40}) {
            if (n <= std::numeric_limits<std::uint64_t>::max() / five) {
                for (const std::uint64_t m : {n * five - 1, n * five, n * five + 1}) {
                    cases.emplace_back(m, -k);
                }
            }
        }
    }
    std::uint64_t ten = 1;
    for (std::int64_t k = 0; k <= 15; ++k, ten *= 10) {
        const std::uint64_t edge = (std::uint64_t{1} << 53) / ten;
        for (const std::uint64_t m : {edge - 1, edge, edge + 1, std::uint64_t{7}}) {
            cases.emplace_back(m, k);
        }
    }
    for (int k = 0; k < 50'000; ++k) {
        // A midpoint (2s + 1) x 2^x between two doubles, and the 19-digit m x 10^-k nearest to it.
        const std::uint64_t odd = ((std::uint64_t{1} << 52) | (random() >> 12)) * 2 + 1;
        const auto x = static_cast<std::int64_t>(random() % 64) - 86;
        for (std::int64_t power = 27; power >= 1; --power) {
            const TUint128 scaled = Multiply64(odd, kPowersOfFiveForTest[static_cast<std::size_t>(power)]);
            const std::int64_t shift = -(power + x);
            if (shift <= 0 || shift >= 127) {
                continue;
            }
            const TUint128 m =
                (scaled + (TUint128{0, 1} << static_cast<int>(shift - 1))) >> static_cast<int>(shift);
            if (m.Hi == 0 && m.Lo < 10'000'000'000'000'000'000u) {
                cases.emplace_back(m.Lo, -power);
                break;
            }
        }
    }
    for (const auto& [m, exponent] : cases) {
        for (const bool negative : {false, true}) {
            TMantissaDigits mantissa = Collected(m);
            const TDecimalValue fast = DecimalToDouble(negative, mantissa, exponent);
            const TDecimalValue general = DecimalToDouble(negative, std::to_string(m), exponent);
            ASSERT_EQ(BitCast<std::uint64_t>(fast.Value), BitCast<std::uint64_t>(general.Value))
                << (negative ? "-" : "") << m << "e" << exponent;
            ASSERT_EQ(fast.Status, general.Status);
        }
    }
}

} // namespace
} // namespace tarnel::detail

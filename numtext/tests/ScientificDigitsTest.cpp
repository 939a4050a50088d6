/*
 * Checks the turning of a double into a fixed count of decimal digits and a power of ten. Fixed
 * cases pin the rounding to known answers. Where the standard library has floating-point to_chars,
 * a seeded run also compares the hand-made digits with the library's at three lengths, both sides
 * brought to one text form.
 */
#include "ScientificDigits.h"
#include "BitCast.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace tarnel::detail {
namespace {

std::string Text(const TScientificDigits& d, int count) {
    return std::string(d.Digits.data(), static_cast<std::size_t>(count)) + "e" + std::to_string(d.Exponent10);
}

TEST(ScientificDigits, ByHandRoundsTiesToEven) {
    // The exponent belongs to the first digit: 4.94e-324 is written 494e-324.
    EXPECT_EQ(Text(ScientificDigitsByHand(5e-324, 3), 3), "494e-324");
    // 0.125 and 0.375 are exact in binary, so two digits make true ties: one goes down to 12, the
    // other up to 38.
    EXPECT_EQ(Text(ScientificDigitsByHand(0.125, 2), 2), "12e-1");
    EXPECT_EQ(Text(ScientificDigitsByHand(0.375, 2), 2), "38e-1");
    // Rounding 9.96 carries past the first digit, so the exponent rises from 0 to 1.
    EXPECT_EQ(Text(ScientificDigitsByHand(9.96, 2), 2), "10e1");
    EXPECT_EQ(Text(ScientificDigitsByHand(1.7976931348623157e308, 18), 18), "179769313486231571e308");
    EXPECT_EQ(Text(ScientificDigits(381.1185, 18), 18), "381118499999999983e2");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

// The hand-made digits, used where the library has no floating-point to_chars, against the
// library's own on doubles of every exponent and on values with short exact expansions (ties).
TEST(ScientificDigits, ByHandAgreesWithTheLibrary) {
    std::mt19937_64 random(18);
    for (int k = 0; k < 20'000; ++k) {
        double value = BitCast<double>(random() & ~(std::uint64_t{1} << 63));
        if (k % 4 == 0) {
            value = static_cast<double>(random() % 1'000'000) / 1024.0; // exact and short
        }
        // A NaN fails the first test and an infinity the second.
        if (!(value > 0) || value > 1.7976931348623157e308) {
            continue;
        }
        for (const int count : {1, 15, 18}) {
            char text[64];
            // The precision counts digits after the point, hence one less than the digits wanted.
            const auto end =
                std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, count - 1);
            std::string expected(text, end.ptr);
            // "d.ddde+XX" to "ddde<n>"
            const std::size_t e = expected.find('e');
            std::string digits = expected.substr(0, e);
            if (digits.size() > 1) {
                digits.erase(1, 1);
            }
            const int exponent = std::stoi(expected.substr(e + 1));
            ASSERT_EQ(Text(ScientificDigitsByHand(value, count), count),
                      digits + "e" + std::to_string(exponent))
                << expected;
        }
    }
}

#endif

} // namespace
} // namespace tarnel::detail

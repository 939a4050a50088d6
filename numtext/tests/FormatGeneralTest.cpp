#include "BitCast.h"
#include "NumberText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {
namespace {

using testing_support::Narrow;
using testing_support::WithSeparator;

struct TFormatCase {
    double Value;
    std::u16string Text; // ',' stands for the separator under test
};

void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << Narrow(c.Text);
}

class FormatGeneralCase : public testing::TestWithParam<std::tuple<TFormatCase, char16_t>> {};

TEST_P(FormatGeneralCase, WritesFifteenSignificantDigits) {
    const auto& [c, separator] = GetParam();
    EXPECT_EQ(Narrow(FormatGeneral(c.Value, separator)), Narrow(WithSeparator(c.Text, separator)));
    // The lists' ASCII text is the same, written into their line.
    char text[FormatGeneralMaxChars];
    const std::string line =
        "x;" + std::string(text, WriteFormatGeneral(text, c.Value, static_cast<char>(separator)));
    EXPECT_EQ(line, "x;" + Narrow(WithSeparator(c.Text, separator)));
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralCase,
    testing::Combine(
        testing::Values(
            TFormatCase{381.1185, u"381,1185"}, TFormatCase{0.7, u"0,7"}, TFormatCase{8, u"8"},
            TFormatCase{1.0 / 3, u"0,333333333333333"}, TFormatCase{2.0 / 3, u"0,666666666666667"},
            TFormatCase{-2.5, u"-2,5"}, TFormatCase{0.0001, u"0,0001"}, TFormatCase{0.05, u"0,05"},
            TFormatCase{0.00009999, u"9,999E-5"}, TFormatCase{0.00001, u"1E-5"},
            TFormatCase{1.5e-7, u"1,5E-7"}, TFormatCase{999999999999999, u"999999999999999"},
            TFormatCase{1e15, u"1E15"}, TFormatCase{1e20, u"1E20"},
            TFormatCase{123456789012345678.0, u"1,23456789012346E17"}, TFormatCase{2.5e300, u"2,5E300"},
            // 0.300000000000000044 rounds to 15 digits as 0.3.
            TFormatCase{0.1 + 0.2, u"0,3"},
            // Half up on the 18-digit decimal, not half even.
            TFormatCase{1000000000000005, u"1,00000000000001E15"},
            // A carry out of all nines moves the exponent, and with it the notation.
            TFormatCase{999999999999999.9, u"1E15"}, TFormatCase{0.000099999999999999995, u"0,0001"},
            TFormatCase{0.0, u"0"}, TFormatCase{-0.0, u"0"}, TFormatCase{kInf, u"INF"},
            TFormatCase{-kInf, u"-INF"}, TFormatCase{std::numeric_limits<double>::quiet_NaN(), u"NAN"},
            TFormatCase{4.9406564584124654e-324, u"4,94065645841247E-324"},
            TFormatCase{std::numeric_limits<double>::max(), u"1,79769313486232E308"},
            TFormatCase{100, u"100"}, TFormatCase{-42, u"-42"}, TFormatCase{-1234.5, u"-1234,5"},
            TFormatCase{31.251717, u"31,251717"}, TFormatCase{139.003776, u"139,003776"},
            TFormatCase{1e-6, u"1E-6"}, TFormatCase{999999999.999999, u"999999999,999999"},
            TFormatCase{1e9, u"1000000000"}, TFormatCase{0.1234567, u"0,1234567"},
            TFormatCase{-7008.10704, u"-7008,10704"}),
        testing::Values(u',', u'.')));

// The digits of a text FormatGeneral wrote, and E for the value 0.d1d2... x 10^E.
std::pair<std::string, int> DigitsOf(std::string text) {
    if (text.front() == '-') {
        text.erase(0, 1);
    }
    int exponent = 0;
    if (const std::size_t e = text.find('E'); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    const std::size_t point = text.find('.');
    const auto whole = static_cast<int>(point == std::string::npos ? text.size() : point);
    std::string digits = point == std::string::npos ? text : text.substr(0, point) + text.substr(point + 1);
    const std::size_t leading = digits.find_first_not_of('0');
    digits = digits.substr(leading);
    digits.resize(digits.find_last_not_of('0') + 1);
    return {digits, exponent + whole - static_cast<int>(leading)};
}

// The same from the C++ library's 18 correctly rounded digits (the C library's where it has no
// floating-point to_chars), rounded half up to 15 and without trailing zeros.
std::pair<std::string, int> ExpectedDigits(double value) {
    char text[64] = {};
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    std::to_chars(text, text + sizeof text - 1, std::fabs(value), std::chars_format::scientific, 17);
#else
    std::snprintf(text, sizeof text, "%.17e", std::fabs(value));
#endif
    std::string digits = std::string(1, text[0]) + std::string(text + 2, 17);
    int exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') {
            digits[--k] = '0';
        }
        if (k == 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        } else {
            ++digits[k - 1];
        }
    }
    digits.resize(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

// Short decimals (whose shortest digits the writer takes as they are), results of the formulas'
// kind, and doubles of every size, each against the library's digits.
TEST(FormatGeneral, AgreesWithTheLibrarysDigitsRoundedHalfUp) {
    std::mt19937_64 random(9142);
    std::vector<double> values;
    for (int k = 0; k < 20'000; ++k) {
        values.push_back(static_cast<double>(random() % 1'000'000) / std::pow(10.0, random() % 12));
        values.push_back(9.81 * 1.85 * static_cast<double>(random() % 400) / 10 *
                         static_cast<double>(random() % 100));
        // Six places and up to 15 digits, the widest decimals the writer takes without a digit
        // generator, and their neighbours, which it must not.
        const double placed = static_cast<double>(random() % 1'000'000'000'000'000) / 1e6;
        values.insert(values.end(), {placed, std::nextafter(placed, 0.0), std::nextafter(placed, 1e9)});
        // Whole numbers, which the writer reads from their bits, to 2^53 and past 10^15.
        values.push_back(static_cast<double>(random() % 1'000'000'000'000'000));
        values.push_back(static_cast<double>(random() >> (11 + random() % 53)));
        const double any = BitCast<double>(random());
        if (std::isfinite(any) && any != 0) {
            values.push_back(any);
        }
    }
    for (const double value : values) {
        if (value == 0) {
            continue;
        }
        char written[FormatGeneralMaxChars];
        const std::string text(written, WriteFormatGeneral(written, value, '.'));
        ASSERT_EQ(DigitsOf(text), ExpectedDigits(value)) << text;
    }
}

} // namespace
} // namespace tarnel

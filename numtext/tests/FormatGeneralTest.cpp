#include "NumberText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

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
    // The lists' ASCII text is the same, appended to what the line holds.
    std::string line = "x;";
    AppendFormatGeneral(line, c.Value, static_cast<char>(separator));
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
            TFormatCase{100, u"100"}, TFormatCase{-1234.5, u"-1234,5"}, TFormatCase{31.251717, u"31,251717"},
            TFormatCase{139.003776, u"139,003776"}),
        testing::Values(u',', u'.')));

} // namespace
} // namespace tarnel

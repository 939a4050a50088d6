#include "TestText.h"
#include "numtext/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

namespace tarnel {
namespace {

using testing_support::Narrow;
using testing_support::WithSeparator;

struct TParseCase {
    std::u16string Text; // ',' stands for the separator under test
    double Expected;
};

void PrintTo(const TParseCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << '"';
}

class ParseValid : public testing::TestWithParam<std::tuple<TParseCase, char16_t>> {};

TEST_P(ParseValid, ReadsTheValue) {
    const auto& [c, separator] = GetParam();
    const TParsedNumber number = ParseLocaleNumber(WithSeparator(c.Text, separator), separator);
    ASSERT_EQ(number.Status, TNumberStatus::Ok);
    const double value = number.Value;
    EXPECT_EQ(value, c.Expected);
    EXPECT_EQ(std::signbit(value), std::signbit(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseValid,
    testing::Combine(testing::Values(TParseCase{u"3,5", 3.5}, TParseCase{u" 12 ", 12}, TParseCase{u"+7", 7},
                                     TParseCase{u"-0", -0.0}, TParseCase{u",", 0}, TParseCase{u",5", 0.5},
                                     TParseCase{u"5,", 5}, TParseCase{u"1e3", 1000},
                                     TParseCase{u"1E+3", 1000}, TParseCase{u"2e", 2}, TParseCase{u"2e-", 2},
                                     TParseCase{u"1e-3", 0.001}, TParseCase{u"   -2,5e1  ", -25},
                                     TParseCase{u"0,1", 0.1}, TParseCase{u"000123,4500", 123.45},
                                     TParseCase{u"1e-499", 0}, TParseCase{u"-1e-400", -0.0},
                                     TParseCase{u"4,9406564584124654e-324", 4.9406564584124654e-324},
                                     TParseCase{u"2,2250738585072014e-308", 2.2250738585072014e-308},
                                     TParseCase{u"1,7976931348623157e308", 1.7976931348623157e308},
                                     TParseCase{u"0,000000000000000000001e21", 1}),
                     testing::Values(u',', u'.')));

struct TErrorCase {
    std::u16string Text;
};

void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << '"';
}

class ParseInvalid : public testing::TestWithParam<std::tuple<TErrorCase, char16_t>> {};

TEST_P(ParseInvalid, IsNotANumber) {
    const auto& [c, separator] = GetParam();
    const TParsedNumber number = ParseLocaleNumber(WithSeparator(c.Text, separator), separator);
    EXPECT_EQ(number.Status, TNumberStatus::NotANumber);
    EXPECT_EQ(number.Value, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseInvalid,
    testing::Combine(testing::Values(TErrorCase{u""}, TErrorCase{u"\t12"}, TErrorCase{u"1 e3"},
                                     TErrorCase{u"1 000"}, TErrorCase{u"- 5"}, TErrorCase{u"12abc"},
                                     TErrorCase{u"INF"}, TErrorCase{u"NAN"}, TErrorCase{u"+"},
                                     TErrorCase{u"+-1"}, TErrorCase{u"1,2,3"}, TErrorCase{u"1e5000"},
                                     TErrorCase{u"1e-5000"}, TErrorCase{u"1e499e"}, TErrorCase{u" "},
                                     TErrorCase{u"12\u00A0"}, TErrorCase{u"3\u04455"}, TErrorCase{u"1e4999"},
                                     TErrorCase{u"1e1e1"}),
                     testing::Values(u',', u'.')));

TEST(ParseLocaleNumber, OnlyTheGivenSeparatorIsADecimalMark) {
    EXPECT_EQ(ParseLocaleNumber(u"3.5", u'.').Value, 3.5);
    EXPECT_EQ(ParseLocaleNumber(u"3,5", u'.').Status, TNumberStatus::NotANumber);
    EXPECT_EQ(ParseLocaleNumber(u"3.5", u',').Status, TNumberStatus::NotANumber);
}

TEST(ParseLocaleNumber, BeyondTheDoubleRangeOverflows) {
    for (const std::u16string& text : std::initializer_list<std::u16string>{
             u"1e400", u"1e499", u"-1e499", u"1,8e308", u"179769313486231580793729e285"}) {
        EXPECT_EQ(ParseLocaleNumber(text, u',').Status, TNumberStatus::Overflow) << Narrow(text);
    }
}

TEST(ParseLocaleNumber, TheFastPathGivesWhatStrtoldGives) {
    // Up to 19 digits and 10^27 one exact operation; beyond either, strtold itself. Both round to
    // extended first, then to double.
    for (const char* text :
         {"9999999999999999999e27", "9999999999999999999e-27", "1234567890123456789e-27", "1e27", "1e-27",
          "12345678901234567891e-28", "1e28", "7e-28", "0.1e-26", "3.0000000000000000001", "0.3", "2.5e-7",
          "123456.789e-5", "9007199254740993", "9007199254740993e10", "4.35679e-10", "1.0000000000000002"}) {
        std::u16string wide;
        for (const char* c = text; *c != 0; ++c) {
            wide += static_cast<char16_t>(*c);
        }
        const TParsedNumber number = ParseLocaleNumber(wide, u'.');
        ASSERT_EQ(number.Status, TNumberStatus::Ok) << text;
        EXPECT_EQ(number.Value, static_cast<double>(std::strtold(text, nullptr))) << text;
    }
}

TEST(ParseLocaleNumber, RoundsToExtendedFirstThenToDouble) {
    // Just above halfway between 1 and the next double: in extended precision the excess is lost, and
    // the tie then goes to the even double.
    const std::u16string justAboveHalfway =
        u"1.00000000000000011102230246251565404236316680908203125" + std::u16string(200, u'0') + u"1";
    EXPECT_EQ(ParseLocaleNumber(justAboveHalfway, u'.').Value, 1.0);
    // Every digit is read: 4999 fraction digits against an exponent of 4999.
    EXPECT_EQ(ParseLocaleNumber(u"0." + std::u16string(4998, u'0') + u"1e4999", u'.').Value, 1);
}

TEST(ParseLocaleNumber, ADigitPastTheKeptOnesStillDecidesTheRounding) {
    // 1 + 2^-53 + 2^-64, exactly halfway between two extended values; the tie goes to 1 + 2^-53,
    // itself halfway between two doubles, so the text reads as 1. Any non-zero digit after it, even
    // past the 12,000 digits kept, tips the extended value up and the double with it.
    const std::u16string halfway = u"1.0000000000000001110765125711399292640635394491255283355712890625";
    const std::u16string zeros(12'100, u'0');
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros, u'.').Value, 1.0);
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros + u"1", u'.').Value, 0x1.0000000000001p0);
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros + u"0001" + zeros, u'.').Value, 0x1.0000000000001p0);
}

} // namespace
} // namespace tarnel

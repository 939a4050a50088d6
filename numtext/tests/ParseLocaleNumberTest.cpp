#include "TestText.h"
#include "numtext/NumberText.h"
#include "numtext/Utf16Text.h"

#include <gtest/gtest.h>

#include <cmath>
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
    const double value = ParseLocaleNumber(WithSeparator(c.Text, separator), separator);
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

TEST_P(ParseInvalid, NamesTheTextAsTyped) {
    const auto& [c, separator] = GetParam();
    const std::u16string text = WithSeparator(c.Text, separator);
    try {
        ParseLocaleNumber(text, separator);
        FAIL() << "no error";
    } catch (const TConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + ToUtf8(text) + "' is not a valid floating point value");
    }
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
    EXPECT_EQ(ParseLocaleNumber(u"3.5", u'.'), 3.5);
    EXPECT_THROW(ParseLocaleNumber(u"3,5", u'.'), TConversionError);
    EXPECT_THROW(ParseLocaleNumber(u"3.5", u','), TConversionError);
}

TEST(ParseLocaleNumber, EmptyTextShowsTwoApostrophes) {
    try {
        ParseLocaleNumber(u"", u',');
        FAIL() << "no error";
    } catch (const TConversionError& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid floating point value");
    }
}

TEST(ParseLocaleNumber, CyrillicTextIsQuotedInUtf8) {
    try {
        ParseLocaleNumber(u" 3х5", u',');
        FAIL() << "no error";
    } catch (const TConversionError& error) {
        EXPECT_STREQ(error.what(), "' 3\xD1\x85"
                                   "5' is not a valid floating point value");
    }
}

TEST(ParseLocaleNumber, BeyondTheDoubleRangeOverflows) {
    for (const std::u16string& text : std::initializer_list<std::u16string>{
             u"1e400", u"1e499", u"-1e499", u"1,8e308", u"179769313486231580793729e285"}) {
        EXPECT_THROW(ParseLocaleNumber(text, u','), TOverflowError) << Narrow(text);
    }
    try {
        ParseLocaleNumber(u"1e400", u',');
    } catch (const TOverflowError& error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
}

TEST(ParseLocaleNumber, RoundsToExtendedFirstThenToDouble) {
    // Just above halfway between 1 and the next double: in extended precision the excess is lost, and
    // the tie then goes to the even double.
    const std::u16string justAboveHalfway =
        u"1.00000000000000011102230246251565404236316680908203125" + std::u16string(200, u'0') + u"1";
    EXPECT_EQ(ParseLocaleNumber(justAboveHalfway, u'.'), 1.0);
    // Every digit is read: 4999 fraction digits against an exponent of 4999.
    EXPECT_EQ(ParseLocaleNumber(u"0." + std::u16string(4998, u'0') + u"1e4999", u'.'), 1);
}

} // namespace
} // namespace tarnel

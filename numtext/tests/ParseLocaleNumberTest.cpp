/*
 * Checks the reading of a whole text as one number, from UTF-16 through ParseLocaleNumber and from
 * ASCII or UTF-16 through ParseNumberText. Tables of valid and invalid spellings run under both
 * decimal separators, with ',' in a row replaced by the one under test. Single tests then pin down
 * the range and the rounding, which goes to the x87 extended type first and to double second. The
 * last two compare ways of reading that must agree, on chosen texts and on random ones from a
 * fixed seed: ASCII against UTF-16, and the quick path against ScanNumber.
 */
#include "BitCast.h"
#include "NumberScanner.h"
#include "NumberText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tarnel {
namespace {

using testing_support::Narrow;
using testing_support::WithSeparator;

// One spelling that must be accepted; Combine pairs it with each separator.
struct TParseCase {
    std::u16string Text; // ',' stands for the separator under test
    double Expected;
};

void PrintTo(const TParseCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << '"';
}

class ParseValid : public testing::TestWithParam<std::tuple<TParseCase, char16_t>> {};

// The status is asserted first, since the value means nothing if the text was refused.
TEST_P(ParseValid, ReadsTheValue) {
    const auto& [c, separator] = GetParam();
    const TParsedNumber number = ParseLocaleNumber(WithSeparator(c.Text, separator), separator);
    ASSERT_EQ(number.Status, TNumberStatus::Ok);
    const double value = number.Value;
    EXPECT_EQ(value, c.Expected);
    // Needed besides the comparison above because -0.0 equals 0.0: "-0" and "-1e-400" must keep
    // their sign.
    EXPECT_EQ(std::signbit(value), std::signbit(c.Expected));
}

// Accepted though they look unfinished: a lone separator is 0, and an e without digits after it is
// dropped, so "2e-" is 2. Ordinary spaces around the number are skipped. A value too small for a
// double is 0 with status Ok, not an error. In the last row the 1 stands in the 21st decimal
// place, and e21 brings it back to 1.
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

// A type of its own, without an expected value: each such text must give NotANumber and 0.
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

// Spaces are allowed around the number but not inside it, and neither a tab nor a no-break space
// counts as one. 1e4999 and 1e5000 are beyond even the extended type, whose largest value is about
// 1.19e4932, and are reported as no number rather than as an overflow.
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

// These fit the extended type but not a double. The last text, 1.79769313486231580793729e308, lies
// just past halfway between the largest double and 2^1024, so it rounds up and out of the range.
TEST(ParseLocaleNumber, BeyondTheDoubleRangeOverflows) {
    for (const std::u16string& text : std::initializer_list<std::u16string>{
             u"1e400", u"1e499", u"-1e499", u"1,8e308", u"179769313486231580793729e285"}) {
        EXPECT_EQ(ParseLocaleNumber(text, u',').Status, TNumberStatus::Overflow) << Narrow(text);
    }
}

TEST(ParseLocaleNumber, RoundsOnceToExtendedThenToDouble) {
    // Up to 19 digits and 10^27, one exact operation; beyond either, the exact reading. The values
    // are the x87 unit's, rounded to extended then to double, and the same bits on every platform.
    const struct {
        const char* Text;
        // Written in hexadecimal, so that the literal names the exact bits and no decimal
        // conversion by the compiler takes part in the check.
        double Expected;
    } cases[] = {
        {"9999999999999999999e27", 0x1.c06a5ec5433c6p+152},
        {"9999999999999999999e-27", 0x1.5798ee2308c3ap-27},
        {"1234567890123456789e-27", 0x1.535afdf5ae86ep-30},
        {"1e27", 0x1.9d971e4fe8402p+89},
        {"1e-27", 0x1.3ce9a36f23c1p-90},
        {"12345678901234567891e-28", 0x1.535afdf5ae86ep-30},
        {"1e28", 0x1.027e72f1f1281p+93},
        {"7e-28", 0x1.bbad7e6865416p-91},
        {"0.1e-26", 0x1.3ce9a36f23c1p-90},
        {"3.0000000000000000001", 0x1.8p+1},
        {"0.3", 0x1.3333333333333p-2},
        {"2.5e-7", 0x1.0c6f7a0b5ed8dp-22},
        {"123456.789e-5", 0x1.3c0ca4283de1bp+0},
        {"9007199254740993", 0x1p+53},
        {"9007199254740993e10", 0x1.2a05f20000001p+86},
        {"4.35679e-10", 0x1.df08bc834a2ap-32},
        {"1.0000000000000002", 0x1.0000000000001p+0},
        // Plain double arithmetic gives 3.0000000000000003e+26 here.
        {"3e26", 0x1.f04ef12cb04cfp+87},
        // Rounded twice, so not the nearest double (1e+126) that quad precision gives.
        {"1e126", 0x1.7a2ecc414a04p+418},
    };
    for (const auto& c : cases) {
        // The texts are plain ASCII, so widening them character by character gives the same text
        // in UTF-16.
        std::u16string wide;
        for (const char* k = c.Text; *k != 0; ++k) {
            wide += static_cast<char16_t>(*k);
        }
        const TParsedNumber number = ParseLocaleNumber(wide, u'.');
        ASSERT_EQ(number.Status, TNumberStatus::Ok) << c.Text;
        // For example 9007199254740993 is 2^53 + 1: the 64-bit significand of the extended type
        // holds it exactly, but it is halfway between the doubles 2^53 and 2^53 + 2, and the tie
        // goes to the even one, 2^53.
        EXPECT_EQ(number.Value, c.Expected) << c.Text;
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
    // More zeros than the digits kept, so that whatever follows them lies past the limit.
    const std::u16string zeros(12'100, u'0');
    // Zeros alone must leave the tie a tie, however many there are.
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros, u'.').Value, 1.0);
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros + u"1", u'.').Value, 0x1.0000000000001p0);
    // The non-zero digit has zeros on both sides, all past the limit: the reader must remember
    // having seen it, not just look at the last digit.
    EXPECT_EQ(ParseLocaleNumber(halfway + zeros + u"0001" + zeros, u'.').Value, 0x1.0000000000001p0);
}

// A list's ASCII field is read as it stands, not widened: each spelling must read it as its UTF-16.
TEST(ParseNumberText, ReadsAsciiTextAsItsUtf16) {
    std::vector<std::string> texts{"250.5", " -1 234,5 ", "12 345 678", "1 20", "2,5e3",
                                   "7e",    "1e-400",     "+.5",        ",",    "1e5000",
                                   "0x10",  "1.5.6",      "",           "  ",   "12 345.5E+2"};
    // The standard fixes the output of mt19937 for a given seed, and the lengths and letters are
    // drawn with % rather than a library distribution, so a failing text can be had again.
    std::mt19937 random(9142);
    const std::string alphabet = "0123456789.,eE+- x";
    for (int k = 0; k < 20'000; ++k) {
        // Lengths from 0 to 11, so empty texts come up as well.
        std::string text(random() % 12, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        texts.push_back(text);
    }
    for (const TNumberSyntax& syntax : {EntrySyntax(u','), ClipboardSyntax(u','), BatchFieldSyntax()}) {
        for (const std::string& text : texts) {
            const TParsedNumber ascii = ParseNumberText(text, syntax);
            // Copies char by char into char16_t, which keeps the values only because the texts
            // here are ASCII; a negative char would turn into another code unit.
            const TParsedNumber wide = ParseNumberText(std::u16string(text.begin(), text.end()), syntax);
            ASSERT_EQ(ascii.Status, wide.Status) << text;
            ASSERT_EQ(std::signbit(ascii.Value), std::signbit(wide.Value)) << text;
            ASSERT_EQ(ascii.Value, wide.Value) << text;
        }
    }
}

// Plain decimals take a quicker path than the general scan: it must read every text as the scan
// does, at the edges of its 19 digits and 27 places too.
TEST(ParseNumberText, APlainDecimalReadsAsTheGeneralScanReadsIt) {
    // The reference: what ParseNumberText must give, built on ScanNumber alone. It skips leading
    // spaces, scans one number, skips trailing spaces and then requires the end of the text.
    const auto general = [](std::string_view text, const TNumberSyntax& syntax) {
        // An empty or blank text gives npos, which the next line turns into the text's end, so
        // that the scan starts there and finds no number.
        std::size_t i = text.find_first_not_of(' ');
        const TScannedNumber number = ScanNumber(text, i == std::string_view::npos ? text.size() : i, syntax);
        i = std::min(text.find_first_not_of(' ', number.End), text.size());
        // Tested before the overflow, so text left over wins: "1e400x" is not a number, while
        // "1e400" overflows.
        if (i != text.size() || number.Status == TScanStatus::NoNumber ||
            number.Status == TScanStatus::BeyondExtended) {
            return TParsedNumber{0, TNumberStatus::NotANumber};
        }
        return number.Status == TScanStatus::Ok ? TParsedNumber{number.Value, TNumberStatus::Ok}
                                                : TParsedNumber{0, TNumberStatus::Overflow};
    };
    // Puts a digit right at the limit of 27 decimal places: "0." + zeros26 + "1" has 27 of them,
    // and with "01" it has 28.
    const std::string zeros26(26, '0');
    // Pairs on either side of a limit: 19 digits and 20, with and without leading zeros, which add
    // length but no value; 18446744073709551615, the largest 64-bit integer, and a longer run of
    // nines that no longer fits; exponents of 27 and 28. The rest are unfinished exponents,
    // repeated separators and stray characters after the digits.
    std::vector<std::string> texts{"0.05",
                                   "00",
                                   "007",
                                   "1234567890123456789",
                                   "12345678901234567890",
                                   "0001234567890123456789",
                                   "1234567890.123456789",
                                   "1234567890.1234567891",
                                   "9999999999999999999",
                                   "18446744073709551615",
                                   "99999999999999999999",
                                   "0.99999999999999999999",
                                   "00.0099999999999999999999",
                                   "0." + zeros26 + "1",
                                   "0." + zeros26 + "01",
                                   "1." + zeros26 + "0",
                                   "5.",
                                   ".5",
                                   " 250.5 ",
                                   "600,5",
                                   "1,5,6",
                                   "1.5.6",
                                   "0.1000000000000000055511151231257827021181583404541015625",
                                   "1.23456789012345E-07",
                                   "1E27",
                                   "1E28",
                                   "1.5e-26",
                                   "1.5e-27",
                                   "0.5E-27",
                                   "1e+2",
                                   "1e0099",
                                   "1e999",
                                   "5e",
                                   "5e-",
                                   "5E 3",
                                   "12:5",
                                   "7/",
                                   "3\xB0"};
    std::mt19937 random(9142);
    // The digits' neighbours '/' and ':' too, which a digit test must not take for digits.
    const std::string alphabet = "0123456789000.., Ee+-/:";
    for (int k = 0; k < 20'000; ++k) {
        // Lengths from 1 to 30, enough to pass both limits. The alphabet repeats '0' and '.',
        // which makes leading zeros and decimals more frequent.
        std::string text(1 + random() % 30, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        texts.push_back(text);
    }
    for (const TNumberSyntax& syntax :
         {EntrySyntax(u'.'), EntrySyntax(u','), ClipboardSyntax(u','), BatchFieldSyntax()}) {
        for (const std::string& text : texts) {
            const TParsedNumber quick = ParseNumberText(text, syntax);
            const TParsedNumber scanned = general(text, syntax);
            ASSERT_EQ(quick.Status, scanned.Status) << text;
            // Compared as bits, so a zero with the wrong sign fails too.
            ASSERT_EQ(BitCast<std::uint64_t>(quick.Value), BitCast<std::uint64_t>(scanned.Value)) << text;
        }
    }
}

} // namespace
} // namespace tarnel

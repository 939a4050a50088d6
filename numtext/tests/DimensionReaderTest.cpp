#include "numtext/DimensionReader.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace tarnel {
namespace {

using testing_support::Narrow;

struct TLeadingCase {
    std::u16string Text;
    double Value;
    std::ptrdiff_t EndPosition;
};

void PrintTo(const TLeadingCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << '"';
}

class ReadLeadingNumberCase : public testing::TestWithParam<TLeadingCase> {};

TEST_P(ReadLeadingNumberCase, ReadsValueAndEndPosition) {
    const TLeadingCase& c = GetParam();
    const TLeadingNumber n = ReadLeadingNumber(c.Text);
    EXPECT_EQ(n.Value, c.Value);
    EXPECT_EQ(n.EndPosition, c.EndPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadLeadingNumberCase,
    testing::Values(TLeadingCase{u"300x200", 300, 4}, TLeadingCase{u"300.5x2", 300.5, 6},
                    TLeadingCase{u"-300x2", -300, 5}, TLeadingCase{u"300", 300, 0}, TLeadingCase{u".", 0, 0},
                    TLeadingCase{u"abc", 0, 1}, TLeadingCase{u"300,5", 300, 4}, TLeadingCase{u"", 0, 1},
                    TLeadingCase{u"  -", 0, 4}, TLeadingCase{u"+", 0, 2}, TLeadingCase{u"   ", 0, 4},
                    TLeadingCase{u"2e", 2, 3}, TLeadingCase{u"2e+", 2, 4}, TLeadingCase{u"2ex3", 2, 3},
                    TLeadingCase{u"2E-x", 2, 4}, TLeadingCase{u"1e3x2", 1000, 4}, TLeadingCase{u"  7 ", 7, 4},
                    TLeadingCase{u"\t7", 0, 1}, TLeadingCase{u"e5", 0, 1}, TLeadingCase{u"1e-5120", 0, 0},
                    TLeadingCase{u"-1e-400", -0.0, 0}, TLeadingCase{u"5e-324", 5e-324, 0}));

struct TBoxCase {
    std::u16string Text;
    double Length, Width, Height;
};

void PrintTo(const TBoxCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << '"';
}

class ReadBoxDimensionsCase : public testing::TestWithParam<TBoxCase> {};

TEST_P(ReadBoxDimensionsCase, ReadsThreeNumbersInTurn) {
    const TBoxCase& c = GetParam();
    const TBoxDimensions box = ReadBoxDimensions(c.Text);
    EXPECT_EQ(box.Length, c.Length);
    EXPECT_EQ(box.Width, c.Width);
    EXPECT_EQ(box.Height, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadBoxDimensionsCase,
    testing::Values(TBoxCase{u"300x200x150", 300, 200, 150}, TBoxCase{u"300х200х150", 300, 200, 150},
                    TBoxCase{u"300 x 200 x 150 мм", 300, 200, 150}, TBoxCase{u"300*200*150", 300, 200, 150},
                    TBoxCase{u"300.5x200x150.5", 300.5, 200, 150.5}, TBoxCase{u"300,5x200x150", 300, 5, 200},
                    TBoxCase{u"300", 300, 300, 300}, TBoxCase{u"300x200", 300, 200, 200},
                    TBoxCase{u"-300", -300, 300, 300}, TBoxCase{u".5", 0.5, 5, 5},
                    TBoxCase{u"Box 300x200x150", 0, 300, 200}, TBoxCase{u"-300x-200x-150", -300, 200, 150},
                    TBoxCase{u"1e3x2x3", 1000, 2, 3}, TBoxCase{u"abc", 0, 0, 0}, TBoxCase{u"", 0, 0, 0},
                    TBoxCase{u"\t300x200x150", 0, 300, 200}, TBoxCase{u"250.5x200x100", 250.5, 200, 100},
                    TBoxCase{u"2ex3x4", 2, 3, 4}));

TEST(SkipToNextNumber, StartsAtTheFirstDigitFromThePosition) {
    EXPECT_EQ(SkipToNextNumber(u"300x200", 4), u"200");
    EXPECT_EQ(SkipToNextNumber(u"300", 0), u"300");
    EXPECT_EQ(SkipToNextNumber(u"300", -7), u"300");
    EXPECT_EQ(SkipToNextNumber(u"-300", 1), u"300");
    EXPECT_EQ(SkipToNextNumber(u"abc", 1), u"c"); // no digit: the last unit
    EXPECT_EQ(SkipToNextNumber(u"abc", 4), u"");
    EXPECT_EQ(SkipToNextNumber(u"abc", 99), u"");
    EXPECT_EQ(SkipToNextNumber(u"", 1), u"");
}

TEST(ReadLeadingNumber, BeyondTheDoubleRangeOverflows) {
    for (const std::u16string& text :
         std::initializer_list<std::u16string>{u"1e309", u"-1e400", u"1e5120", u"1e99999999999999999999",
                                               std::u16string(400, u'9'), u"0.1e5121x2"}) {
        EXPECT_THROW(ReadLeadingNumber(text), TOverflowError) << Narrow(text);
    }
}

TEST(ReadBoxDimensions, OverflowStopsAtTheNumberThatOverflows) {
    EXPECT_THROW(ReadBoxDimensions(u"300x1e400x150"), TOverflowError);
    // A huge exponent on a zero mantissa is just zero.
    EXPECT_EQ(ReadBoxDimensions(u"0e99999x1x2").Length, 0);
}

TEST(ReadBoxDimensions, LongTextsAreReadThrough) {
    const std::u16string manyNumbers = [] {
        std::u16string text;
        for (int k = 0; k < 100000; ++k) {
            text += u"12.5x";
        }
        return text;
    }();
    const TBoxDimensions box = ReadBoxDimensions(manyNumbers);
    EXPECT_EQ(box.Length, 12.5);
    EXPECT_EQ(box.Height, 12.5);
    EXPECT_EQ(ReadBoxDimensions(u"0." + std::u16string(1'000'000, u'3')).Length, 1.0 / 3);
}

} // namespace
} // namespace tarnel

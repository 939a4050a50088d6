/*
 * Pins down how ReadBoxDimensions turns free text, as people type it, into three box dimensions in
 * millimetres, an optional net mass and a status. Most of the cases are table rows run through one
 * parameterised test body; rows that mean the same under both decimal separators are first
 * doubled, one copy for the point and one for the comma. The plain tests at the end loop over
 * small local tables, for results a row has no column for: the net mass, the number that
 * overflowed, and the exact double a unit conversion gives. The last one feeds in very long texts.
 * The tests share no mutable state, so their order does not matter.
 */
#include "DimensionReader.h"
#include "NumberText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tarnel {
namespace {

using testing_support::Narrow;

constexpr auto kThree = TBoxReadStatus::ThreeNumbers;
// Also the result when numbers are present but too few can be dimensions: in "1200x800x600 мин"
// the last number is ruled out by its word, which leaves two.
constexpr auto kFewer = TBoxReadStatus::FewerThanThree;
constexpr auto kOverflow = TBoxReadStatus::Overflow;
// More candidates than three and nothing to choose by: four loose numbers such as "1; 2; 3; 4", or
// two triples with no word for the inner size. The reader reports this and does not guess.
constexpr auto kMore = TBoxReadStatus::MoreThanThree;
// A number whose reading depends on the separator in force, such as "300,5" when the separator is
// the point.
constexpr auto kUnclear = TBoxReadStatus::UnclearNumber;

// Rows fill this by position, so the order of the fields is part of the tables: inserting or
// swapping one silently shifts the meaning of the rows below.
struct TBoxCase {
    std::u16string Text;
    // 0 in rows that go through EitherSeparator, which overwrites it; a row handed straight to
    // testing::Values must carry the real one.
    char16_t Separator;
    TBoxReadStatus Status;
    // Expected sizes after scaling by the unit, so "60х40х30 см" expects 600, 400, 300; without a
    // unit they are the numbers as typed. They stay 0 in rows that expect a failure, where they
    // are not compared.
    double Length = 0;
    double Width = 0;
    double Height = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TBoxCase; without it a failing row would be shown as raw bytes. Narrowing the separator to char
// is lossless, as the rows use only the ASCII point and comma.
void PrintTo(const TBoxCase& c, std::ostream* os) {
    *os << '"' << Narrow(c.Text) << "\" with '" << static_cast<char>(c.Separator) << "'";
}

// Empty on purpose: it only ties the row type to the test body, so that several tables can share
// that body. Each table needs its own instantiation name.
class ReadBoxDimensionsCase : public testing::TestWithParam<TBoxCase> {};

TEST_P(ReadBoxDimensionsCase, ReadsThreeNumbersOrNothing) {
    const TBoxCase& c = GetParam();
    const TBoxReading box = ReadBoxDimensions(c.Text, c.Separator);
    EXPECT_EQ(box.Status, c.Status);
    // For any other status the row fixes only the status; what the reader leaves in the three
    // numbers is not part of the tested contract.
    if (c.Status == kThree) {
        // Exact comparison, with no tolerance: 12,34 см has to give the very double that the
        // literal 123.4 is.
        EXPECT_EQ(box.Length, c.Length);
        EXPECT_EQ(box.Width, c.Width);
        EXPECT_EQ(box.Height, c.Height);
    }
}

// Rows that read the same under either decimal separator.
std::vector<TBoxCase> EitherSeparator(const std::vector<TBoxCase>& rows) {
    std::vector<TBoxCase> both;
    for (const char16_t separator : {u'.', u','}) {
        // Copied by value, since the rows come in const and only the copy gets a separator. The
        // result is all rows with the point, then all with the comma. Tests are numbered by
        // position, so with n rows, row k fails as number k under the point and n + k under the
        // comma.
        for (TBoxCase row : rows) {
            row.Separator = separator;
            both.push_back(row);
        }
    }
    return both;
}

// The 0 in the second column is filled in by the function call, whose name only happens to match
// the instantiation's. Some rows fix less obvious rules: a minus at the very start is a sign, but
// after a dimension sign it is not (-300x-200x-150 gives -300, 200, 150); an "e" with no digits
// after it is no exponent (2ex3x4 gives 2, 3, 4); and a decimal point is accepted even when the
// separator is the comma.
INSTANTIATE_TEST_SUITE_P(EitherSeparator, ReadBoxDimensionsCase,
                         testing::ValuesIn(EitherSeparator({
                             {u"300x200x150", 0, kThree, 300, 200, 150},
                             {u"300х200х150", 0, kThree, 300, 200, 150}, // Cyrillic х
                             {u"300 x 200 x 150 мм", 0, kThree, 300, 200, 150},
                             {u"300 х 200 х 150 мм", 0, kThree, 300, 200, 150},
                             {u"250.5x200x100", 0, kThree, 250.5, 200, 100},
                             {u"300*200*150", 0, kThree, 300, 200, 150},
                             {u"300.5x200x150.5", 0, kThree, 300.5, 200, 150.5},
                             {u"Box 300x200x150", 0, kThree, 300, 200, 150},
                             {u"\t300x200x150", 0, kThree, 300, 200, 150},
                             {u"-300x-200x-150", 0, kThree, -300, 200, 150},
                             {u"1e3x2x3", 0, kThree, 1000, 2, 3},
                             {u"2ex3x4", 0, kThree, 2, 3, 4},
                             {u"-.5x1x2", 0, kThree, -0.5, 1, 2},
                             {u"0e99999x1x2", 0, kThree, 0, 1, 2},
                             {u"Ящик 600х400х300 мм", 0, kThree, 600, 400, 300},
                             {u"L=600 W=400 H=300", 0, kThree, 600, 400, 300},
                             {u"Размер 600х400х300, масса 12 кг", 0, kThree, 600, 400, 300},
                             {u"600, 400, 300", 0, kThree, 600, 400, 300},
                             {u"1\u00A0200х400х300", 0, kThree, 1200, 400, 300},
                             {u"1\u202F200x2\u00A0000\u00A0000x300", 0, kThree, 1200, 2000000, 300},
                             // An ordinary space groups thousands in threes, as tarnel-batch reads.
                             {u"1 200x400x300", 0, kThree, 1200, 400, 300},
                             {u"Габариты: 1 200 x 800 x 600", 0, kThree, 1200, 800, 600},
                             {u"1 20x400x300", 0, kThree, 20, 400, 300},
                             {u"600 400 300", 0, kFewer}, // one number: 600400300
                             // No triple: exactly three dimensions, or nothing.
                             {u"Ящик 3: 600 x 400, высота 300", 0, kMore},
                             {u"1; 2; 3; 4", 0, kMore},
                             {u"2 шт, 600, 400, 300", 0, kThree, 600, 400, 300},
                             {u"600, 400, 300, 12 кг", 0, kThree, 600, 400, 300},
                             {u"16.12.2026: 600, 400, 300", 0, kThree, 600, 400, 300},
                             {u"2026-12-16 600; 400; 300", 0, kThree, 600, 400, 300},
                             {u"300-200-150", 0, kThree, 300, 200, 150},
                             {u"300", 0, kFewer},
                             {u"300x200", 0, kFewer},
                             {u"-300", 0, kFewer},
                             {u".5", 0, kFewer},
                             {u"abc", 0, kFewer},
                             {u"", 0, kFewer},
                             {u"x\u00A0", 0, kFewer},
                             {u"300x1e400x150", 0, kOverflow},
                             {u"1e5120x1x1", 0, kOverflow},
                             {u"1e99999999999999999999x1x1", 0, kOverflow},
                             {u"1x2x" + std::u16string(400, u'9'), 0, kOverflow},
                         })));

// These rows bypass EitherSeparator because the same text gives different results. A comma under
// the point separator is reported as unclear, even when it stands only in the mass: "600х400х300
// мм, 12,5 кг" fails as a whole although its triple is plain. Under the comma, both marks can
// appear in one text: 1,5e1x2,25x3.5 gives 15, 2.25 and 3.5.
INSTANTIATE_TEST_SUITE_P(
    SeparatorMatters, ReadBoxDimensionsCase,
    testing::Values(
        TBoxCase{u"300,5x200x150", u',', kThree, 300.5, 200, 150}, TBoxCase{u"300,5x200x150", u'.', kUnclear},
        TBoxCase{u"600,5х400х300", u',', kThree, 600.5, 400, 300}, TBoxCase{u"600,5х400х300", u'.', kUnclear},
        // Digits joined by commas are one number, never several.
        TBoxCase{u"600,400,300", u',', kFewer}, TBoxCase{u"600,400,300", u'.', kFewer},
        TBoxCase{u"1,200x800x600", u'.', kUnclear}, TBoxCase{u"Ящик 600х400х300 мм, 12,5 кг", u'.', kUnclear},
        TBoxCase{u"Ящик 600х400х300 мм, 12,5 кг", u',', kThree, 600, 400, 300},
        TBoxCase{u",5x1x2", u',', kThree, 5, 1, 2},
        TBoxCase{u"1,5e1x2,25x3.5", u',', kThree, 15, 2.25, 3.5}));

// A triple of numbers joined by dimension signs is read wherever it stands, scaled by its unit.
INSTANTIATE_TEST_SUITE_P(
    TripleAndUnit, ReadBoxDimensionsCase,
    testing::ValuesIn(EitherSeparator({
        {u"ГОСТ 9142-90, ящик 600х400х300 мм", 0, kThree, 600, 400, 300},
        {u"Ящик №2: 600х400х300 мм", 0, kThree, 600, 400, 300},
        {u"L=600 W=400 H=300", 0, kThree, 600, 400, 300}, // no triple: the first three numbers
        {u"60х40х30 см", 0, kThree, 600, 400, 300},
        {u"600 x 400 x 300 mm", 0, kThree, 600, 400, 300},
        {u"600мм x 400мм x 300мм", 0, kThree, 600, 400, 300},
        {u"60 СМ × 40 СМ × 30 СМ", 0, kThree, 600, 400, 300},
        {u"6Xx4", 0, kFewer},
        {u"6x4x3M", 0, kThree, 6000, 4000, 3000},
        {u"600мм x 40см x 300мм", 0, kThree, 600, 40, 300}, // units disagree: no triple
        {u"600мм x 400 x 300", 0, kThree, 600, 400, 300},   // a unit on the first alone: no triple
        // A word that is no length unit makes the last number no dimension.
        {u"1200x800x600 мин", 0, kFewer},
        {u"2x3x4 m²", 0, kFewer},
        {u"600x400x300 шт", 0, kFewer},
        {u"2x3x4 м2", 0, kThree, 2, 3, 4},
        {u"Вес 12 кг, 2 шт, ящик 600*400*300", 0, kThree, 600, 400, 300}, // after three loose numbers
        {u"1 2 3 м", 0, kThree, 1, 2, 3},                                 // a unit elsewhere changes nothing
        {u"ящик 0.6x0.4x0.3 м", 0, kThree, 600, 400, 300},
        {u"600x400 мм", 0, kFewer},
        {u"600x1e400x300 мм", 0, kOverflow},
        {u"1e306x1x1 м", 0, kOverflow}, // beyond the double range once in millimetres
    })));

// The unit after the last number scales all three: with см, 12,34 and 5,6 and 7,8 become 123.4, 56
// and 78.
INSTANTIATE_TEST_SUITE_P(TripleAndUnitWithTheSeparator, ReadBoxDimensionsCase,
                         testing::Values(TBoxCase{u"0,6 x 0,4 x 0,3 м", u',', kThree, 600, 400, 300},
                                         TBoxCase{u"0,6 x 0,4 x 0,3 м", u'.', kUnclear},
                                         TBoxCase{u"12,34х5,6х7,8 см", u',', kThree, 123.4, 56, 78}));

// A number glued to a letter or sign before it, or after a word that names no quantity, may be a
// label: no sign and no thousands group of it.
INSTANTIATE_TEST_SUITE_P(LabelsAndCodes, ReadBoxDimensionsCase,
                         testing::ValuesIn(EitherSeparator({
                             {u"Ящик Т-23 385х285х200 мм", 0, kThree, 385, 285, 200},
                             {u"ГОСТ 9142-90 385х285х200", 0, kThree, 385, 285, 200},
                             {u"Ящик №2 385х285х200", 0, kThree, 385, 285, 200},
                             {u"Ящик № 2 385х285х200", 0, kThree, 385, 285, 200},
                             {u"Поз. 3 385х285х200 мм", 0, kThree, 385, 285, 200},
                             {u"Поз.3 385х285х200 мм", 0, kThree, 385, 285, 200},
                             {u"Ящик П-32 600x400x300", 0, kThree, 600, 400, 300},
                             {u"Ящик 2 600х400х300", 0, kThree, 600, 400, 300},
                             {u"Т-23, 385, 285, 200", 0, kMore}, // a code is a number still: not guessed
                             // After a word for a quantity, a value: its thousands grouped.
                             {u"Габариты 1 200 x 800 x 600", 0, kThree, 1200, 800, 600},
                             {u"Длина 1 200, ширина 800, высота 600", 0, kThree, 1200, 800, 600},
                             {u"600 x 1 200 x 300", 0, kThree, 600, 1200, 300},
                             {u"600x1 200x300", 0, kThree, 600, 1200, 300},
                             {u"-23 385x1x2", 0, kThree, -23385, 1, 2},
                         })));

// Of several triples, the inner size.
INSTANTIATE_TEST_SUITE_P(SeveralTriples, ReadBoxDimensionsCase,
                         testing::ValuesIn(EitherSeparator({
                             {u"Наружные 391х291х207, внутренние 385х285х200", 0, kThree, 385, 285, 200},
                             {u"Внутр. 385х285х200; наружн. 391х291х207", 0, kThree, 385, 285, 200},
                             {u"inner 385x285x200, outer 391x291x207", 0, kThree, 385, 285, 200},
                             {u"391х291х207, 385х285х200", 0, kMore},
                             {u"внутренние 1x2x3, внутренние 4x5x6", 0, kMore},
                             {u"1x2x3x4", 0, kThree, 1, 2, 3}, // one chain, not two triples
                             {u"1x2x3x4, внутр. 5x6x7", 0, kThree, 5, 6, 7},
                             // A number the box does not need may be anything.
                             {u"Заказ 1.2.3: 600х400х300", 0, kThree, 600, 400, 300},
                             {u"1.2.3x4x5", 0, kUnclear},
                         })));

TEST(ReadBoxDimensions, AScaledValueIsTheValueTypedInMillimetres) {
    // None of these is exact in binary: scaled as text, each is the double that typing the
    // millimetres gives, not the product of two roundings.
    const struct {
        // Only the first number is compared; the other two are there to complete the triple.
        const char16_t* Text;
        // The expected length as text, not as a double, so that it goes through the same parser
        // and rounding as typed input.
        const char16_t* Millimetres;
    } cases[] = {
        {u"0,1x0,2x0,3 м", u"100"},    {u"0,7x0,6x0,3 м", u"700"},
        {u"1,1x2,2x3,3 см", u"11"},    {u"0,123456789x1x1 м", u"123,456789"},
        {u"0,000001x1x1 м", u"0,001"}, {u"33,3x1x1 см", u"333"},
    };
    for (const auto& c : cases) {
        const TBoxReading box = ReadBoxDimensions(c.Text, u',');
        // Fatal, unlike the checks in the parameterised body: the length means nothing unless
        // three numbers were read, and the rows after a failing one are skipped.
        ASSERT_EQ(box.Status, kThree) << Narrow(c.Text);
        EXPECT_EQ(box.Length, ParseLocaleNumber(c.Millimetres, u',').Value) << Narrow(c.Text);
    }
}

TEST(ReadBoxDimensions, ANumberInKilogramsIsTheNetMass) {
    const struct {
        const char16_t* Text;
        // Empty where the box is read but no net mass can be told: a missing, gross or ambiguous
        // mass is not an error, and the status stays kThree.
        std::optional<double> Mass;
    } cases[] = {
        {u"Ящик 600х400х300 мм, 12 кг", 12},
        {u"Размер 600х400х300, масса 12,5 КГ", 12.5},
        {u"12kg 600x400x300", 12},
        {u"600x400x300, 1 200 кг, 5 кг", 1200}, // the first
        // The net mass, never the gross.
        {u"брутто 9 кг, нетто 8,5 кг, 600х400х300", 8.5},
        {u"600х400х300 мм, масса брутто 9,2 кг", std::nullopt},
        {u"600x400x300, 9 кг брутто, 8,5 кг нетто", 8.5},
        {u"600x400x300, 9 кг (брутто), 8,5 кг (нетто)", 8.5},
        {u"600x400x300, gross 9 kg, net 8,5 kg", 8.5},
        {u"Вес нетто: 8,5 кг; 600x400x300", 8.5},
        {u"600x400x300, 12 кг, брутто 13 кг", 12},
        {u"600x400x300, масса 9 кг брутто 8,5 кг нетто", std::nullopt}, // 8,5: after both words
        {u"600x400x300 мм, 12 кгс", std::nullopt},
        {u"600x400x300", std::nullopt},
    };
    for (const auto& c : cases) {
        const TBoxReading box = ReadBoxDimensions(c.Text, u',');
        ASSERT_EQ(box.Status, kThree) << Narrow(c.Text);
        // The mass must not take a dimension's place, even when it comes first: "12kg 600x400x300"
        // still has the length 600, not 12.
        EXPECT_EQ(box.Length, 600) << Narrow(c.Text);
        // An empty optional equals no number, so a row expecting none fails if any mass is
        // reported.
        EXPECT_EQ(box.NetMass, c.Mass) << Narrow(c.Text);
    }
    // A mass beyond the double range fails the whole reading, although the three dimensions are
    // fine.
    EXPECT_EQ(ReadBoxDimensions(u"600x400x300, 1e400 кг", u',').Status, kOverflow);
}

// A number beyond the double range is named, so that the message can say which one it was.
TEST(ReadBoxDimensions, AnOverflowNamesItsNumber) {
    const struct {
        std::u16string Text;
        // Loose numbers are named by position too: in "600; 400; 1e400" the third is the height.
        TBoxField Unread;
    } cases[]{
        {u"1e5120x1x1", TBoxField::Length},
        {u"300x1e400x150", TBoxField::Width},
        {u"1x2x" + std::u16string(400, u'9'), TBoxField::Height},
        {u"1e306x1x1 м", TBoxField::Length}, // beyond the range once in millimetres
        {u"600; 400; 1e400", TBoxField::Height},
        {u"600x400x300, 1e400 кг", TBoxField::NetMass},
    };
    for (const auto& c : cases) {
        const TBoxReading box = ReadBoxDimensions(c.Text, u',');
        EXPECT_EQ(box.Status, kOverflow) << Narrow(c.Text);
        EXPECT_EQ(box.Unread, c.Unread) << Narrow(c.Text);
    }
}

TEST(ReadBoxDimensions, LongTextsAreReadThrough) {
    std::u16string manyNumbers;
    // One chain of 100,000 numbers, half a million characters, ending in a dimension sign with
    // nothing after it. As with 1x2x3x4, the first three are the box and the rest are passed over.
    for (int k = 0; k < 100000; ++k) {
        manyNumbers += u"12.5x";
    }
    const TBoxReading many = ReadBoxDimensions(manyNumbers, u',');
    EXPECT_EQ(many.Status, kThree);
    EXPECT_EQ(many.Height, 12.5);
    // A million threes differ from one third by far less than half the spacing of doubles there,
    // so correct rounding must give exactly the double 1.0 / 3.
    const TBoxReading third = ReadBoxDimensions(u"0." + std::u16string(1'000'000, u'3') + u"x1x2", u'.');
    EXPECT_EQ(third.Status, kThree);
    EXPECT_EQ(third.Length, 1.0 / 3);
    // Too small is not an error as too large is: 3e-5120 lies below the smallest double and reads
    // as 0, while 1e5120 is an overflow.
    EXPECT_EQ(ReadBoxDimensions(u"1x2x3e-5120", u'.').Height, 0);
}

} // namespace
} // namespace tarnel

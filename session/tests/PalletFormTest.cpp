/*
 * Checks the pallet group through TCalculatorSession: its entries are set as text, and Calculate
 * turns them into a stack count, an estimate or an error. Box supplies the 400 × 300 box that most
 * tests start from, with the default stack count of 8, so an 8 that survives shows that the pallet
 * did not set the count. Two parameterised suites cover the ways a pallet can fail: a count that
 * cannot be used, where the calculation goes on with 8, and an entry that cannot be read, where it
 * stops.
 */
#include "CalculatorSession.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnel::session {
namespace {

TCalculatorSession Box(std::u16string height = u"250") {
    TCalculatorSession session(u',');
    session.SetEntry(TEntry::Length, u"400");
    session.SetEntry(TEntry::Width, u"300");
    session.SetEntry(TEntry::Height, std::move(height));
    return session;
}

// The room is the load height less the pallet, 1800 - 144 = 1656. The box's outer height adds four
// thicknesses of 4 mm board, 250 + 16 = 266, and 1656 / 266 rounds down to 6 layers. Two pallets
// make the count 12, while BoxesPerPallet speaks of one pallet: 36 boxes in 6 layers.
TEST(PalletForm, WorksTheStackCountOutAndSaysSo) {
    TCalculatorSession session = Box();
    session.SetStackFromPallet(true);
    session.SetPalletEntry(TPalletEntry::PalletsStacked, u"2");
    const TCalculateOutcome outcome = session.Calculate();
    ASSERT_FALSE(outcome.PalletError);
    // 1656 mm of room over 266 mm boxes: 6 layers, on each of 2 pallets.
    EXPECT_EQ(session.Form().StackCount.Count(), 12);
    EXPECT_EQ(session.Form().StackCount.Text(), u"12");
    EXPECT_TRUE(session.Status().starts_with(u"Число ящиков в штабеле по поддону: 12 (6 слоёв × 2 поддона)"));
    const TBoxEstimate* estimate = session.Estimate();
    ASSERT_TRUE(estimate && estimate->Pallet);
    EXPECT_EQ(estimate->Pallet->BoxesPerPallet, 36);
    EXPECT_EQ(session.Described()->Input.StackCount, 12);
    // Calculate itself wrote 12 over the 8 in the form, and that change must not count as an edit
    // made after the calculation.
    EXPECT_FALSE(session.OutOfDate());
}

// The journal keeps the count's notice beside the result's, as the status line says it.
TEST(PalletForm, TheJournalKeepsTheStackCountsNotice) {
    std::vector<std::u16string> kept;
    TCalculatorSession session(u',', [&kept](const TBoxInput&, const TBoardResult&, std::u16string_view,
                                             std::u16string_view notices) {
        kept.emplace_back(notices);
        return TKeepOutcome{};
    });
    session.SetEntry(TEntry::Length, u"400");
    session.SetEntry(TEntry::Width, u"300");
    session.SetEntry(TEntry::Height, u"250");
    session.Calculate();
    session.SetStackFromPallet(true);
    // The pallet changes the count from 8 to 6, so the inputs differ from the first calculation
    // and a second entry is kept.
    session.Calculate();
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0], u"");
    EXPECT_TRUE(kept[1].starts_with(u"Число ящиков в штабеле по поддону: 6 (6 слоёв × 1 поддон)"))
        << kept[1].size();
    EXPECT_TRUE(session.Status().starts_with(kept[1]));
}

// Typing or stepping the count switches the pallet off at once, before a calculation, so that the
// next one does not overwrite the number the user has just given.
TEST(PalletForm, AStackCountTypedTakesOverFromThePallet) {
    TCalculatorSession session = Box();
    session.SetStackFromPallet(true);
    session.Calculate();
    EXPECT_EQ(session.Form().StackCount.Count(), 6);
    session.SetStackCountText(u"9");
    EXPECT_FALSE(session.Form().Pallet.StackFromPallet);
    session.Calculate();
    EXPECT_EQ(session.Described()->Input.StackCount, 9);
    EXPECT_FALSE(session.Estimate()->Pallet);
    session.SetStackFromPallet(true);
    session.StepStackCount(1);
    EXPECT_FALSE(session.Form().Pallet.StackFromPallet);
}

TEST(PalletForm, WithoutAPalletTheCountStandsAndOnlyTheEstimateIsAdded) {
    TCalculatorSession session = Box();
    // A load of 900 mm would allow fewer layers, but with StackFromPallet off it has no effect on
    // the count.
    session.SetPalletEntry(TPalletEntry::LoadHeight, u"900");
    session.Calculate();
    EXPECT_EQ(session.Described()->Input.StackCount, 8);
    EXPECT_EQ(session.Status(), u"");
    const TBoxEstimate* estimate = session.Estimate();
    ASSERT_TRUE(estimate);
    EXPECT_FALSE(estimate->Pallet);
    EXPECT_EQ(estimate->BoardThickness, 4);
    EXPECT_EQ(estimate->Grades.size(), 7u);
    // Typed, the thickness is the one used; five-layer board's own is 7 mm.
    session.SetPalletEntry(TPalletEntry::BoardThickness, u"3,5");
    session.Calculate();
    // Length and width grow by two thicknesses and height by four: 400 + 7, 300 + 7 and 250 + 14.
    EXPECT_EQ(session.Estimate()->Outer, (TOuterSize{407, 307, 264}));
    session.SetPalletEntry(TPalletEntry::BoardThickness, u"");
    session.SetBoardType(TBoardType::FiveLayer);
    session.Calculate();
    EXPECT_EQ(session.Estimate()->BoardThickness, 7);
}

struct TNotTakenCase {
    const char* Name;
    std::u16string Height, Load, Stacked;
    std::u16string Status;
};
// GoogleTest finds this overload through the type's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const TNotTakenCase& c, std::ostream* os) {
    *os << c.Name;
}
class PalletCountNotTaken : public testing::TestWithParam<TNotTakenCase> {};

TEST_P(PalletCountNotTaken, LeavesTheCountAndSaysWhy) {
    const TNotTakenCase& c = GetParam();
    TCalculatorSession session = Box(c.Height);
    session.SetStackFromPallet(true);
    session.SetPalletEntry(TPalletEntry::LoadHeight, c.Load);
    session.SetPalletEntry(TPalletEntry::PalletsStacked, c.Stacked);
    session.Calculate();
    // A count that cannot be used is no error: the calculation is completed with the 8 already in
    // the form.
    EXPECT_EQ(session.Described()->Input.StackCount, 8);
    EXPECT_TRUE(session.Status().starts_with(c.Status)) << testing::PrintToString(session.Status());
}

// The first box is 1700 + 16 = 1716 mm high outside, more than the 1656 mm of room, so not even
// one layer fits. The second is 30 + 16 = 46 mm high, and its 36 × 3 = 108 boxes exceed the limit
// of 100.
INSTANTIATE_TEST_SUITE_P(
    Heights, PalletCountNotTaken,
    testing::Values(TNotTakenCase{"TallerThanTheLoad", u"1700", u"1800", u"1",
                                  u"Ящик наружной высотой 1716 мм не помещается в высоту пакета"},
                    // 1656 / 46 = 36 layers exactly, on three pallets.
                    TNotTakenCase{"MoreThanTheFormTakes", u"30", u"1800", u"3",
                                  u"Число ящиков по поддону 108 (36 слоёв × 3 поддона) больше 100"}));

struct TPalletErrorCase {
    const char* Name;
    TPalletEntry Entry;
    std::u16string Text;
    std::string Message;
};
void PrintTo(const TPalletErrorCase& c, std::ostream* os) {
    *os << c.Name;
}
class PalletEntryNotTaken : public testing::TestWithParam<TPalletErrorCase> {};

TEST_P(PalletEntryNotTaken, StopsBeforeAnythingChanges) {
    const TPalletErrorCase& c = GetParam();
    TCalculatorSession session = Box();
    // Without this only the board's thickness is read, and the errors in the other entries would
    // go unnoticed.
    session.SetStackFromPallet(true);
    session.SetPalletEntry(c.Entry, c.Text);
    const TCalculateOutcome outcome = session.Calculate();
    ASSERT_TRUE(outcome.PalletError);
    EXPECT_EQ(outcome.PalletError->Entry, c.Entry);
    EXPECT_EQ(outcome.PalletError->Message, c.Message);
    EXPECT_FALSE(outcome.PalletError->Line.empty());
    EXPECT_FALSE(session.Calculated());
    // The entries are checked before the count is worked out, so a refused pallet leaves the
    // form's count alone.
    EXPECT_EQ(session.Form().StackCount.Count(), 8);
}

// Text that is no number and a number out of range have different messages. A length of 0 is
// refused, though a thickness of 0 would be taken, and an empty load height is an error, though an
// empty thickness stands for the board's own. The number of pallets must be whole and at least 1,
// so 0 and 1,5 share one message.
INSTANTIATE_TEST_SUITE_P(Entries, PalletEntryNotTaken,
                         testing::Values(TPalletErrorCase{"Thickness", TPalletEntry::BoardThickness, u"4 мм",
                                                          "'4 мм' is not a valid floating point value."},
                                         TPalletErrorCase{"NegativeThickness", TPalletEntry::BoardThickness,
                                                          u"-1", "'-1' is not a valid size."},
                                         TPalletErrorCase{"ZeroLength", TPalletEntry::PalletLength, u"0",
                                                          "'0' is not a valid size."},
                                         TPalletErrorCase{"LoadHeight", TPalletEntry::LoadHeight, u"",
                                                          "'' is not a valid floating point value."},
                                         TPalletErrorCase{"NoPallets", TPalletEntry::PalletsStacked, u"0",
                                                          "'0' is not a valid integer value."},
                                         TPalletErrorCase{"HalfAPallet", TPalletEntry::PalletsStacked, u"1,5",
                                                          "'1,5' is not a valid integer value."}));

TEST(PalletForm, AListedPalletFillsItsSizeAndAnotherSizeIsOther) {
    TCalculatorSession session(u',');
    session.SetPalletChoice(3);
    EXPECT_EQ(session.Form().Pallet.Entry(TPalletEntry::PalletLength), u"1800");
    EXPECT_EQ(session.Form().Pallet.Entry(TPalletEntry::PalletWidth), u"1200");
    // A width of 1100 no longer matches the chosen pallet, so the choice moves to the item for
    // other sizes. Choosing a listed pallet again overwrites the typed width.
    session.SetPalletEntry(TPalletEntry::PalletWidth, u"1100");
    EXPECT_EQ(session.Form().Pallet.Choice, OtherPalletChoice);
    session.SetPalletChoice(0);
    EXPECT_EQ(session.Form().Pallet.Entry(TPalletEntry::PalletWidth), u"800");
    // Height is not part of what identifies a listed pallet, so editing it keeps the choice.
    session.SetPalletEntry(TPalletEntry::PalletHeight, u"150");
    EXPECT_EQ(session.Form().Pallet.Choice, 0u);
}

TEST(PalletForm, AnEditOfTheGroupPutsTheResultsOutOfDate) {
    TCalculatorSession session = Box();
    session.Calculate();
    // The thickness matters even with the pallet switched off, because it is read for each
    // calculation. Emptying the entry restores the calculated form.
    session.SetPalletEntry(TPalletEntry::BoardThickness, u"5");
    EXPECT_TRUE(session.OutOfDate());
    session.SetPalletEntry(TPalletEntry::BoardThickness, u"");
    EXPECT_FALSE(session.OutOfDate());
}

} // namespace
} // namespace tarnel::session

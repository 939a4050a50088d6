/*
 * Drives TCalculatorSession the way the form would: it sets texts, calculates, and checks the
 * results, the status line and the out-of-date mark. Typed supplies a filled session for the
 * calculation tests, while the journal tests pass in callbacks that record what they are given.
 * Table-driven tests build a fresh session for each row, so no state leaks from one row to the
 * next. In the other tests the order of calls matters, because a later check relies on what
 * earlier edits and calculations left behind.
 */
#include "CalculatorSession.h"

#include "CalculateBoard.h"
#include "FormTexts.h"
#include "NumberText.h"
#include "Utf16Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnel::session {
namespace {

using TResults = std::array<std::u16string, 6>;

// A session with Длина, Ширина, Высота and Масса typed.
TCalculatorSession Typed(std::u16string length, std::u16string width, std::u16string height,
                         std::u16string mass = u"3", char16_t separator = u',') {
    // The stack count, storage term and board type stay at their defaults, so a test that names
    // only the entries calculates with 8 boxes of three-layer board.
    TCalculatorSession session(separator);
    session.SetEntry(TEntry::Length, std::move(length));
    session.SetEntry(TEntry::Width, std::move(width));
    session.SetEntry(TEntry::Height, std::move(height));
    session.SetEntry(TEntry::NetMass, std::move(mass));
    return session;
}

// OutOfDate is false here although nothing has been calculated, so it cannot stand in for
// Calculated: a caller that wants to know whether there are results must ask for both.
TEST(CalculatorSession, StartsWithTheFormsDefaults) {
    const TCalculatorSession session(u',');
    const TFormState& form = session.Form();
    EXPECT_EQ(form.Entries, (std::array<std::u16string, 4>{u"", u"", u"", u"3"}));
    EXPECT_EQ(form.StorageTerm, TStorageTerm::NotSpecified);
    EXPECT_EQ(form.StackCount.Count(), 8);
    EXPECT_EQ(form.StackCount.Text(), u"8");
    EXPECT_EQ(form.BoardType, TBoardType::ThreeLayer);
    EXPECT_EQ(session.ResultTexts(), (TResults{u"0", u"0", u"0", u"0", u"0", u"-"}));
    EXPECT_FALSE(session.Calculated());
    EXPECT_FALSE(session.OutOfDate());
    EXPECT_EQ(session.Status(), u"");
    EXPECT_FALSE(session.Described());
}

TEST(CalculatorSession, CalculatesTheWorkedExampleInTheUsersSeparator) {
    TCalculatorSession session = Typed(u"400", u"300", u"250");
    const TCalculateOutcome outcome = session.Calculate();
    EXPECT_FALSE(outcome.EntryError);
    EXPECT_EQ(outcome.Fault, "");
    EXPECT_EQ(session.ResultTexts(), (TResults{u"381,1185", u"31,251717", u"2,2", u"0,7", u"4", u"Т-21"}));
    // No second Calculate follows: the separator changes only how a result is written, so 381,1185
    // reads 381.1185 from the same calculation.
    session.SetDecimalSeparator(u'.');
    EXPECT_EQ(session.ResultTexts()[0], u"381.1185");
    ASSERT_TRUE(session.Described());
    EXPECT_EQ(session.Described()->Input.Height, 250);
    EXPECT_FALSE(session.Described()->InputsChangedSince);
}

// An entry is rewritten only if it reads as a number in the old mark. Blanks around it and the
// case of the exponent letter survive, as in " 285,25 " and "1,5E2", so only the mark itself is
// replaced. A lone "." is rewritten as well, and "1e3" has no mark to replace.
TEST(CalculatorSession, ChangingTheSeparatorRewritesTheNumbersTyped) {
    struct {
        char16_t From;
        std::array<std::u16string, 4> Typed;
        std::array<std::u16string, 4> Rewritten;
    } const cases[] = {
        {u',', {u"385,5", u" 285,25 ", u"1,5E2", u"8,5"}, {u"385.5", u" 285.25 ", u"1.5E2", u"8.5"}},
        {u'.', {u"385.5", u"-0.5", u".", u"1e3"}, {u"385,5", u"-0,5", u",", u"1e3"}},
        // Not numbers in the old mark: left as typed, whatever they would read as in the new.
        {u',', {u"30O", u"1.5", u"", u"1,5,5"}, {u"30O", u"1.5", u"", u"1,5,5"}},
        {u'.', {u"1,5", u"1 000", u"12.5 кг", u"3"}, {u"1,5", u"1 000", u"12.5 кг", u"3"}},
    };
    for (const auto& c : cases) {
        TCalculatorSession session = Typed(c.Typed[0], c.Typed[1], c.Typed[2], c.Typed[3], c.From);
        // Each row switches to the opposite mark, so both directions are covered by the same loop.
        session.ChangeDecimalSeparator(c.From == u',' ? u'.' : u',');
        EXPECT_EQ(session.Form().Entries, c.Rewritten) << ToUtf8(c.Typed[0]);
    }
    // Results current stay current; a text calculated in the old mark and typed in the new is the
    // calculation's again.
    TCalculatorSession session = Typed(u"400,5", u"300", u"250", u"8,5");
    session.Calculate();
    const std::u16string calculated = session.Status();
    session.ChangeDecimalSeparator(u'.');
    EXPECT_FALSE(session.OutOfDate());
    // With its trailing letter this is not a number, so the next change leaves it alone while the
    // length goes from 400.5 back to 400,5.
    session.SetEntry(TEntry::NetMass, u"8.5x");
    session.ChangeDecimalSeparator(u',');
    EXPECT_TRUE(session.OutOfDate());
    // Under a comma the calculation's mass reads 8,5, so 8.5 still counts as a different text.
    session.SetEntry(TEntry::NetMass, u"8.5");
    EXPECT_TRUE(session.OutOfDate());
    // The typed 8.5 is no number under a comma and stays as it is, while the length becomes 400.5.
    // In the new mark the calculation's mass reads 8.5 too, so the form matches again and the
    // calculation's own status line must come back.
    session.ChangeDecimalSeparator(u'.');
    EXPECT_FALSE(session.OutOfDate());
    EXPECT_EQ(session.Status(), calculated);
}

// Entries are in the order length, width, height, net mass. Message quotes the text as typed, and
// Line is the Russian sentence that says which entry to correct and gives an example.
struct TEntryErrorCase {
    std::array<std::u16string, 4> Entries;
    TEntry Entry;
    std::string Message;
    std::u16string Line;
};

// In the first row three entries are empty and the length is the one reported, so the first
// unreadable entry wins. The last row reads as a number but exceeds the range of a double, and so
// has an overflow message instead of the one that quotes the text.
TEST(CalculatorSession, AnEntryThatIsNoNumberStopsBeforeAnythingChanges) {
    const TEntryErrorCase cases[] = {
        {{u"", u"", u"", u"3"},
         TEntry::Length,
         "'' is not a valid floating point value.",
         u"Длина: введите число миллиметров, например 600 или 600,5."},
        {{u"400", u"3.5", u"250", u"3"},
         TEntry::Width,
         "'3.5' is not a valid floating point value.",
         u"Ширина: введите число миллиметров, например 400 или 400,5."},
        {{u"400", u"300", u"600 мм", u"3"},
         TEntry::Height,
         "'600 мм' is not a valid floating point value.",
         u"Высота: введите число миллиметров, например 300 или 300,5."},
        {{u"400", u"300", u"250", u"1e400"},
         TEntry::NetMass,
         "Floating point overflow.",
         u"Масса нетто: число слишком велико; введите число килограммов, например 12 или 12,5."},
    };
    for (const TEntryErrorCase& c : cases) {
        // A successful calculation comes first, so that there are real results which a refused one
        // could wrongly overwrite.
        TCalculatorSession session = Typed(u"1", u"1", u"1");
        ASSERT_FALSE(session.Calculate().EntryError);
        const TResults before = session.ResultTexts();
        for (std::size_t k = 0; k < 4; ++k) {
            // The cast relies on TEntry numbering the four entries from 0 in the order the table
            // uses.
            session.SetEntry(static_cast<TEntry>(k), c.Entries[k]);
        }
        const TCalculateOutcome outcome = session.Calculate();
        ASSERT_TRUE(outcome.EntryError) << c.Message;
        EXPECT_EQ(outcome.EntryError->Entry, c.Entry) << c.Message;
        EXPECT_EQ(outcome.EntryError->Message, c.Message);
        EXPECT_EQ(outcome.EntryError->Line, c.Line);
        EXPECT_EQ(session.ResultTexts(), before) << c.Message;
        // The old results stay on show while the entries no longer match them, so they must be
        // marked out of date.
        EXPECT_TRUE(session.OutOfDate()) << c.Message;
    }
}

// A fault part of the way through keeps the results already worked out. The first two are the same
// as for a 400 × 300 box, so they do not depend on length or width, and the four after them become
// dashes. The two rows reach different faults: a nonzero length over a zero width, and zero over
// zero.
TEST(CalculatorSession, AFaultShowsTheResultsProducedAndDashes) {
    struct {
        std::u16string Length;
        std::u16string Width;
        std::string Fault;
    } const cases[] = {
        {u"400", u"0", "Floating point division by zero."},
        {u"0", u"0", "Invalid floating point operation."},
    };
    for (const auto& c : cases) {
        TCalculatorSession session = Typed(c.Length, c.Width, u"250");
        EXPECT_EQ(session.Calculate().Fault, c.Fault);
        EXPECT_EQ(session.ResultTexts(), (TResults{u"381,1185", u"31,251717", u"-", u"-", u"-", u"-"}));
        // A faulted calculation still counts as calculated, but there is no complete result to
        // describe, so callers must check Described before reading from it.
        EXPECT_FALSE(session.Described()) << c.Fault;
        EXPECT_TRUE(session.Calculated());
    }
}

// The most specific cause has to be named. Zero length and zero width also add up to zero, yet the
// line speaks of both being zero; the line about the sum is for cases such as -400 and 400. The
// two rows with huge values have no zero in them and fail by leaving the range of a double: 1e300
// over 1e-300 would be 1e600.
TEST(CalculatorSession, AFaultIsExplainedByTheInputsThatCauseIt) {
    struct {
        std::array<std::u16string, 4> Entries;
        std::u16string Line;
    } const cases[] = {
        {{u"0", u"0", u"250", u"3"}, u"Длина и ширина равны нулю: коэффициент формы не определён."},
        {{u"400", u"0", u"250", u"3"}, u"Ширина равна нулю: коэффициент формы не определён."},
        {{u"-400", u"400", u"250", u"3"},
         u"Сумма длины и ширины равна нулю: коэффициент формы не определён."},
        {{u"400", u"300", u"0", u"3"}, u"Высота равна нулю: коэффициент формы не определён."},
        {{u"400", u"300", u"250", u"1e308"},
         u"Усилие сжатия выходит за пределы чисел: проверьте массу нетто и число ящиков."},
        {{u"1e300", u"1e-300", u"1e-300", u"3"},
         u"Коэффициент формы выходит за пределы чисел: проверьте соотношение длины, ширины и высоты."},
        {{u"400", u"300", u"250", u"3"}, u""},
    };
    for (const auto& c : cases) {
        TCalculatorSession session = Typed(c.Entries[0], c.Entries[1], c.Entries[2], c.Entries[3]);
        const TCalculateOutcome outcome = session.Calculate();
        EXPECT_EQ(outcome.FaultLine, c.Line) << outcome.Fault;
        // Fault and FaultLine are filled together or not at all, which the last row checks with
        // inputs that calculate normally.
        EXPECT_EQ(outcome.Fault.empty(), c.Line.empty()) << outcome.Fault;
    }
}

// Being out of date is a comparison with the calculated form, not a flag set by the first edit.
// Undoing an edit therefore makes the results current again and restores the status line that the
// calculation left.
TEST(CalculatorSession, OutOfDateMeansTheFormDiffersFromTheLastCalculation) {
    struct {
        const char* Name;
        std::function<void(TCalculatorSession&)> Edit;
        std::function<void(TCalculatorSession&)> Back; // null: the edit stays
    } const cases[] = {
        {"an entry", [](TCalculatorSession& s) { s.SetEntry(TEntry::Length, u"6000"); },
         [](TCalculatorSession& s) {
             s.SetEntry(TEntry::Length, u"600");
         }},
        {"the storage term", [](TCalculatorSession& s) { s.SetStorageTerm(TStorageTerm::UpTo30Days); },
         [](TCalculatorSession& s) {
             s.SetStorageTerm(TStorageTerm::NotSpecified);
         }},
        {"the board type", [](TCalculatorSession& s) { s.SetBoardType(TBoardType::FiveLayer); },
         [](TCalculatorSession& s) {
             s.SetBoardType(TBoardType::ThreeLayer);
         }},
        {"a step", [](TCalculatorSession& s) { s.StepStackCount(1); },
         [](TCalculatorSession& s) {
             s.StepStackCount(-1);
         }},
        {"a stack count typed", [](TCalculatorSession& s) { s.SetStackCountText(u"150"); },
         [](TCalculatorSession& s) {
             s.SetStackCountText(u"8");
         }},
        {"a stack count put back when the entry is left",
         [](TCalculatorSession& s) {
             s.SetStackCountText(u"abc");
             // The rejected text takes part in the comparison of TStackCount, so the form still
             // differs although both the count and the text are 8 again.
             s.FinishStackCountEdit(); // shows 8 again, but the next calculation will say so
         },
         nullptr},
    };
    for (const auto& c : cases) {
        // A mass of 60 makes the calculation leave a notice. With an empty status line, the later
        // check that it is restored would prove little.
        TCalculatorSession session = Typed(u"600", u"400", u"300", u"60");
        session.Calculate();
        const std::u16string calculatedStatus = session.Status(); // the tables' notices
        ASSERT_FALSE(calculatedStatus.empty());
        // Leaving an entry without editing it changes nothing.
        session.FinishStackCountEdit();
        session.SetEntry(TEntry::Length, u"600");
        EXPECT_FALSE(session.OutOfDate()) << c.Name;

        c.Edit(session);
        EXPECT_TRUE(session.OutOfDate()) << c.Name;
        EXPECT_EQ(session.Status(), texts::InputsChanged) << c.Name;
        EXPECT_TRUE(session.Described()->InputsChangedSince) << c.Name;
        // A null function converts to false, which skips the undo for the row whose edit cannot be
        // taken back by typing.
        if (c.Back) {
            c.Back(session);
            EXPECT_FALSE(session.OutOfDate()) << c.Name;
            EXPECT_EQ(session.Status(), calculatedStatus) << c.Name;
        }
    }
}

// Two wordings are told apart by whether the text reads as a whole number. 150 and -1 do and are
// outside the range, so the message gives the range; 150,5 is out of range as well, but is asked
// to be whole first. A word such as "восемь" is no number at all and gets the range wording.
TEST(CalculatorSession, TheStackCountTakesWholeNumbersFrom0To100) {
    struct {
        std::u16string Typed;
        int Used;
        std::u16string Status; // after calculating
    } const cases[] = {
        {u"12", 12, u""},
        {u" 9 ", 9, u""},
        {u"0", 0, u"Число ящиков в штабеле меньше 1: усилие не имеет смысла."},
        {u"150", 8, u"Число ящиков «150» не принято: допустимо от 0 до 100, использовано 8."},
        {u"-1", 8, u"Число ящиков «-1» не принято: допустимо от 0 до 100, использовано 8."},
        {u"восемь", 8, u"Число ящиков «восемь» не принято: допустимо от 0 до 100, использовано 8."},
        // A number, but no whole one, in either decimal mark: a whole number is what it needs.
        {u"12,5", 8, u"Число ящиков «12,5» не принято: введите целое число от 0 до 100, использовано 8."},
        {u"12.5", 8, u"Число ящиков «12.5» не принято: введите целое число от 0 до 100, использовано 8."},
        {u"150,5", 8, u"Число ящиков «150,5» не принято: введите целое число от 0 до 100, использовано 8."},
        {u"1e1", 8, u"Число ящиков «1e1» не принято: введите целое число от 0 до 100, использовано 8."},
    };
    for (const auto& c : cases) {
        TCalculatorSession session = Typed(u"400", u"300", u"250");
        session.SetStackCountText(c.Typed);
        // Calculate takes up the typed text itself, so no FinishStackCountEdit is needed before
        // it.
        session.Calculate();
        ASSERT_TRUE(session.Described());
        EXPECT_EQ(session.Described()->Input.StackCount, c.Used);
        // The entry shows the count in use, plainly written: " 9 " becomes "9", and a refused 150
        // becomes "8".
        EXPECT_EQ(session.Form().StackCount.Text(), ToUtf16(std::to_string(c.Used)));
        EXPECT_EQ(session.Status(), c.Status);
        // Said once: the next calculation took what the entry shows.
        session.Calculate();
        // A count of 0 was accepted, and its notice belongs to the result, so it is repeated. A
        // refusal belongs to one calculation only and is gone after the second.
        EXPECT_EQ(session.Status(), c.Used == 0 ? c.Status : u"");
    }
}

// The view ties the status line to the stack count's entry while it speaks of a count not taken.
TEST(CalculatorSession, ARefusedStackCountIsToldUntilTheFormChangesOrIsCalculatedAgain) {
    TCalculatorSession session = Typed(u"400", u"300", u"250");
    session.SetStackCountText(u"150");
    // Typing 150 refuses nothing yet; the refusal is told only once a calculation has had to use
    // another count.
    EXPECT_FALSE(session.StackCountRefused());
    session.Calculate();
    EXPECT_TRUE(session.StackCountRefused());
    // The edit replaces the status line with the notice about changed inputs, so the refusal must
    // not be reported while that line is showing.
    session.SetEntry(TEntry::Length, u"401");
    EXPECT_FALSE(session.StackCountRefused());
    session.SetEntry(TEntry::Length, u"400"); // back as calculated: the status line speaks of it again
    EXPECT_TRUE(session.StackCountRefused());
    // The entry holds 8 since the first calculation, so this one takes it without refusing
    // anything.
    session.Calculate();
    EXPECT_FALSE(session.StackCountRefused());
}

// Steps and direct settings share one clamp: a step from 100 stays at 100, one down from 0 stays
// at 0, and 250 is cut to 100 rather than refused as typed text would be.
TEST(CalculatorSession, StepsStopAtTheEndsOfTheRange) {
    TCalculatorSession session(u',');
    session.SetStackCount(100);
    session.StepStackCount(1);
    EXPECT_EQ(session.Form().StackCount.Count(), 100);
    session.SetStackCount(0);
    session.StepStackCount(-1);
    EXPECT_EQ(session.Form().StackCount.Text(), u"0");
    session.SetStackCountText(u"41");
    // The step must take up the pending text first. Starting from the count in use it would give
    // 1, not 42, because that count is still 0 here.
    session.StepStackCount(1); // from what was typed
    EXPECT_EQ(session.Form().StackCount.Count(), 42);
    session.SetStackCount(250);
    EXPECT_EQ(session.Form().StackCount.Count(), 100);
}

// Showing a kept calculation writes its numbers into the entries as text, and a later Calculate
// reads them back. Unless each double returns exactly, the form would count as a new calculation
// and be kept a second time.
TEST(CalculatorSession, AKeptCalculationShownAgainIsTheSameCalculationAndCurrent) {
    // Shortest digits for a direct rounding ("424241636.4071199") read back through the extended
    // type as the next double.
    for (const char16_t separator : {u',', u'.'}) {
        TBoxInput input;
        input.Length = 0x1.94969e4683903p+28;
        input.Width = 0.1;
        input.Height = 1e-7;
        input.NetMass = 12.5;
        input.StorageTerm = TStorageTerm::From31To100Days;
        input.StackCount = 35;
        input.BoardType = TBoardType::FiveLayer;
        std::size_t kept = 0;
        // The callback only counts calls and reports neither an entry nor a failure.
        TCalculatorSession session(separator, [&kept](const TBoxInput&, const TBoardResult&,
                                                      std::u16string_view, std::u16string_view) {
            ++kept;
            return TKeepOutcome{};
        });
        // A different length is typed first, so that ShowKept has something to overwrite.
        session.SetEntry(TEntry::Length, u"1");
        session.ShowKept(input);
        // The length is written with 17 significant digits, one more than the shortest form has,
        // and that is enough for it to read back as the same double.
        EXPECT_EQ(session.Entry(TEntry::Length),
                  separator == u',' ? u"424241636,40711993" : u"424241636.40711993");
        ASSERT_TRUE(session.Described());
        EXPECT_EQ(session.Described()->Input, input);
        EXPECT_EQ(session.Described()->Explanation.Result, CalculateBoard(input));
        EXPECT_FALSE(session.OutOfDate());
        // Kept already: calculating it again, or after an edit and back, keeps no second entry.
        session.Calculate();
        session.SetStackCount(36);
        session.SetStackCount(35);
        session.Calculate();
        EXPECT_EQ(kept, 0U);
        EXPECT_EQ(session.Described()->Input, input);
        // A count of 36 is a real change, so exactly one entry is kept. This also shows that the
        // callback was connected while the total stayed at 0.
        session.SetStackCount(36);
        session.Calculate();
        EXPECT_EQ(kept, 1U);
    }
}

// What was kept last is remembered only after the callback succeeds, so an unchanged form is
// skipped after a success and offered again after a failure.
TEST(CalculatorSession, KeepsEachCompleteCalculationOnceBeforeShowingIt) {
    std::vector<TBoxInput> kept;
    std::optional<std::u16string> failure;
    // The callback holds references to kept and failure, which are declared before the session and
    // so outlive it.
    TCalculatorSession session(u',', [&](const TBoxInput& input, const TBoardResult& result,
                                         std::u16string_view, std::u16string_view) {
        EXPECT_TRUE(GradeProduced(result));
        // The input is recorded before the outcome is returned, so the sizes checked below count
        // attempts, failed ones included.
        kept.push_back(input);
        return TKeepOutcome{std::nullopt, failure};
    });
    session.SetEntry(TEntry::Length, u"400");
    session.SetEntry(TEntry::Width, u"300");
    session.SetEntry(TEntry::Height, u"250");
    session.Calculate();
    EXPECT_EQ(kept.size(), 1U);
    EXPECT_EQ(session.Status(), u"");
    // The same form again, or edited and back: already kept.
    session.Calculate();
    session.SetEntry(TEntry::Height, u"251");
    session.SetEntry(TEntry::Height, u"250");
    session.Calculate();
    EXPECT_EQ(kept.size(), 1U);

    failure = u"No space left on device";
    session.SetStackCount(9);
    session.Calculate();
    EXPECT_EQ(kept.size(), 2U);
    EXPECT_EQ(session.Status(), u"Расчёт не записан в журнал: No space left on device.");
    // Not kept: tried again.
    failure.reset();
    // Nothing on the form has changed since the failure, yet this is a third attempt, and its
    // success clears the message from the status line.
    session.Calculate();
    EXPECT_EQ(kept.size(), 3U);
    EXPECT_EQ(session.Status(), u"");

    session.SetEntry(TEntry::Width, u"0"); // a fault: nothing to keep
    session.Calculate();
    EXPECT_EQ(kept.size(), 3U);
}

// A journal of entries by id, as the session sees it: each kept with its name, renamed by id.
struct TNamedJournal {
    std::vector<std::u16string> Names; // by id
    std::optional<std::u16string> RenameFailure;
    std::size_t Renames = 0;

    TCalculatorSession Session() {
        // Both callbacks capture this, so the journal has to outlive the session and stay at the
        // same address.
        return TCalculatorSession(
            u',',
            [this](const TBoxInput&, const TBoardResult&, std::u16string_view name, std::u16string_view) {
                Names.emplace_back(name);
                // The 7 is an arbitrary journal number. The rename callback checks that it comes
                // back, which shows that the session hands over the whole TKeptEntry and not just
                // the id.
                return TKeepOutcome{TKeptEntry{static_cast<std::int64_t>(Names.size() - 1), 7}, std::nullopt};
            },
            [this](const TKeptEntry& entry, std::u16string_view name) -> std::optional<std::u16string> {
                EXPECT_EQ(entry.Journal, 7);
                // Counted before the failure is returned, so Renames includes attempts that did
                // not succeed.
                ++Renames;
                if (RenameFailure) {
                    return RenameFailure;
                }
                Names.at(static_cast<std::size_t>(entry.Id)) = name;
                return std::nullopt;
            });
    }
};

// A name typed before the calculation goes with its entry; one typed after renames the entry of
// the calculation shown (once an edit ends, or on F9), never making a second entry or the results
// out of date; once the inputs change, the name is the next calculation's.
TEST(CalculatorSession, ANameGoesToTheEntryOfTheCalculationShown) {
    TNamedJournal journal;
    TCalculatorSession session = journal.Session();
    session.SetEntry(TEntry::Length, u"400");
    session.SetEntry(TEntry::Width, u"300");
    session.SetEntry(TEntry::Height, u"250");
    session.SetName(u"Короб «Север»");
    session.Calculate();
    EXPECT_EQ(journal.Names, (std::vector<std::u16string>{u"Короб «Север»"}));
    EXPECT_EQ(session.Described()->Name, u"Короб «Север»");
    // A copy is needed, because the described calculation is replaced before this input is shown
    // again below.
    const TBoxInput first = session.Described()->Input;

    session.SetName(u"Короб «Юг»");
    EXPECT_FALSE(session.OutOfDate());
    EXPECT_EQ(session.Described()->Name, u"Короб «Юг»"); // Copy and the sheet say it at once
    EXPECT_EQ(journal.Renames, 0U);                      // not a write per key
    session.FinishNameEdit();
    // The second call finds the name already written and must not rename again, which is why
    // Renames is 1 below.
    session.FinishNameEdit();
    session.Calculate(); // unchanged: no second entry
    EXPECT_EQ(journal.Names, (std::vector<std::u16string>{u"Короб «Юг»"}));
    EXPECT_EQ(journal.Renames, 1U);
    session.SetName(u"Ящик 1");
    // Calculate finishes a pending name edit by itself: the entry is renamed without
    // FinishNameEdit, and no new entry is kept since the inputs are the same.
    session.Calculate(); // F9 right after typing it
    EXPECT_EQ(journal.Names, (std::vector<std::u16string>{u"Ящик 1"}));

    // The inputs changed: the name typed is the next calculation's, the shown one keeps its own.
    session.SetEntry(TEntry::Height, u"260");
    session.SetName(u"Ящик 2");
    // Ending the edit renames nothing now, because the form no longer matches the calculation that
    // the entry belongs to.
    session.FinishNameEdit();
    EXPECT_EQ(session.Described()->Name, u"Ящик 1");
    session.Calculate();
    EXPECT_EQ(journal.Names, (std::vector<std::u16string>{u"Ящик 1", u"Ящик 2"}));

    // An entry shown again from the journal takes its name, and a name typed then renames it.
    session.ShowKept(first, u"", TKeptEntry{0, 7});
    EXPECT_EQ(session.Name(), u"");
    session.SetName(u"Ящик 1а");
    session.FinishNameEdit();
    EXPECT_EQ(journal.Names, (std::vector<std::u16string>{u"Ящик 1а", u"Ящик 2"}));

    // A rename that fails says so once, and the calculation shown stays as it was.
    journal.RenameFailure = u"No space left on device";
    session.SetName(u"Ящик 3");
    session.FinishNameEdit();
    session.FinishNameEdit();
    // Three renames succeeded before, to «Юг», "Ящик 1" and "Ящик 1а", and the fourth failed. The
    // second FinishNameEdit does not try again, or the count would be 5.
    EXPECT_EQ(journal.Renames, 4U);
    EXPECT_EQ(session.Status(), u"Изделие не записано в журнал: No space left on device.");
    EXPECT_FALSE(session.OutOfDate());
}

// Blanks at the ends and quotes stay, while a line break or a tab turns into one space. The limit
// counts UTF-16 units: the emoji needs two and only one is left in the last row, so it is dropped
// whole instead of leaving half a surrogate pair.
TEST(CalculatorSession, ANameIsKeptAsTypedOnOneLineAndCut) {
    const struct {
        std::u16string Typed;
        std::u16string Kept;
    } cases[] = {
        {u"  арт. 12; \"Б\"  ", u"  арт. 12; \"Б\"  "},
        {u"две\nстроки\tи таб", u"две строки и таб"},
        {std::u16string(300, u'я'), std::u16string(NameLengthLimit, u'я')},
        // A character beyond the BMP is kept whole or not at all.
        {std::u16string(NameLengthLimit - 1, u'a') + u"😀", std::u16string(NameLengthLimit - 1, u'a')},
    };
    for (const auto& c : cases) {
        TCalculatorSession session(u',');
        session.SetName(c.Typed);
        EXPECT_EQ(session.Name(), c.Kept);
    }
}

TEST(CalculatorSession, APasteFillsTheFormAndSaysWhat) {
    TCalculatorSession session = Typed(u"1", u"1", u"1");
    session.Calculate();
    // The numbers are found among words, with the Cyrillic letter "х" between them, and the mass
    // is recognised by its unit. The decimal comma matches the session's separator.
    const TPasteOutcome outcome = session.Paste(u"Ящик 600х400х300 мм, 12,5 кг", TPasteTarget::Form);
    EXPECT_EQ(outcome.Kind, TPasteKind::Fill);
    EXPECT_EQ(session.Form().Entries, (std::array<std::u16string, 4>{u"600", u"400", u"300", u"12,5"}));
    EXPECT_EQ(session.Status(), u"Вставлено: 600 × 400 × 300 мм, масса 12,5 кг.");
    EXPECT_TRUE(session.OutOfDate());

    // Refused: nothing changes, not even the status line.
    const TPasteOutcome refused = session.Paste(u"Ящик 3: 600 x 400, высота 300", TPasteTarget::Form);
    EXPECT_EQ(refused.Kind, TPasteKind::Hint);
    EXPECT_EQ(refused.Message, texts::PasteHint);
    EXPECT_EQ(session.Entry(TEntry::Length), u"600");
    EXPECT_EQ(session.Status(), u"Вставлено: 600 × 400 × 300 мм, масса 12,5 кг.");
}

} // namespace
} // namespace tarnel::session

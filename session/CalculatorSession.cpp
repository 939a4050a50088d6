/*
 * Holds one calculator form beside the last calculation made from it, and decides whether the
 * results shown still belong to the form. Edits of entries and choices lead to FormChanged, which
 * compares the form with the copy in m_last. Calculate and ShowKept both run CalculateForm, which
 * reads the entries, plans the pallet, explains the board, offers the result to m_keep and then
 * replaces m_last; an entry that cannot be read returns before that replacement. The name travels
 * apart from the form: NameCurrent puts it on the current record and WriteName passes it to
 * m_rename.
 */
#include "CalculatorSession.h"

#include "CalculateBoard.h"
#include "ErrorLines.h"
#include "EstimateReport.h"
#include "ExplainBoard.h"
#include "FormTexts.h"
#include "GradeCatalogue.h"
#include "JournalTexts.h"
#include "Messages.h"
#include "NoticeTexts.h"
#include "NumberStatusMessage.h"
#include "NumberText.h"
#include "PalletLoad.h"
#include "Utf16Text.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace tarnel::session {

namespace {

constexpr std::u16string_view kNotProduced = u"-";

} // namespace

TCalculatorSession::TCalculatorSession(char16_t decimalSeparator, TKeepCalculation keep, TRenameKept rename)
    : m_separator(decimalSeparator), m_keep(std::move(keep)), m_rename(std::move(rename)) {}

void TCalculatorSession::SetName(std::u16string text) {
    // One line, as the journal's column and Copy's "label<TAB>value" lines hold it.
    std::replace_if(
        text.begin(), text.end(), [](char16_t c) { return c < u' ' || c == u'\x7f'; }, u' ');
    if (text.size() > NameLengthLimit) {
        // Not between the two halves of a character beyond the BMP.
        const bool split = text[NameLengthLimit] >= 0xDC00 && text[NameLengthLimit] <= 0xDFFF;
        // With the limit of 200, text[200] is the first unit to be dropped. If it is a low
        // surrogate, its other half is at 199, so the text is cut to 199 units and the pair goes
        // as a whole. The index is in range because the text is longer than 200 here.
        text.resize(split ? NameLengthLimit - 1 : NameLengthLimit);
    }
    m_name = std::move(text);
    NameCurrent();
}

void TCalculatorSession::FinishNameEdit() {
    WriteName();
}

// While the results are out of date the name stays in m_name alone, where the next calculation
// picks it up, or FormChanged does after an edit back.
void TCalculatorSession::NameCurrent() {
    if (m_last && !m_outOfDate) {
        m_last->Record.Name = m_name;
    }
}

// Sends Record.Name, not m_name: a name typed while the results are out of date is meant for the
// next calculation and must not rename the entry of the last one. Comparing with KeptName makes
// repeated calls harmless, so callers need not check whether the name changed.
void TCalculatorSession::WriteName() {
    if (!m_last || !m_last->Entry || !m_rename || m_last->KeptName == m_last->Record.Name) {
        return;
    }
    // The notice is added to the stored status even when the results are out of date, so that it
    // appears if an edit back brings that status into view again.
    if (const std::optional<std::u16string> failure = m_rename(*m_last->Entry, m_last->Record.Name)) {
        AppendNotice<char16_t>(m_last->Status, texts::NameNotKeptNotice(*failure));
        if (!m_outOfDate) {
            m_status = m_last->Status;
        }
        m_last->Entry.reset(); // said once; the next calculation keeps its own
        return;
    }
    m_last->KeptName = m_last->Record.Name;
}

// A text equal to the one held does not reach FormChanged, so a status line left by a paste stays
// in place.
void TCalculatorSession::SetEntry(TEntry entry, std::u16string text) {
    std::u16string& held = m_form.Entries[static_cast<std::size_t>(entry)];
    if (held != text) {
        held = std::move(text);
        FormChanged();
    }
}

void TCalculatorSession::SetStorageTerm(TStorageTerm term) {
    if (m_form.StorageTerm != term) {
        m_form.StorageTerm = term;
        FormChanged();
    }
}

void TCalculatorSession::SetBoardType(TBoardType type) {
    if (m_form.BoardType != type) {
        m_form.BoardType = type;
        FormChanged();
    }
}

void TCalculatorSession::SetStackCountText(std::u16string text) {
    if (m_form.StackCount.Text() != text) {
        m_form.StackCount.SetText(std::move(text));
        // Before FormChanged, which compares the whole form, the pallet choice included.
        StackCountTyped();
        FormChanged();
    }
}

// Leaves StackFromPallet as it is. Every calculation starts here, and clearing the flag would
// switch the pallet off before CalculateForm reads it.
void TCalculatorSession::FinishStackCountEdit() {
    const TStackCount before = m_form.StackCount;
    m_form.StackCount.TakeText();
    if (!(m_form.StackCount == before)) {
        FormChanged();
    }
}

// The comparison with the earlier state matters: a step that changes nothing must not take the
// count away from the pallet.
void TCalculatorSession::StepStackCount(int steps) {
    const TStackCount before = m_form.StackCount;
    m_form.StackCount.Step(steps);
    if (!(m_form.StackCount == before)) {
        StackCountTyped();
        FormChanged();
    }
}

void TCalculatorSession::SetStackCount(int count) {
    const TStackCount before = m_form.StackCount;
    m_form.StackCount.Set(count);
    if (!(m_form.StackCount == before)) {
        StackCountTyped();
        FormChanged();
    }
}

void TCalculatorSession::SetPalletEntry(TPalletEntry entry, std::u16string text) {
    TPalletForm& pallet = m_form.Pallet;
    std::u16string& held = pallet.Entries[static_cast<std::size_t>(entry)];
    if (held == text) {
        return;
    }
    held = std::move(text);
    // OtherPalletChoice is one past the last usable index of StandardPallets, so this test also
    // guards the lookup below. The pallet's heights and the other entries do not affect which
    // standard size is chosen.
    if (pallet.Choice < OtherPalletChoice &&
        (entry == TPalletEntry::PalletLength || entry == TPalletEntry::PalletWidth)) {
        const TPalletSize standard = StandardPallets[pallet.Choice].Size;
        // Texts are compared, not values, so another spelling of the same number also makes the
        // choice "other". Both entries must match, as the standard sizes are pairs.
        const bool same =
            pallet.Entry(TPalletEntry::PalletLength) == FormatGeneral(standard.Length, m_separator) &&
            pallet.Entry(TPalletEntry::PalletWidth) == FormatGeneral(standard.Width, m_separator);
        if (!same) {
            pallet.Choice = OtherPalletChoice;
        }
    }
    FormChanged();
}

// Choosing "other" leaves the length and width as they were, ready to be edited. A choice beyond
// the list counts as "other".
void TCalculatorSession::SetPalletChoice(std::size_t choice) {
    const TFormState before = m_form;
    TPalletForm& pallet = m_form.Pallet;
    pallet.Choice = std::min(choice, OtherPalletChoice);
    if (pallet.Choice < OtherPalletChoice) {
        const TPalletSize size = StandardPallets[pallet.Choice].Size;
        pallet.Entries[static_cast<std::size_t>(TPalletEntry::PalletLength)] =
            FormatGeneral(size.Length, m_separator);
        pallet.Entries[static_cast<std::size_t>(TPalletEntry::PalletWidth)] =
            FormatGeneral(size.Width, m_separator);
    }
    if (!(m_form == before)) {
        FormChanged();
    }
}

void TCalculatorSession::SetStackFromPallet(bool fromPallet) {
    if (m_form.Pallet.StackFromPallet != fromPallet) {
        m_form.Pallet.StackFromPallet = fromPallet;
        FormChanged();
    }
}

void TCalculatorSession::StackCountTyped() {
    m_form.Pallet.StackFromPallet = false;
}

// Puts the kept inputs into the form and runs the ordinary calculation on them, with keptAlready
// set so that m_keep is not called. WriteName has to come first because CalculateForm replaces
// m_last, and with it the old entry and its pending name.
TCalculateOutcome TCalculatorSession::ShowKept(const TBoxInput& input, std::u16string name,
                                               std::optional<TKeptEntry> entry) {
    WriteName(); // the calculation shown before it keeps its name
    m_name = std::move(name);
    const double numbers[] = {input.Length, input.Width, input.Height, input.NetMass};
    for (std::size_t k = 0; k < EntryCount; ++k) {
        m_form.Entries[k] = RoundTripText(numbers[k], m_separator);
    }
    m_form.StorageTerm = input.StorageTerm;
    m_form.StackCount.Set(input.StackCount);
    m_form.Pallet.StackFromPallet = false; // the count kept is the one shown
    m_form.BoardType = input.BoardType;
    return CalculateForm(true, entry);
}

void TCalculatorSession::ChangeDecimalSeparator(char16_t separator) {
    // The old mark is captured by value, as m_separator changes only after the texts are
    // rewritten. A number that overflows is still a number and is rewritten too; a text that is
    // not a number stays exactly as typed.
    const auto rewrite = [from = m_separator, separator](auto& entries) {
        for (std::u16string& text : entries) {
            // Such a text holds no other mark: the old one is the only character to change.
            if (ParseLocaleNumber(text, from).Status != TNumberStatus::NotANumber) {
                std::replace(text.begin(), text.end(), from, separator);
            }
        }
    };
    if (separator == m_separator) {
        return;
    }
    rewrite(m_form.Entries);
    rewrite(m_form.Pallet.Entries);
    // The stored form is rewritten along with the current one. Otherwise "1,5" in one and "1.5" in
    // the other would make current results look out of date.
    if (m_last) {
        rewrite(m_last->Form.Entries);
        rewrite(m_last->Form.Pallet.Entries);
    }
    m_separator = separator;
    // "1.5" typed where the comma was the mark, after a calculation of "1,5", now means the same.
    if (m_outOfDate && m_form == m_last->Form) {
        FormChanged();
    }
}

TCalculateOutcome TCalculatorSession::Calculate() {
    return CalculateForm(false);
}

TCalculateOutcome TCalculatorSession::CalculateForm(bool keptAlready, std::optional<TKeptEntry> keptEntry) {
    // Taken first, so that a stack count not taken is put back even when an entry then fails: the
    // entry never shows a count other than the one in use.
    FinishStackCountEdit();
    TBoxInput input;
    // In the order of TEntry, so that index k names the same quantity in the form, in the input
    // and in an error.
    double* const numbers[] = {&input.Length, &input.Width, &input.Height, &input.NetMass};
    for (std::size_t k = 0; k < EntryCount; ++k) {
        const std::u16string& text = m_form.Entries[k];
        const TParsedNumber number = ParseLocaleNumber(text, m_separator);
        if (number.Status != TNumberStatus::Ok) {
            const auto entry = static_cast<TEntry>(k);
            return {TEntryError{entry,
                                messages::WithFullStop(NumberStatusMessage(number.Status, ToUtf8(text),
                                                                           messages::FloatingPointValue)),
                                EntryErrorLine(entry, number.Status, m_separator)},
                    {},
                    {},
                    std::nullopt};
        }
        *numbers[k] = number.Value;
    }
    input.StorageTerm = m_form.StorageTerm;
    input.BoardType = m_form.BoardType;
    std::variant<TPalletReading, TPalletEntryError> pallet =
        ReadPalletForm(m_form.Pallet, input.BoardType, m_separator);
    // Returned before the pallet's count is put into the form and before m_last is replaced, so
    // the earlier results stay on display.
    if (auto* error = std::get_if<TPalletEntryError>(&pallet)) {
        return {std::nullopt, {}, {}, std::move(*error)};
    }
    const TPalletReading& reading = std::get<TPalletReading>(pallet);
    std::vector<std::u16string> ownNotices;
    std::u16string keptNotices;      // what the journal keeps beside the result's notices
    std::optional<TPalletPlan> plan; // made once, for the count and for McKee's estimate
    if (reading.Pallet) {
        // Worked out before the form's count is read, so that the count shown is the one used.
        plan = PlanPallet(input, reading.BoardThickness, *reading.Pallet);
        // At least 1 is required even if StackCountMinimum is lower, so a plan that fits no box is
        // never taken as a count. The range is checked before the cast to int. A count not taken
        // leaves the form's own count in use, and the notice says which case it was.
        const bool taken =
            plan->StackCount >= std::max(StackCountMinimum, 1) && plan->StackCount <= StackCountMaximum;
        if (taken) {
            m_form.StackCount.Set(static_cast<int>(plan->StackCount));
        }
        ownNotices.push_back(report::PalletStackNotice(*plan, reading.Pallet->PalletsStacked, taken,
                                                       StackCountMaximum, m_separator));
        keptNotices = ownNotices.back();
    }
    input.StackCount = m_form.StackCount.Count();

    // Read before ForgetRejected clears it; StackCountRefused carries it to the view after the
    // calculation.
    const bool stackCountRefused = m_form.StackCount.Rejected().has_value();
    if (const std::optional<std::u16string>& rejected = m_form.StackCount.Rejected()) {
        const report::TStackCountRefusal why = TypedAFraction(*rejected, m_separator)
                                                   ? report::TStackCountRefusal::NotWhole
                                                   : report::TStackCountRefusal::OutOfRange;
        ownNotices.push_back(report::StackCountRejected(*rejected, why, input.StackCount, StackCountMinimum,
                                                        StackCountMaximum));
        // Forgotten once the notice is made, so that the next calculation does not report the same
        // refusal again.
        m_form.StackCount.ForgetRejected();
    }
    // The explanation carries the result exactly as CalculateBoard gives it: one calculation.
    TBoardExplanation explanation = ExplainBoard(input);
    // Kept before it is shown; once: the same form calculated again adds no second entry (and the
    // name typed since goes to that entry, below).
    std::u16string keptName = keptEntry ? m_name : std::u16string();
    // Compared after the pallet's count has been put into the form, which is also the state m_last
    // stores, so repeating a pallet calculation still matches. Kept must be true: after a failed
    // attempt, calculating the same form again tries to keep it once more.
    if (!keptAlready && m_last && m_last->Kept && m_last->Form == m_form) {
        keptAlready = true;
        keptEntry = m_last->Entry;
        keptName = m_last->KeptName;
    }
    bool kept = keptAlready;
    // Without a keeper, or when the grade was not produced, kept stays false and there is no entry
    // to rename. A failure to keep does not stop the calculation; it only adds a notice to the
    // results.
    if (m_keep && GradeProduced(explanation.Result) && !keptAlready) {
        TKeepOutcome outcome = m_keep(input, explanation.Result, m_name, keptNotices);
        kept = !outcome.Failure;
        keptEntry = outcome.Entry;
        keptName = m_name;
        if (outcome.Failure) {
            ownNotices.push_back(texts::NotKeptNotice(*outcome.Failure));
        }
    }
    // The fault, its line and the estimate are all taken from the explanation before it is moved
    // into the record.
    const TFault fault = explanation.Result.Fault;
    std::u16string faultLine = FaultLine(input, explanation.Result);
    TBoxEstimate estimate =
        EstimateBox(input, explanation.Result, reading.BoardThickness, reading.Pallet, std::move(plan));
    report::TCalculationRecord record{input, std::move(explanation),       std::move(ownNotices),
                                      false, report::TInputsPlace::Window, std::move(estimate),
                                      m_name};
    std::u16string status = report::StatusLine(record);
    // The form is copied here, after the stack count has settled, because later edits are compared
    // with this copy.
    m_last = TLastCalculation{m_form,    std::move(record),   status,           kept,
                              keptEntry, std::move(keptName), stackCountRefused};
    m_outOfDate = false;
    m_status = std::move(status);
    // After m_last and m_status are set: a failed rename adds its notice to both, and setting the
    // status afterwards would lose it. It has work to do when the same form was calculated again
    // under a new name; a newly kept entry already holds the name.
    WriteName();
    return {std::nullopt,
            fault != TFault::None ? messages::WithFullStop(std::string(FaultMessage(fault))) : std::string(),
            std::move(faultLine), std::nullopt};
}

// Anything other than Fill returns with the form and the status untouched.
TPasteOutcome TCalculatorSession::Paste(std::u16string_view text, TPasteTarget target) {
    TPasteDecision decision = DecidePaste(text, m_separator, target);
    if (decision.Kind != TPasteKind::Fill) {
        return {decision.Kind, std::move(decision.Message), std::move(decision.Line)};
    }
    const TBoxReading& box = decision.Box;
    const TFormState before = m_form;
    m_form.Entries[0] = RoundTripText(box.Length, m_separator);
    m_form.Entries[1] = RoundTripText(box.Width, m_separator);
    m_form.Entries[2] = RoundTripText(box.Height, m_separator);
    // A paste without a mass keeps the one in the form, so three pasted sizes go with the mass
    // entered earlier.
    if (box.NetMass) {
        m_form.Entries[3] = RoundTripText(*box.NetMass, m_separator);
    }
    if (!(m_form == before)) {
        FormChanged();
    }
    // Said after every paste, so that an unusual reading is seen at once.
    m_status = PastedLine(box, m_separator);
    return {TPasteKind::Fill, {}, {}};
}

std::array<std::u16string, 6> TCalculatorSession::ResultTexts() const {
    if (!m_last) {
        return {u"0", u"0", u"0", u"0", u"0", std::u16string(kNotProduced)};
    }
    const TBoardResult& result = m_last->Record.Explanation.Result;
    std::array<std::u16string, 6> texts;
    const TProducedNumbers numbers = ProducedNumbers(result);
    // The numbers produced come first: with a Count of 3, indexes 0 to 2 are formatted and the
    // later ones show "-". The grade is tested on its own and goes last, at index 5.
    for (std::size_t k = 0; k < numbers.Values.size(); ++k) {
        texts[k] =
            k < numbers.Count ? FormatGeneral(numbers.Values[k], m_separator) : std::u16string(kNotProduced);
    }
    texts[5] = GradeProduced(result) ? std::u16string(GradeName(result.Grade)) : std::u16string(kNotProduced);
    return texts;
}

std::optional<report::TCalculationRecord> TCalculatorSession::Described() const {
    if (!HasDescribed()) {
        return std::nullopt;
    }
    report::TCalculationRecord record = m_last->Record;
    // Set on the copy only; the stored record keeps false, so an edit back needs no repair there.
    record.InputsChangedSince = m_outOfDate;
    return record;
}

// Works the state out afresh by comparison instead of just marking a change. After a calculation
// with length "600", typing "601" makes the results out of date, and typing "600" again makes them
// current and brings back their status.
void TCalculatorSession::FormChanged() {
    m_outOfDate = m_last && !(m_form == m_last->Form);
    // An edit back: the name typed meanwhile names the calculation shown again.
    if (m_last && !m_outOfDate && m_last->Record.Name != m_name) {
        // Before the status is copied below, so that a notice of a failed rename is part of it.
        NameCurrent();
        WriteName();
    }
    if (m_outOfDate) {
        m_status = texts::InputsChanged;
    } else {
        m_status = m_last ? m_last->Status : std::u16string();
    }
}

} // namespace tarnel::session

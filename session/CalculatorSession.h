#pragma once

#include "BoardTypes.h"
#include "CalculationReport.h"
#include "PalletForm.h"
#include "PasteReading.h"
#include "StackCount.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel::session {

// The four entries, in the order a calculation reads them.
enum class TEntry : std::size_t { Length, Width, Height, NetMass };
inline constexpr std::size_t EntryCount = 4;

inline constexpr std::u16string_view DefaultNetMass = u"3";
inline constexpr TStorageTerm DefaultStorageTerm = TStorageTerm::NotSpecified;
inline constexpr TBoardType DefaultBoardType = TBoardType::ThreeLayer;

// What the form holds: the entries as typed, and the choices.
struct TFormState {
    std::array<std::u16string, EntryCount> Entries{u"", u"", u"", std::u16string(DefaultNetMass)};
    TStorageTerm StorageTerm = DefaultStorageTerm;
    TStackCount StackCount;
    TBoardType BoardType = DefaultBoardType;
    TPalletForm Pallet;

    bool operator==(const TFormState&) const = default;
};

// An entry whose text is not a number: the calculation did not run.
struct TEntryError {
    TEntry Entry;
    std::string Message; // UTF-8, with its full stop, as the error display shows it
    std::u16string Line; // the Russian line shown above it: the entry and what to type
};

struct TCalculateOutcome {
    // Set when an entry was not a number; nothing shown changed then.
    std::optional<TEntryError> EntryError;
    // The fault that stopped the calculation after the results it produced, with its full stop;
    // empty when none.
    std::string Fault;
    // The Russian line shown above the fault: the inputs that cause it.
    std::u16string FaultLine;
    // Set when an entry of the pallet group was not one it takes; nothing shown changed then.
    std::optional<TPalletEntryError> PalletError;
};

struct TPasteOutcome {
    TPasteKind Kind = TPasteKind::Hint;
    std::u16string Message; // the hint or the error, with Hint and Error
    std::u16string Line;    // with Error: the Russian line shown above it, what was not read and why
};

// How the keeper (the journal) finds an entry it kept again: its id in the journal it went to.
struct TKeptEntry {
    std::int64_t Id = 0;
    std::int64_t Journal = 0;
    bool operator==(const TKeptEntry&) const = default;
};
struct TKeepOutcome {
    std::optional<TKeptEntry> Entry;       // when kept
    std::optional<std::u16string> Failure; // why not, in the system's words
};
// Keeps a calculation that produced all six results, with its name, before it is shown (the
// journal), unless the one before it was kept from the same form. `notices` are the calculation's
// own beside the result's (the stack count worked out from the pallet), as sentences of one line.
using TKeepCalculation = std::function<TKeepOutcome(const TBoxInput&, const TBoardResult&,
                                                    std::u16string_view name, std::u16string_view notices)>;
// Gives a kept entry the name now typed; why it could not, in the system's words, or nothing.
using TRenameKept = std::function<std::optional<std::u16string>(const TKeptEntry&, std::u16string_view name)>;

// A name is the user's text, up to this many UTF-16 units: an article, a customer and a product fit,
// a pasted page does not.
inline constexpr std::size_t NameLengthLimit = 200;

// One user's calculator, whatever shows it: what the form holds (with its defaults), Calculate, the
// paste of a box, whether the results shown are out of date, the status line, and the calculation
// that Copy, the explanation, the sheet and printing describe. A view hands it the user's edits and
// shows what it says; it never throws.
class TCalculatorSession {
public:
    explicit TCalculatorSession(char16_t decimalSeparator, TKeepCalculation keep = {},
                                TRenameKept rename = {});

    // The user's edits. Each is a change only when it changes what the form holds.
    void SetEntry(TEntry entry, std::u16string text);
    void SetStorageTerm(TStorageTerm term);
    void SetBoardType(TBoardType type);
    void SetStackCountText(std::u16string text);
    // The stack count's entry lost the focus or took Enter: its text is taken up or put back.
    void FinishStackCountEdit();
    void StepStackCount(int steps);
    void SetStackCount(int count);
    void SetDecimalSeparator(char16_t separator) { m_separator = separator; }
    // The user chose the other mark: each entry that reads as a number in the old one is written in
    // the new one, in the form and in the last calculation's, so that current results stay current.
    void ChangeDecimalSeparator(char16_t separator);
    // The pallet group: an entry, a pallet from the list (its size put into the entries; another
    // size typed makes it "other"), and whether the stack count is worked out of the pallet.
    void SetPalletEntry(TPalletEntry entry, std::u16string text);
    void SetPalletChoice(std::size_t choice);
    void SetStackFromPallet(bool fromPallet);
    // The name of the box (a product, a customer, an article): as typed, its line breaks and tabs
    // as spaces, cut to NameLengthLimit. It names the calculation shown while its results are
    // current, else the next one; a name alone never makes results out of date or a new entry.
    void SetName(std::u16string text);
    // The name's entry lost the focus or took Enter: the entry of the calculation shown takes the
    // name (once per change, not per key).
    void FinishNameEdit();
    const std::u16string& Name() const { return m_name; }
    // An earlier calculation, as the journal keeps it (`entry`, named `name`), shown again: its
    // inputs put into the form, each number in digits that read back as the same double, and
    // calculated, which gives its results bit for bit. Shown as current, and not kept a second
    // time; a name typed then renames that entry.
    TCalculateOutcome ShowKept(const TBoxInput& input, std::u16string name = {},
                               std::optional<TKeptEntry> entry = std::nullopt);

    TCalculateOutcome Calculate();
    TPasteOutcome Paste(std::u16string_view text, TPasteTarget target);

    const TFormState& Form() const { return m_form; }
    const std::u16string& Entry(TEntry entry) const {
        return m_form.Entries[static_cast<std::size_t>(entry)];
    }
    char16_t DecimalSeparator() const { return m_separator; }
    // The six results as shown: "0" and "-" before any calculation, "-" for a result the last
    // calculation did not produce, numbers in the decimal separator of the moment.
    std::array<std::u16string, 6> ResultTexts() const;
    // Whether a calculation has shown results.
    bool Calculated() const { return m_last.has_value(); }
    // The entries and choices differ from those of the last calculation; an edit back clears it.
    bool OutOfDate() const { return m_outOfDate; }
    // The status line: the last calculation's notices and the other type's suggestion, that the
    // inputs changed since, or what a paste filled.
    const std::u16string& Status() const { return m_status; }
    // The status line says that the last calculation did not take the stack count typed.
    bool StackCountRefused() const { return m_last && !m_outOfDate && m_last->StackCountRefused; }
    // The last calculation, if it produced all six results, as the result commands describe it.
    std::optional<report::TCalculationRecord> Described() const;
    // Whether there is one, without copying it: the views ask on every edit.
    bool HasDescribed() const { return m_last && GradeProduced(m_last->Record.Explanation.Result); }
    // The last calculation's outer size, McKee's estimate and pallet plan, when it ran.
    const TBoxEstimate* Estimate() const { return m_last ? &m_last->Record.Estimate : nullptr; }

private:
    void FormChanged();
    TCalculateOutcome CalculateForm(bool keptAlready, std::optional<TKeptEntry> keptEntry = std::nullopt);
    // The name shown goes to the calculation shown, when its results are current, and to its entry.
    void NameCurrent();
    void WriteName();
    // A stack count typed or stepped: the pallet no longer gives it.
    void StackCountTyped();

    struct TLastCalculation {
        TFormState Form; // as it was calculated
        report::TCalculationRecord Record;
        std::u16string Status;
        bool Kept = false;               // in the journal
        std::optional<TKeptEntry> Entry; // where, when the journal said
        std::u16string KeptName;         // the name the entry holds
        bool StackCountRefused = false;
    };

    TFormState m_form;
    char16_t m_separator;
    TKeepCalculation m_keep;
    TRenameKept m_rename;
    std::u16string m_name;
    std::optional<TLastCalculation> m_last;
    bool m_outOfDate = false;
    std::u16string m_status;
};

} // namespace tarnel::session

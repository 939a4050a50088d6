#pragma once

#include "engine/BoardTypes.h"
#include "report/CalculationReport.h"

#include <optional>
#include <string>
#include <string_view>

// What the page asks of the engine and the number text, answered as JSON texts for its script. Kept
// free of the WebAssembly glue, so that the same answers are tested natively.
namespace tarnel::web {

// The form's entries as typed, and its choices.
struct TPageEntries {
    std::u16string Length;
    std::u16string Width;
    std::u16string Height;
    std::u16string NetMass;
    int StorageTerm = 2;
    int StackCount = 8; // the count in use
    // The stack count's text when it was not taken (not a whole number from 0 to 100); empty else.
    std::u16string RejectedStackCount;
    int BoardType = 0;
};

// The calculations of one page: the last one is kept for Copy, the details and printing.
class TPageCalculator {
public:
    // Calculates as the window does: {"results": six texts ("-" for a result not produced),
    // "error": the message with its full stop or "", "errorField": "length", "width", "height",
    // "netMass" or "", "status": the notices and the other type's suggestion, "described": whether
    // the calculation can be copied and explained}.
    std::string Calculate(const TPageEntries& entries, char16_t decimalSeparator);
    // The six texts of the last calculation in another decimal format, as Calculate gives them.
    std::string ShownResults(char16_t decimalSeparator) const;
    // The last calculation that produced all six results: {"text", "html" (what Copy puts on the
    // clipboard), "inputs", "results", "notes", "reasoning", "otherType", "header", "rows", "verdict"
    // (the details), "sheet" (the printed sheet's HTML, dated `date`)}, or null.
    std::string Describe(bool inputsChangedSince, char16_t decimalSeparator, std::u16string_view date) const;

private:
    // The last calculation that got past the entries, faulted or not; it is described only when it
    // produced all six results.
    std::optional<report::TCalculationRecord> m_last;
};

// A box read from pasted text: {"status": "three", "fewer", "overflow" or "number" (into an entry
// only: one number, pasted as typed), "length", "width", "height" (with "three"), "error" (with
// "overflow")}.
enum class TPasteTarget { Entry, Form };
std::string ReadPastedBox(std::u16string_view text, char16_t decimalSeparator, TPasteTarget target);

// A stack count as typed: the whole number, or -1 when the text is none.
int ReadStackCount(std::u16string_view text);

// The form's texts, for the page to label itself from: {"key": "text", ...}.
std::string FormTextsJson();

} // namespace tarnel::web

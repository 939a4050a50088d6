#pragma once

#include "CalculatorSession.h"

#include <string>
#include <string_view>

// The page's calculator: the session, with its answers as JSON texts for the page's script. Kept
// free of the WebAssembly glue, so that the same answers are tested natively.
namespace tarnel::web {

// Every edit and command answers with the view: what the page shows now,
//   {"entries": [length, width, height, net mass], "storageTerm": 0-2, "stackCount": its text,
//    "boardType": 0-1, "results": six texts, "outOfDate", "status", "stackCountRefused" (the status
//    line says the count typed was not taken), "described" (whether Copy, the explanation and
//    printing have a calculation to describe), "pallet" {"entries": six texts, "choice",
//    "fromPallet", "thickness": the board type's own}, "estimate" {"line", "counts", "svg"} or null,
//    "name": the box's name as the session keeps it},
// with a command's own members before it: Calculate's "error" (with its full stop, or "") and
// "errorField" ("length", "width", "height", "netMass", a pallet entry's name or ""), Paste's "paste"
// ("fill", "typed", "hint" or "error") and "message".
class TPageCalculator {
public:
    explicit TPageCalculator(char16_t decimalSeparator) : m_session(decimalSeparator) {}

    // `entry` 0-3: length, width, height, net mass.
    std::string SetEntry(int entry, std::u16string text);
    std::string SetStorageTerm(int term);
    std::string SetBoardType(int type);
    std::string SetStackCountText(std::u16string text);
    std::string FinishStackCountEdit();
    std::string StepStackCount(int steps);
    std::string SetDecimalSeparator(char16_t separator);
    // The pallet group: `entry` 0-5 as session::TPalletEntry; a listed pallet or the last, "other".
    std::string SetPalletEntry(int entry, std::u16string text);
    std::string SetPalletChoice(int choice);
    std::string SetStackFromPallet(bool fromPallet);
    // The box's name, which Copy and the sheet carry; never a change of the inputs.
    std::string SetName(std::u16string text);
    std::string Calculate();
    std::string Paste(std::u16string_view text, bool intoEntry);
    std::string View() const;

    // The calculation the result commands describe: {"text", "html" (what Copy puts on the
    // clipboard), "summary", "header", "rows", "verdict" (the explanation), "sheet" (the printed
    // sheet's HTML, dated `date`)}, or null.
    std::string Describe(std::u16string_view date) const;

    // The entry's number for a link: the shortest digits with the full stop that read back as the
    // same double ("385.5" for "385,50"), as a JSON string; null when the text is not a number.
    std::string LinkNumber(std::u16string_view text) const;

private:
    session::TCalculatorSession m_session;
};

// The form's texts, for the page to label itself from: {"key": "text", ..., "start": the view of a
// calculator that nothing was typed into}.
std::string FormTextsJson();

} // namespace tarnel::web

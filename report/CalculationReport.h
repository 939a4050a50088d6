#pragma once

#include "BoardTypes.h"
#include "ExplainBoard.h"
#include "PalletLoad.h"

#include <string>
#include <string_view>
#include <vector>

// What the window and the web page say about one calculation: the copied items, the grade table, the
// reasoning and the verdict, in the form's labels and the user's number format. Plain UTF-16 texts,
// so that both front ends say the very same words.
namespace tarnel::report {

// Where the inputs are edited: the line about changed inputs names the place.
enum class TInputsPlace { Window, Page };

// A calculation that produced all six results: what Copy, the details, the sheet and printing
// describe.
struct TCalculationRecord {
    TBoxInput Input;
    TBoardExplanation Explanation;
    // The front end's own notices of the calculation (a stack count it did not take).
    std::vector<std::u16string> OwnNotices;
    // Set when the record is shown while the inputs differ from the ones it was made from.
    bool InputsChangedSince = false;
    TInputsPlace InputsPlace = TInputsPlace::Window;
    // The outer size, McKee's estimate and the pallet's plan: beyond the standard, beside it.
    TBoxEstimate Estimate;
    // The box's name as the user gave it; empty: none.
    std::u16string Name;
};

// Every notice of the calculation in order: the engine's, then the front end's own.
std::vector<std::u16string> NoticeLines(const TCalculationRecord& record);
// Why the form did not take a stack count: a whole number out of the range, or no whole number.
enum class TStackCountRefusal { OutOfRange, NotWhole };
// The notice for a stack count the form did not take: its text (the first 20 characters), what it
// needs, the range it takes and the count used instead.
std::u16string StackCountRejected(std::u16string_view typed, TStackCountRefusal why, int used, int minimum,
                                  int maximum);

// The line that says the inputs changed after the calculation shown (in the window, on the page),
// the method line's title, and the sign that marks a property below its requirement.
inline constexpr std::u16string_view InputsChangedLine =
    u"Исходные данные в окне изменены после этого расчёта.";
inline constexpr std::u16string_view InputsChangedOnPageLine =
    u"Исходные данные на странице изменены после этого расчёта.";
inline constexpr std::u16string_view MethodTitle = u"Расчёт характеристик гофрокартона по ГОСТ 9142-90";
inline constexpr std::u16string_view BelowSign = u"↓";

struct TLabelledValue {
    std::u16string Label;
    std::u16string Value;
};
using TLabelledValues = std::vector<TLabelledValue>;

// The method, the inputs and the six results, with the form's labels and numbers in its decimal
// format.
struct TCalculationItems {
    TLabelledValue Method;
    TLabelledValues Inputs;   // the name (when given), length, width, height, net mass, storage term,
                              // board type, stack
    TLabelledValues Results;  // in the order they are produced
    TLabelledValues Estimate; // the outer size, McKee's figures and the pallet's
    // A "Замечание" item for each notice, then "Внимание" when the inputs changed since.
    TLabelledValues Notes;
    // All of them in that order, one item each.
    TLabelledValues All() const;
};
TCalculationItems CalculationItems(const TCalculationRecord& record, char16_t decimalSeparator);

// Items as "label<TAB>value" lines, for the clipboard.
std::u16string ItemsAsText(const TLabelledValues& items);
// Items as a two-column HTML table; the sheet's style widens the label column and sets the values
// in bold.
enum class TTableStyle { Plain, Sheet };
std::u16string ItemsAsHtml(const TLabelledValues& items, TTableStyle style = TTableStyle::Plain);
// The text with &, <, > and " written as HTML entities.
std::u16string HtmlEscaped(std::u16string_view text);

// The grade table of the explanation: a header, the row "Требуется", then a row per grade.
struct TGradeCell {
    std::u16string Text;
    bool BelowRequirement = false;
};
struct TGradeRow {
    std::vector<TGradeCell> Cells;
    bool Chosen = false; // the grade the calculation named
};
struct TGradeTable {
    std::vector<std::u16string> Header;
    std::vector<TGradeRow> Rows;
};
TGradeTable GradeTable(const TCalculationRecord& record, char16_t decimalSeparator);

// How the calculation used the tables: F, D and the rows and columns read, one line each.
std::vector<std::u16string> ReasoningLines(const TCalculationRecord& record, char16_t decimalSeparator);

// The explanation's summary above its grade table, one line each: the inputs ("Длина, мм: 400"), the
// reasoning, the other type's grade and the notes.
std::vector<std::u16string> DetailsSummary(const TCalculationRecord& record, char16_t decimalSeparator);

// The grade the other board type would get: "Пятислойный картон: П-31".
std::u16string OtherTypeLine(const TCalculationRecord& record);
// When the chosen type has no suitable grade and the other has one, the sentence that says so:
// "Трёхслойного картона с такими свойствами нет; пятислойный: П-34."; else empty.
std::u16string OtherTypeSuggestion(const TBoxInput& input, const TBoardExplanation& explanation);

// What the status line says after the calculation: its notices, then the other type's suggestion,
// joined by spaces.
std::u16string StatusLine(const TCalculationRecord& record);

// What the details and the sheet say under the grade table: why no grade suits (when none does),
// the grade rule, and what the sign below a requirement means.
std::u16string VerdictText(const TCalculationRecord& record, char16_t decimalSeparator);

// The grade table's colours: light red behind a property below its requirement, light blue behind
// the chosen grade.
inline constexpr std::u16string_view BelowColour = u"#f8d0d0";
inline constexpr std::u16string_view ChosenColour = u"#d8e8ff";

// The calculation sheet's body as HTML, for one A4 portrait page: the title, the date (as the
// caller writes it), the inputs, the six results, the notes, the reasoning, the grade table, the
// grade rule, and the program's name and version.
// The layer's picture: named, for the view to supply (LayerPictureName), or drawn inline as SVG.
enum class TLayerPicture { Named, InlineSvg };
std::u16string SheetHtml(const TCalculationRecord& record, char16_t decimalSeparator,
                         std::u16string_view date, TLayerPicture picture = TLayerPicture::Named);

// The texts joined with a separator between them.
std::u16string Joined(const std::vector<std::u16string>& texts, std::u16string_view separator);

} // namespace tarnel::report

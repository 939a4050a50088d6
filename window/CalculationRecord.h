#pragma once

#include "engine/BoardTypes.h"
#include "engine/ExplainBoard.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarnel::window {

// The last calculation that produced all six results: what Copy, the details dialog, the PDF sheet
// and printing describe.
struct TCalculationRecord {
    tarnel::TBoxInput Input;
    tarnel::TBoardExplanation Explanation;
    // The window's own notices of the calculation (a stack count it did not take).
    QStringList WindowNotices;
    // Set when the record is shown while the window's inputs differ from the ones it was made from.
    bool InputsChangedSince = false;
};

// Every notice of the calculation in order: the engine's, then the window's own.
QStringList NoticeLines(const TCalculationRecord& record);
// The one line that says the window's inputs changed after the calculation shown.
inline const QString kInputsChangedLine =
    QStringLiteral("Исходные данные в окне изменены после этого расчёта.");

struct TLabelledValue {
    QString Label;
    QString Value;
};

// The method, the inputs and the six results, with the window's labels and numbers in its decimal
// format.
struct TCalculationItems {
    TLabelledValue Method;
    QList<TLabelledValue> Inputs;  // length, width, height, net mass, storage term, board type, stack
    QList<TLabelledValue> Results; // in the order they are produced
    // A "Замечание" item for each notice, then "Внимание" when the inputs changed since.
    QList<TLabelledValue> Notes;
    // All of them in that order, one item each.
    QList<TLabelledValue> All() const;
};
TCalculationItems CalculationItems(const TCalculationRecord& record, char16_t decimalSeparator);

// Items as "label<TAB>value" lines, for the clipboard.
QString ItemsAsText(const QList<TLabelledValue>& items);
// Items as a two-column HTML table; the sheet's style widens the label column and sets the values
// in bold.
enum class TTableStyle { Plain, Sheet };
QString ItemsAsHtml(const QList<TLabelledValue>& items, TTableStyle style = TTableStyle::Plain);

// The grade table of the explanation: a header, the row "Требуется", then a row per grade.
struct TGradeCell {
    QString Text;
    bool BelowRequirement = false;
};
struct TGradeRow {
    QList<TGradeCell> Cells;
    bool Chosen = false; // the grade the calculation named
};
struct TGradeTable {
    QStringList Header;
    QList<TGradeRow> Rows;
};
TGradeTable GradeTable(const TCalculationRecord& record, char16_t decimalSeparator);

// How the calculation used the tables: F, D and the rows and columns read, one line each.
QStringList ReasoningLines(const TCalculationRecord& record, char16_t decimalSeparator);

// When no grade qualifies, which requirements no grade meets.
QString NoSuitableGradeSentence(const TCalculationRecord& record, char16_t decimalSeparator);
// The grade the other board type would get: "Пятислойный картон: П-31".
QString OtherTypeLine(const TCalculationRecord& record);
// When the chosen type has no suitable grade and the other has one, the sentence that says so:
// "Трехслойного картона с такими свойствами нет; пятислойный: П-34."; else empty.
QString OtherTypeSuggestion(const tarnel::TBoxInput& input, const tarnel::TBoardExplanation& explanation);

// What the details dialog and the sheet say under the grade table: why no grade suits (when none
// does), the grade rule, and what the sign below a requirement means.
QString VerdictText(const TCalculationRecord& record, char16_t decimalSeparator);

// The method line's text and the sign that marks a property below its requirement.
inline const QString kMethodTitle = QStringLiteral("Расчёт характеристик гофрокартона по ГОСТ 9142-90");
inline const QString kBelowSign = QStringLiteral("↓");
// The grade table's colours: light red behind a property below its requirement, light blue behind
// the chosen grade.
inline const QColor kBelowColour(0xF8, 0xD0, 0xD0);
inline const QColor kChosenColour(0xD8, 0xE8, 0xFF);

} // namespace tarnel::window

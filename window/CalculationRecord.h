#pragma once

#include "engine/BoardTypes.h"
#include "engine/ExplainBoard.h"

#include <QList>
#include <QString>

namespace tarnel::window {

// The last calculation that produced all six results, as the window showed it: what Copy, the
// details dialog, the PDF sheet and printing describe.
struct TCalculationRecord {
    tarnel::TBoxInput Input;
    tarnel::TBoardExplanation Explanation;
    QString StorageTermText; // as the drop-down list showed it
    QString BoardTypeText;   // as the radio group showed it
};

struct TLabelledValue {
    QString Label;
    QString Value;
};

// The method, the inputs and the six results, one item each, with the window's labels and numbers
// in its decimal format.
QList<TLabelledValue> CalculationItems(const TCalculationRecord& record, char16_t decimalSeparator);

// The same as "label<TAB>value" lines, and as an HTML table, for the clipboard.
QString ItemsAsText(const QList<TLabelledValue>& items);
QString ItemsAsHtml(const QList<TLabelledValue>& items);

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

// The grade rule in one sentence; and, when no grade qualifies, which requirements no grade meets.
QString GradeRuleSentence();
QString NoSuitableGradeSentence(const TCalculationRecord& record, char16_t decimalSeparator);

// The method line's text and the sign that marks a property below its requirement.
inline const QString kMethodTitle = QStringLiteral("Расчёт характеристик гофрокартона по ГОСТ 9142-90");
inline const QString kBelowSign = QStringLiteral("↓");

} // namespace tarnel::window

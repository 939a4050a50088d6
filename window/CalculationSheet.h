#pragma once

#include "CalculationReport.h"

#include <QDate>
#include <QString>

#include <memory>

class QTextDocument;

namespace tarnel::window {

// The calculation sheet, one A4 portrait page: the title, the date, the inputs, the six results,
// the grade table, the grade rule, and the program's name and version.
std::unique_ptr<QTextDocument> CalculationSheet(const report::TCalculationRecord& record,
                                                char16_t decimalSeparator, const QDate& date);

// "Расчёт 400x300x250.pdf", with the dimensions used.
QString SheetFileName(const report::TCalculationRecord& record, char16_t decimalSeparator);

// Writes the sheet as PDF (real text, fonts embedded) to `path`, through a temporary file beside it
// that is renamed only when complete. Empty on success, else why not (a full disk naming the folder,
// else the system's message); no partial file is left behind.
QString SaveSheetAsPdf(QTextDocument& sheet, const QString& path);

} // namespace tarnel::window

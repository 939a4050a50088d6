#pragma once

#include <QString>

class QTextDocument;
class QWidget;

namespace tarnel::window {

// Printing through the module tarnel_print, loaded on the first use: the system's print dialog,
// then the sheet. Empty on success or when the user cancels; else why it could not print.
QString PrintWithDialog(QTextDocument& sheet, QWidget* parent);

} // namespace tarnel::window

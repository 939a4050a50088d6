// Printing, in a module of its own that the window loads only when the user prints, so that the
// print support libraries stay out of every start.
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

void Prepare(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter);
}

} // namespace

// Shows the system's print dialog and prints the sheet; false when the user cancels.
extern "C" Q_DECL_EXPORT bool TarnelPrintSheet(QTextDocument* sheet, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    sheet->print(&printer);
    return true;
}

// Prints the sheet into a PDF file through the same printer set-up, without a dialog.
extern "C" Q_DECL_EXPORT bool TarnelPrintSheetToFile(QTextDocument* sheet, const QString* path) {
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*path);
    sheet->print(&printer);
    return true;
}

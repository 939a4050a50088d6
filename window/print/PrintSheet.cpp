// Printing, in a module of its own that the window loads only when the user prints, so that the
// print support libraries stay out of every start.
#include "FormTexts.h"
#include "PrintInterface.h"
#include "SheetPage.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

using namespace tarnel::window::print;

extern "C" Q_DECL_EXPORT int TarnelPrintInterfaceVersion() {
    return InterfaceVersion;
}

extern "C" Q_DECL_EXPORT int TarnelPrintSheet(QTextDocument* sheet, QWidget* parent,
                                              const QString* outputFile, QString* failure) {
    QPrinter printer(QPrinter::HighResolution);
    tarnel::window::SetSheetPage(printer);
    if (outputFile != nullptr) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*outputFile);
    } else {
        // With no printer Windows' dialog shows nothing and is as if cancelled, and CUPS' offers only a
        // file, which Save PDF makes.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            return NoPrinter;
        }
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return Cancelled;
        }
    }
    sheet->print(&printer);
    // The printer reports a device it could not open or write only through its state.
    if (printer.printerState() == QPrinter::Error) {
        *failure = outputFile != nullptr && !QFileInfo(*outputFile).absoluteDir().exists()
                       ? QString::fromStdU16String(tarnel::texts::NoFolderFor(
                             QDir::toNativeSeparators(*outputFile).toStdU16String()))
                       : QString::fromStdU16String(std::u16string(tarnel::texts::PrinterFailed));
        return Failed;
    }
    return Printed;
}

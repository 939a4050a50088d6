/*
 * Gets the print function from its module, calls it and turns the status into the text to show.
 */
#include "PrintModule.h"

#include "FormTexts.h"
#include "ModuleLoader.h"
#include "QtText.h"
#include "print/PrintInterface.h"

namespace tarnel::window {

QString PrintWithDialog(QTextDocument& sheet, QWidget* parent) {
    QString failure;
    const auto print = reinterpret_cast<print::TPrintFunction>(
        ModuleFunction(QStringLiteral("tarnel_print"), print::VersionSymbol, print::InterfaceVersion,
                       print::PrintSymbol, failure));
    // A missing function counts as Failed, so both cases share one message built from `failure`;
    // Printed and Cancelled fall through to the empty string.
    const int status = print == nullptr ? print::Failed : print(&sheet, parent, nullptr, &failure);
    if (status == print::NoPrinter) {
        return ToQString(texts::NoPrinter);
    }
    if (status == print::Failed) {
        return ToQString(texts::NotPrinted(Utf16View(failure)));
    }
    return {};
}

} // namespace tarnel::window

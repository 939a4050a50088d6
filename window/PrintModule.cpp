/*
 * Turns both a print function that could not be had and one that returned Failed into a single
 * message built from `failure`; other outcomes give an empty string.
 */
#include "PrintModule.h"

#include "ModuleLoader.h"
#include "print/PrintInterface.h"

namespace tarnel::window {

QString PrintWithDialog(QTextDocument& sheet, QWidget* parent) {
    QString failure;
    const auto print = reinterpret_cast<print::TPrintFunction>(
        ModuleFunction(QStringLiteral("tarnel_print"), print::VersionSymbol, print::InterfaceVersion,
                       print::PrintSymbol, failure));
    if (print == nullptr || print(&sheet, parent, nullptr, &failure) == print::Failed) {
        return QStringLiteral("Cannot print: %1").arg(failure);
    }
    return {};
}

} // namespace tarnel::window

#include "window/PrintModule.h"

#include "window/ModuleLoader.h"
#include "window/print/PrintInterface.h"

namespace tarnel::window {

namespace {

QString Print(QTextDocument& sheet, QWidget* parent, const QString* outputFile) {
    QString failure;
    const auto print = reinterpret_cast<print::TPrintFunction>(
        ModuleFunction(QStringLiteral("tarnel_print"), print::VersionSymbol, print::InterfaceVersion,
                       print::PrintSymbol, failure));
    if (print == nullptr || print(&sheet, parent, outputFile, &failure) == print::Failed) {
        return QStringLiteral("Cannot print: %1").arg(failure);
    }
    return {};
}

} // namespace

QString PrintWithDialog(QTextDocument& sheet, QWidget* parent) {
    return Print(sheet, parent, nullptr);
}

QString PrintToPdfFile(QTextDocument& sheet, const QString& path) {
    return Print(sheet, nullptr, &path);
}

} // namespace tarnel::window

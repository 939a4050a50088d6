/*
 * Writes journal entries as a workbook by calling a function looked up in a separate module, with
 * both public functions going through the same lookup.
 */
#include "WorkbookModule.h"

#include "JournalModel.h"
#include "ModuleLoader.h"
#include "xlsx/WorkbookInterface.h"

namespace tarnel::window {

namespace {

xlsx::TExportFunction ExportFunction(QString& failure) {
    // The cast is unchecked by the compiler, so the signature rests on the interface version
    // passed along.
    return reinterpret_cast<xlsx::TExportFunction>(ModuleFunction(QStringLiteral("tarnel_xlsx"),
                                                                  xlsx::VersionSymbol, xlsx::InterfaceVersion,
                                                                  xlsx::ExportSymbol, failure));
}

} // namespace

bool CanExportWorkbooks() {
    QString failure;
    return ExportFunction(failure) != nullptr;
}

QString ExportWorkbook(const std::vector<const tarnel::journal::TJournalEntry*>& entries,
                       std::string& bytes) {
    QString failure;
    const xlsx::TExportFunction write = ExportFunction(failure);
    if (write == nullptr) {
        return failure;
    }
    std::string why;
    const tarnel::journal::TLocalTime localTime = JournalLocalTime;
    // Zero means success and gives an empty string; another status returns the text the module
    // left in `why`.
    return write(&entries, &localTime, &bytes, &why) == 0 ? QString() : QString::fromStdString(why);
}

} // namespace tarnel::window

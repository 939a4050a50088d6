/*
 * Reaches the workbook writer through a module loaded at run time, for a plain yes or no and for
 * the export itself.
 */
#include "WorkbookModule.h"

#include "JournalModel.h"
#include "ModuleLoader.h"
#include "xlsx/WorkbookInterface.h"

namespace tarnel::window {

namespace {

xlsx::TExportFunction ExportFunction(QString& failure) {
    return reinterpret_cast<xlsx::TExportFunction>(ModuleFunction(QStringLiteral("tarnel_xlsx"),
                                                                  xlsx::VersionSymbol, xlsx::InterfaceVersion,
                                                                  xlsx::ExportSymbol, failure));
}

} // namespace

bool CanExportWorkbooks() {
    // Needed by the call only; the reason is dropped here.
    QString failure;
    return ExportFunction(failure) != nullptr;
}

QString WriteWorkbook(const tarnel::journal::TEntrySource& source, std::ostream& output) {
    QString failure;
    const xlsx::TExportFunction write = ExportFunction(failure);
    if (write == nullptr) {
        return failure;
    }
    std::string why;
    // The module takes addresses, so the time function needs a named object that lives through the
    // call.
    const tarnel::journal::TLocalTime localTime = JournalLocalTime;
    // Zero is success; `why` is read for other values only.
    return write(&source, &localTime, &output, &why) == 0 ? QString() : QString::fromStdString(why);
}

} // namespace tarnel::window

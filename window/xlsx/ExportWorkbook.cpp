/*
 * Offers journal export as a loadable module: one function reports the interface version, the
 * other writes the workbook.
 */
#include "JournalWorkbook.h"
#include "WorkbookInterface.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int TarnelWorkbookInterfaceVersion() {
    return tarnel::window::xlsx::InterfaceVersion;
}

extern "C" Q_DECL_EXPORT int TarnelExportJournalWorkbook(const tarnel::journal::TEntrySource* source,
                                                         const tarnel::journal::TLocalTime* localTime,
                                                         std::ostream* output, std::string* failure) {
    *failure = tarnel::journal::WriteWorkbook(*source, *localTime, *output);
    // The writer returns an empty text on success, which becomes 0.
    return failure->empty() ? 0 : 1;
}

/*
 * Two entry points with C linkage let a loader find them by plain name and check the version
 * before C++ types cross the boundary.
 */
#include "JournalWorkbook.h"
#include "WorkbookInterface.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int TarnelWorkbookInterfaceVersion() {
    return tarnel::window::xlsx::InterfaceVersion;
}

extern "C" Q_DECL_EXPORT int
TarnelExportJournalWorkbook(const std::vector<const tarnel::journal::TJournalEntry*>* entries,
                            const tarnel::journal::TLocalTime* localTime, std::string* bytes,
                            std::string* failure) {
    tarnel::journal::TExportedBytes workbook = tarnel::journal::ExportWorkbook(*entries, *localTime);
    *bytes = std::move(workbook.Bytes);
    *failure = std::move(workbook.Error);
    // Success is judged by the error text alone; both outputs are overwritten either way.
    return failure->empty() ? 0 : 1;
}

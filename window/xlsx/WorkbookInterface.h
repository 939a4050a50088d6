#pragma once

// The boundary between the window and its workbook module, loaded only when a journal is exported
// as .xlsx: libxlsxwriter brings libcrypto, which no start of the window should pay for. A module
// of another version is refused.

#include "JournalColumns.h"
#include "JournalExport.h"
#include "JournalRecord.h"

#include <ostream>
#include <string>
#include <vector>

namespace tarnel::window::xlsx {

inline constexpr int InterfaceVersion = 4;
inline constexpr const char* VersionSymbol = "TarnelWorkbookInterfaceVersion";
inline constexpr const char* ExportSymbol = "TarnelExportJournalWorkbook";

// int TarnelExportJournalWorkbook(source, localTime, output, failure): the entries `source` hands,
// as an .xlsx workbook written to `output` a row at a time, their times through `localTime`; 0 on
// success, else 1 with `failure` saying why.
using TExportFunction = int (*)(const tarnel::journal::TEntrySource* source,
                                const tarnel::journal::TLocalTime* localTime, std::ostream* output,
                                std::string* failure);

} // namespace tarnel::window::xlsx

#pragma once

// The boundary between the window and its workbook module, loaded only when a journal is exported
// as .xlsx: libxlsxwriter brings libcrypto, which no start of the window should pay for. A module
// of another version is refused.

#include "JournalColumns.h"
#include "JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::window::xlsx {

inline constexpr int InterfaceVersion = 3;
inline constexpr const char* VersionSymbol = "TarnelWorkbookInterfaceVersion";
inline constexpr const char* ExportSymbol = "TarnelExportJournalWorkbook";

// int TarnelExportJournalWorkbook(entries, localTime, bytes, failure): the entries as an .xlsx
// workbook in `bytes`, their times through `localTime`; 0 on success, else 1 with `failure` saying
// why.
using TExportFunction = int (*)(const std::vector<const tarnel::journal::TJournalEntry*>* entries,
                                const tarnel::journal::TLocalTime* localTime, std::string* bytes,
                                std::string* failure);

} // namespace tarnel::window::xlsx

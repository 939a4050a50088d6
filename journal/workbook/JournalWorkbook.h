#pragma once

#include "JournalColumns.h"
#include "JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::journal {

struct TExportedBytes {
    std::string Bytes;
    std::string Error; // empty on success
};

// The entries as an .xlsx workbook, written as tarnel-batch writes its own, in the dialog's columns
// with their Russian headers: numbers as numeric cells, the choices' texts, the local time.
TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries, const TLocalTime& localTime);

} // namespace tarnel::journal

#pragma once

#include "JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::journal {

struct TExportedBytes {
    std::string Bytes;
    std::string Error; // empty on success
};

// The entries as an .xlsx workbook, written as tarnel-batch writes its own: the journal's columns,
// numbers as numeric cells.
TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries);

} // namespace tarnel::journal

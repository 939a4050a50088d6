#pragma once

#include "journal/JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::journal {

struct TExportedBytes {
    std::string Bytes;
    std::string Error; // empty on success
};

// The entries as tarnel-batch writes its output: a CSV file in the journal's own columns, which
// tarnel-batch reads again, or an .xlsx workbook with numbers as numeric cells.
std::string ExportCsv(const std::vector<const TJournalEntry*>& entries);
TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries);

} // namespace tarnel::journal

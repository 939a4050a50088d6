#pragma once

#include "JournalColumns.h"
#include "JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::journal {

// The entries as a CSV file in the journal's own columns, which tarnel-batch reads again.
std::string ExportCsv(const std::vector<const TJournalEntry*>& entries);

// The entries as a spreadsheet on the reader's desktop opens them: the dialog's columns, headers and
// texts, the local time, numbers in `decimalMark` with ';' between fields where that is the comma,
// and a byte-order mark so that Excel reads UTF-8. tarnel-batch reads it again.
std::string ExportCsvForPeople(const std::vector<const TJournalEntry*>& entries, char16_t decimalMark,
                               const TLocalTime& localTime);

} // namespace tarnel::journal

#pragma once

#include "JournalColumns.h"
#include "JournalRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnel::journal {

// Entries handed one at a time to `take` until it says false: empty when all were read (or `take`
// stopped them), else why not. What an export reads from, a few at a time, not all at once.
using TEntrySource = std::function<std::string(const std::function<bool(const TJournalEntry&)>& take)>;

// The entries as a CSV file in the journal's own columns, which tarnel-batch reads again; without
// the header (`header` false) for a part that follows another.
std::string ExportCsv(const std::vector<const TJournalEntry*>& entries, bool header = true);

// The entries as a spreadsheet on the reader's desktop opens them: the dialog's columns, headers and
// texts, the local time, numbers in `decimalMark` with ';' between fields where that is the comma,
// and a byte-order mark so that Excel reads UTF-8 (with the header: none of the two for a part
// that follows another). tarnel-batch reads it again.
std::string ExportCsvForPeople(const std::vector<const TJournalEntry*>& entries, char16_t decimalMark,
                               const TLocalTime& localTime, bool header = true);

} // namespace tarnel::journal

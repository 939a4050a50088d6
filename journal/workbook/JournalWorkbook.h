#pragma once

#include "JournalColumns.h"
#include "JournalExport.h"
#include "JournalRecord.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnel::journal {

struct TExportedBytes {
    std::string Bytes;
    std::string Error; // empty on success
};

// The entries `source` hands, as an .xlsx workbook written to `output`, as tarnel-batch writes its
// own (a row at a time, none kept), in the dialog's columns with their Russian headers: numbers as
// numeric cells, the choices' texts, the local time. Empty on success, else why not.
std::string WriteWorkbook(const TEntrySource& source, const TLocalTime& localTime, std::ostream& output);

// The entries as such a workbook's bytes.
TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries, const TLocalTime& localTime);

} // namespace tarnel::journal

#pragma once

#include "JournalRecord.h"

#include <QString>

#include <string>
#include <vector>

namespace tarnel::window {

// Whether this installation can write .xlsx workbooks: its workbook module is there and loads.
bool CanExportWorkbooks();

// The entries as an .xlsx workbook, through the module tarnel_xlsx loaded on the first use. Empty
// on success, else why not.
QString ExportWorkbook(const std::vector<const tarnel::journal::TJournalEntry*>& entries, std::string& bytes);

} // namespace tarnel::window

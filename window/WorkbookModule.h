#pragma once

#include "JournalExport.h"
#include "JournalRecord.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

namespace tarnel::window {

// Whether this installation can write .xlsx workbooks: its workbook module is there and loads.
bool CanExportWorkbooks();

// The entries `source` hands as an .xlsx workbook written to `output`, through the module
// tarnel_xlsx loaded on the first use. Empty on success, else why not.
QString WriteWorkbook(const tarnel::journal::TEntrySource& source, std::ostream& output);

} // namespace tarnel::window

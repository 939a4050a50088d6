#pragma once

#include "JournalRecord.h"

#include <string>
#include <vector>

namespace tarnel::journal {

// The entries as a CSV file in the journal's own columns, which tarnel-batch reads again.
std::string ExportCsv(const std::vector<const TJournalEntry*>& entries);

} // namespace tarnel::journal

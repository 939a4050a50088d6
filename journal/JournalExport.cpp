#include "JournalExport.h"

#include "CsvWriter.h"

namespace tarnel::journal {

std::string ExportCsv(const std::vector<const TJournalEntry*>& entries) {
    std::string bytes = JournalHeaderLine();
    for (const TJournalEntry* entry : entries) {
        bytes += JournalLine(*entry);
    }
    return bytes;
}

} // namespace tarnel::journal

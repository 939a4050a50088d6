#include "JournalExport.h"

#include "CsvWriter.h"

namespace tarnel::journal {

std::string ExportCsv(const std::vector<const TJournalEntry*>& entries) {
    std::string bytes = JournalHeaderLine();
    for (const TJournalEntry* entry : entries) {
        // A tampered journal may hold "=HYPERLINK(…)" anywhere: every field is written as text.
        TJournalEntry shown = *entry;
        for (std::string& field : shown.Fields) {
            field = spreadsheet::AsSpreadsheetText(std::move(field));
        }
        bytes += JournalLine(shown);
    }
    return bytes;
}

} // namespace tarnel::journal

#include "JournalExport.h"

#include "CsvWriter.h"

#include <sstream>

namespace tarnel::journal {

std::string ExportCsv(const std::vector<const TJournalEntry*>& entries) {
    std::string bytes = JournalHeaderLine();
    std::ostringstream line;
    std::vector<std::string> fields;
    for (const TJournalEntry* entry : entries) {
        // A tampered journal may hold "=HYPERLINK(…)" anywhere: every field is written as text.
        fields.clear();
        for (const std::string& field : entry->Fields) {
            fields.push_back(spreadsheet::AsSpreadsheetText(field));
        }
        spreadsheet::WriteCsvRecord(line, fields, ',');
    }
    bytes += std::move(line).str();
    return bytes;
}

} // namespace tarnel::journal

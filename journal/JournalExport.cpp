/*
 * Turns journal entries into CSV text built up in one string, either in the stored columns or in
 * the dialog's columns with localised numbers and times. Both forms pass each entry's fields
 * through AsSpreadsheetText before writing the record. Records keep the order of the pointers
 * given, none of which may be null.
 */
#include "JournalExport.h"

#include "CsvWriter.h"
#include "Utf16Text.h"

#include <sstream>

namespace tarnel::journal {

std::string ExportCsv(const std::vector<const TJournalEntry*>& entries, bool header) {
    std::string bytes = header ? JournalHeaderLine() : std::string();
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

std::string ExportCsvForPeople(const std::vector<const TJournalEntry*>& entries, char16_t decimalMark,
                               const TLocalTime& localTime, bool header) {
    const char delimiter = decimalMark == u',' ? ';' : ',';
    std::ostringstream bytes;
    std::vector<std::string> fields;
    if (header) {
        bytes << "\xEF\xBB\xBF";
        fields = ColumnHeadersUtf8();
        spreadsheet::WriteCsvRecord(bytes, fields, delimiter);
    }
    for (const TJournalEntry* entry : entries) {
        // The vector is reused, so the header's names or the previous entry's fields must go
        // first.
        fields.clear();
        for (const TJournalColumn& column : JournalColumns) {
            fields.push_back(
                spreadsheet::AsSpreadsheetText(ToUtf8(ShownField(*entry, column, decimalMark, localTime))));
        }
        spreadsheet::WriteCsvRecord(bytes, fields, delimiter);
    }
    // On an rvalue stream, str() can hand over the buffer instead of copying it.
    return std::move(bytes).str();
}

} // namespace tarnel::journal

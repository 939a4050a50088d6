/*
 * Turns journal entries into spreadsheet rows that the source pushes through a callback. The
 * writer is driven in a fixed order: Start with the headers, Row for each entry, then Finish,
 * which gets the output stream. The in-memory variant wraps a list of pointers as such a source
 * and collects the stream's bytes.
 */
#include "JournalWorkbook.h"

#include "Utf16Text.h"
#include "WorkbookWriter.h"

#include <sstream>

namespace tarnel::journal {

std::string WriteWorkbook(const TEntrySource& source, const TLocalTime& localTime, std::ostream& output) {
    spreadsheet::TWorkbookWriter workbook;
    if (std::string failure = workbook.Start(ColumnHeadersUtf8()); !failure.empty()) {
        return failure;
    }
    std::vector<spreadsheet::TCell> cells(JournalColumns.size());
    bool written = true;
    std::string failure = source([&](const TJournalEntry& entry) {
        for (std::size_t k = 0; k < JournalColumns.size(); ++k) {
            const TJournalColumn& column = JournalColumns[k];
            // A number keeps every digit the entry holds; the spreadsheet shows it in its own way.
            const bool numeric = column.Kind == TColumnKind::Number;
            cells[k].Number = numeric ? spreadsheet::FieldNumber(entry.Fields[column.Field]) : std::nullopt;
            // The cells are reused from row to row, so without this reset a time that `localTime`
            // can't convert would keep the previous entry's value.
            cells[k].DateTime = std::nullopt;
            if (column.Kind == TColumnKind::Time) {
                // A date-time cell, which sorts and filters as one.
                if (const std::optional<TLocalDateTime> t = localTime(entry.Fields[column.Field])) {
                    cells[k].DateTime =
                        spreadsheet::TDateTime{t->Year, t->Month, t->Day, t->Hour, t->Minute, t->Second};
                }
            }
            cells[k].Text = ToUtf8(ShownField(entry, column, u'.', localTime));
        }
        written = workbook.Row(cells);
        return written;
    });
    // Runs even when the source failed, but the source's message then takes precedence.
    std::string finished = workbook.Finish(output);
    return !failure.empty() ? failure : finished;
}

TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries, const TLocalTime& localTime) {
    std::ostringstream bytes;
    TExportedBytes out;
    out.Error = WriteWorkbook(
        [&](const std::function<bool(const TJournalEntry&)>& take) {
            for (const TJournalEntry* entry : entries) {
                if (!take(*entry)) {
                    break;
                }
            }
            // Empty even after a refused row stopped the loop, so that failure can only be
            // reported through Finish.
            return std::string();
        },
        localTime, bytes);
    out.Bytes = std::move(bytes).str();
    return out;
}

} // namespace tarnel::journal

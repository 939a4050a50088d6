#include "JournalWorkbook.h"

#include "Utf16Text.h"
#include "WorkbookWriter.h"

#include <sstream>

namespace tarnel::journal {

TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries, const TLocalTime& localTime) {
    spreadsheet::TWorkbookWriter workbook;
    TExportedBytes out;
    out.Error = workbook.Start(ColumnHeadersUtf8());
    if (!out.Error.empty()) {
        return out;
    }
    std::vector<spreadsheet::TCell> cells(JournalColumns.size());
    for (const TJournalEntry* entry : entries) {
        for (std::size_t k = 0; k < JournalColumns.size(); ++k) {
            const TJournalColumn& column = JournalColumns[k];
            // A number keeps every digit the entry holds; the spreadsheet shows it in its own way.
            const bool numeric = column.Kind == TColumnKind::Number;
            cells[k].Number = numeric ? spreadsheet::FieldNumber(entry->Fields[column.Field]) : std::nullopt;
            cells[k].DateTime = std::nullopt;
            if (column.Kind == TColumnKind::Time) {
                // A date-time cell, which sorts and filters as one.
                if (const std::optional<TLocalDateTime> t = localTime(entry->Fields[column.Field])) {
                    cells[k].DateTime =
                        spreadsheet::TDateTime{t->Year, t->Month, t->Day, t->Hour, t->Minute, t->Second};
                }
            }
            cells[k].Text = ToUtf8(ShownField(*entry, column, u'.', localTime));
        }
        if (!workbook.Row(cells)) {
            break;
        }
    }
    std::ostringstream bytes;
    out.Error = workbook.Finish(bytes);
    out.Bytes = std::move(bytes).str();
    return out;
}

} // namespace tarnel::journal

#include "JournalWorkbook.h"

#include "WorkbookWriter.h"

#include <sstream>

namespace tarnel::journal {

TExportedBytes ExportWorkbook(const std::vector<const TJournalEntry*>& entries) {
    spreadsheet::TWorkbookWriter workbook;
    TExportedBytes out;
    out.Error = workbook.Start(JournalHeader());
    if (!out.Error.empty()) {
        return out;
    }
    std::vector<spreadsheet::TCell> cells(ColumnCount);
    for (const TJournalEntry* entry : entries) {
        for (std::size_t k = 0; k < ColumnCount; ++k) {
            cells[k].Text = entry->Fields[k];
            // The grade, the notices and the time stay texts even where one looks like a number.
            const bool numeric = k < FirstResultColumn + spreadsheet::GradeColumn;
            cells[k].Number = numeric ? spreadsheet::FieldNumber(entry->Fields[k]) : std::nullopt;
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

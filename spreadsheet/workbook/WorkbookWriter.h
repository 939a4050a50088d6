#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnel::spreadsheet {

// Whether this build writes .xlsx workbooks (it needs libxlsxwriter).
bool CanWriteWorkbooks();

// What one sheet holds: rows under the header, and characters in a cell.
inline constexpr std::size_t WorkbookDataRows = 1'048'575;
inline constexpr std::size_t WorkbookCellCharacters = 32'767;

// Why a text (UTF-8) cannot be a workbook's cell whole: a NUL, which the file format cannot carry,
// or more characters than a cell holds. Empty when it can.
std::string WorkbookCellProblem(const std::string& text);

// A moment as a clock shows it, for a date-time cell.
struct TDateTime {
    int Year, Month, Day, Hour, Minute, Second;
};

// One cell of a row: a number or a date-time where the field is one, else its text. The text is
// also what sizes the column.
struct TCell {
    std::string Text;
    std::optional<double> Number;
    std::optional<TDateTime> DateTime = std::nullopt;
};

// An .xlsx workbook of one sheet, written through libxlsxwriter row by row in its constant-memory
// mode: the header row bold and frozen, columns as wide as their widest text (up to a limit),
// numbers as numeric cells, date-times as date-time cells and text as text. libxlsxwriter writes only
// to a named file, so the workbook is made in a folder of its own that no one else may enter (mkdtemp,
// mode 0700; on Windows one in the user's own temporary folder), then copied into the output stream,
// which keeps the output's own guarantees (a temporary file renamed over the target); the folder goes
// when the writer does.
class TWorkbookWriter {
public:
    TWorkbookWriter();
    TWorkbookWriter(const TWorkbookWriter&) = delete;
    TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;
    ~TWorkbookWriter();

    // Empty on success, else why the workbook cannot be made. `madeFolder`, where given, is told the
    // working folder and the workbook's file in it as soon as the folder is made (tarnel-batch has a
    // signal that ends the run empty the folder of every file and remove it).
    using TMadeFolder = std::function<void(const std::string& folder, const std::string& file)>;
    std::string Start(const std::vector<std::string>& header, const TMadeFolder& madeFolder = {});
    // False when the library fails; Finish then says why.
    bool Row(const std::vector<TCell>& cells);
    // Closes the workbook and copies its bytes to `output`. Empty on success, else why it failed.
    std::string Finish(std::ostream& output);

    struct TState;

private:
    std::unique_ptr<TState> m_state;
};

} // namespace tarnel::spreadsheet

#include "WorkbookWriter.h"

#include "WorkbookNumbers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#ifdef TARNEL_HAVE_XLSX
#include <xlsxwriter.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#endif

namespace tarnel::spreadsheet {

namespace fs = std::filesystem;

namespace {

// The characters of a UTF-8 text: the bytes that are not continuation bytes.
std::size_t Utf8Characters(const std::string& text) {
    std::size_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

} // namespace

std::string WorkbookCellProblem(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return "a NUL character cannot be written to a workbook cell";
    }
    if (text.size() > WorkbookCellCharacters && Utf8Characters(text) > WorkbookCellCharacters) {
        return "a field of more than " + std::to_string(WorkbookCellCharacters) +
               " characters cannot be written to a workbook cell";
    }
    return {};
}

#ifdef TARNEL_HAVE_XLSX

namespace {

// The width of a column in Excel's units (characters) that shows `text` (UTF-8) whole; a longer
// text than kWidestColumn characters runs on into the next cell, as a spreadsheet shows one.
constexpr std::size_t kWidestColumn = 80;
double ColumnWidth(std::size_t characters) {
    return static_cast<double>(std::clamp<std::size_t>(characters, 8, kWidestColumn)) + 2;
}
double ColumnWidth(const std::string& text) {
    return ColumnWidth(Utf8Characters(text));
}
// A date-time cell's number format, in the order Russian readers write dates; its width.
constexpr const char* kDateTimeFormat = "dd.mm.yyyy hh:mm:ss";
constexpr std::size_t kDateTimeCharacters = 19;

// libxlsxwriter prints numbers with the C library's decimal mark, so in a comma locale (the
// window's, under ru_RU) it would write "108,891" into the sheet and spoil the workbook. Its calls
// run with LC_NUMERIC of "C" for this thread alone.
class TCNumbers {
public:
    TCNumbers() : m_c(::newlocale(LC_NUMERIC_MASK, "C", ::duplocale(LC_GLOBAL_LOCALE))) {
        if (m_c != nullptr) {
            m_previous = ::uselocale(m_c);
        }
    }
    TCNumbers(const TCNumbers&) = delete;
    TCNumbers& operator=(const TCNumbers&) = delete;
    ~TCNumbers() {
        if (m_c != nullptr) {
            ::uselocale(m_previous);
            ::freelocale(m_c);
        }
    }

private:
    locale_t m_c;
    locale_t m_previous = nullptr;
};

} // namespace

struct TWorkbookWriter::TState {
    fs::path Folder;
    fs::path File;
    lxw_workbook* Workbook = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_format* Bold = nullptr;
    lxw_format* DateTime = nullptr;
    std::vector<double> Widths; // each column's, set as the workbook closes
    lxw_row_t Next = 0;
    lxw_error Error = LXW_NO_ERROR;
    TExactNumbers Numbers;
    bool NumbersNoted = true;
};

bool CanWriteWorkbooks() {
    return true;
}

TWorkbookWriter::TWorkbookWriter() : m_state(std::make_unique<TState>()) {}

TWorkbookWriter::~TWorkbookWriter() {
    const TCNumbers numbers;
    if (m_state->Workbook != nullptr) {
        // An abandoned workbook is freed without being packed: workbook_close would deflate every
        // row written (a quarter of a failed million-row run) into a file about to be removed.
        // lxw_workbook_free leaves open the sheet's file of rows, which is closed here first.
        if (m_state->Sheet != nullptr && m_state->Sheet->optimize_tmpfile != nullptr) {
            std::fclose(std::exchange(m_state->Sheet->optimize_tmpfile, nullptr));
        }
        lxw_workbook_free(m_state->Workbook); // the file goes with the folder
    }
    if (!m_state->Folder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_state->Folder, ignored);
    }
}

std::string TWorkbookWriter::Start(const std::vector<std::string>& header, const TMadeFolder& madeFolder) {
    const TCNumbers numbers;
    TState& state = *m_state;
    std::string folder = (fs::temp_directory_path() / "tarnel-batch-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return "cannot make a folder for the workbook";
    }
    state.Folder = folder;
    state.File = state.Folder / "book.xlsx";
    if (madeFolder) {
        madeFolder(state.Folder.string(), state.File.filename().string());
    }
    // libxlsxwriter's own working files there are unlinked as soon as made; the book is named only
    // while it is being written.
    std::string temporary = state.Folder.string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporary.data();
    state.Workbook = workbook_new_opt(state.File.c_str(), &options);
    if (state.Workbook == nullptr) {
        return "cannot start the workbook";
    }
    state.Sheet = workbook_add_worksheet(state.Workbook, "tarnel");
    state.Bold = workbook_add_format(state.Workbook);
    format_set_bold(state.Bold);
    state.DateTime = workbook_add_format(state.Workbook);
    format_set_num_format(state.DateTime, kDateTimeFormat);
    for (const std::string& name : header) {
        state.Widths.push_back(ColumnWidth(name));
    }
    worksheet_freeze_panes(state.Sheet, 1, 0);
    std::vector<TCell> cells;
    for (const std::string& name : header) {
        cells.push_back({name, std::nullopt});
    }
    for (std::size_t k = 0; k < cells.size() && state.Error == LXW_NO_ERROR; ++k) {
        state.Error =
            worksheet_write_string(state.Sheet, 0, static_cast<lxw_col_t>(k), header[k].c_str(), state.Bold);
    }
    state.Next = 1;
    return state.Error == LXW_NO_ERROR ? std::string() : lxw_strerror(state.Error);
}

bool TWorkbookWriter::Row(const std::vector<TCell>& cells) {
    const TCNumbers numbers;
    TState& state = *m_state;
    for (std::size_t k = 0; k < cells.size() && state.Error == LXW_NO_ERROR; ++k) {
        const auto column = static_cast<lxw_col_t>(k);
        const TCell& cell = cells[k];
        if (k < state.Widths.size() && static_cast<double>(cell.Text.size()) + 2 > state.Widths[k]) {
            // More bytes than the width in characters: counted only then, as UTF-8 has fewer.
            state.Widths[k] = std::max(state.Widths[k], ColumnWidth(cell.Text));
        }
        if (cell.DateTime) {
            const TDateTime& t = *cell.DateTime;
            lxw_datetime moment{t.Year, t.Month, t.Day, t.Hour, t.Minute, static_cast<double>(t.Second)};
            state.Error = worksheet_write_datetime(state.Sheet, state.Next, column, &moment, state.DateTime);
            if (k < state.Widths.size()) {
                state.Widths[k] = std::max(state.Widths[k], ColumnWidth(kDateTimeCharacters));
            }
        } else if (cells[k].Number) {
            state.Error = worksheet_write_number(state.Sheet, state.Next, column, *cells[k].Number, nullptr);
            state.NumbersNoted =
                state.NumbersNoted && state.Numbers.Note(state.Next, column, *cells[k].Number, state.Folder);
        } else if (!cells[k].Text.empty()) {
            state.Error =
                worksheet_write_string(state.Sheet, state.Next, column, cells[k].Text.c_str(), nullptr);
        }
    }
    ++state.Next;
    return state.Error == LXW_NO_ERROR && state.NumbersNoted;
}

std::string TWorkbookWriter::Finish(std::ostream& output) {
    const TCNumbers numbers;
    TState& state = *m_state;
    if (state.Error != LXW_NO_ERROR) {
        return lxw_strerror(state.Error);
    }
    for (std::size_t k = 0; k < state.Widths.size(); ++k) {
        const auto column = static_cast<lxw_col_t>(k);
        worksheet_set_column(state.Sheet, column, column, state.Widths[k], nullptr);
    }
    const lxw_error closed = workbook_close(std::exchange(state.Workbook, nullptr));
    if (closed != LXW_NO_ERROR) {
        return lxw_strerror(closed);
    }
    if (!state.NumbersNoted) {
        return "cannot note the numbers to write exactly";
    }
    if (std::string failed = state.Numbers.PutInto(state.File); !failed.empty()) {
        return failed;
    }
    std::ifstream book(state.File, std::ios::binary);
    output << book.rdbuf();
    return book && output ? std::string() : std::string("cannot copy the workbook");
}

#else

struct TWorkbookWriter::TState {};

bool CanWriteWorkbooks() {
    return false;
}

TWorkbookWriter::TWorkbookWriter() = default;
TWorkbookWriter::~TWorkbookWriter() = default;

std::string TWorkbookWriter::Start(const std::vector<std::string>&, const TMadeFolder&) {
    return "this build of tarnel-batch cannot write .xlsx workbooks";
}

bool TWorkbookWriter::Row(const std::vector<TCell>&) {
    return false;
}

std::string TWorkbookWriter::Finish(std::ostream&) {
    return "this build of tarnel-batch cannot write .xlsx workbooks";
}

#endif

} // namespace tarnel::spreadsheet

#include "WorkbookWriter.h"

#include "FilePath.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

#ifdef TARNEL_HAVE_XLSX
#ifndef TARNEL_XLSXWRITER_DTOA
#include "WorkbookNumbers.h"
#endif

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <atomic>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <clocale>
#include <locale.h>
#endif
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

#ifdef TARNEL_XLSXWRITER_DTOA
// Nothing to put right: see TCNumbers.
struct TExactNumbers {
    static bool Note(std::uint32_t, std::uint32_t, double, const fs::path&) { return true; }
    static std::string PutInto(const fs::path&) { return {}; }
};
#endif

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

#ifdef TARNEL_XLSXWRITER_DTOA
// This libxlsxwriter (Windows') prints numbers through its own dtoa: digits that read back as the
// same double, whatever the C locale. Nothing to switch, nor to put right afterwards.
struct TCNumbers {
    TCNumbers() {} // a guard's, as the other one is
};
#else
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
#endif

// The workbook's folder of its own, and its name as libxlsxwriter is given it.
struct TWorkFolder {
    fs::path Path;
    std::string Name;
};

#ifdef _WIN32
// libxlsxwriter, as MinGW builds it, opens its files by narrow names, which Windows reads in the
// ANSI code page: the folder is named to it in that code page where it holds every character of
// the name (a Cyrillic profile folder under code page 1251), else by its short (8.3) name.
std::optional<std::string> InCodePage(const std::wstring& name) {
    const int length = static_cast<int>(name.size());
    BOOL lost = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), length, nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), length, narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

std::optional<std::string> NarrowName(const fs::path& folder) {
    if (std::optional<std::string> name = InCodePage(folder.wstring())) {
        return name;
    }
    std::wstring shortName(MAX_PATH, L'\0');
    DWORD size = ::GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (size > shortName.size()) {
        shortName.resize(size);
        size = ::GetShortPathNameW(folder.c_str(), shortName.data(), size);
    }
    if (size == 0 || size > shortName.size()) {
        return std::nullopt;
    }
    shortName.resize(size);
    return InCodePage(shortName);
}

// Empty on success. In the user's own temporary folder, which no other user may enter.
std::string MakeWorkFolder(TWorkFolder& made) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    static std::atomic<unsigned> count{0};
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        fs::path folder = temporary / (L"tarnel-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(count++));
        if (fs::create_directory(folder, error)) {
            std::optional<std::string> name = NarrowName(folder);
            if (!name) {
                fs::remove(folder, error);
                return "the temporary folder's name is not in the system's code page: " +
                       Utf8FromPath(temporary);
            }
            made = {std::move(folder), std::move(*name)};
            return {};
        }
    }
    return "cannot make a folder for the workbook";
}
#else
std::string MakeWorkFolder(TWorkFolder& made) {
    std::string folder = (fs::temp_directory_path() / "tarnel-batch-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return "cannot make a folder for the workbook";
    }
    made = {folder, folder};
    return {};
}
#endif

} // namespace

struct TWorkbookWriter::TState {
    fs::path Folder;
    fs::path File;
    std::string FolderName; // as libxlsxwriter opens it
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
    TWorkFolder folder;
    if (std::string failure = MakeWorkFolder(folder); !failure.empty()) {
        return failure;
    }
    constexpr const char* kBook = "book.xlsx";
    state.Folder = std::move(folder.Path);
    state.FolderName = std::move(folder.Name);
    state.File = state.Folder / kBook;
    if (madeFolder) {
        madeFolder(Utf8FromPath(state.Folder), kBook);
    }
    // libxlsxwriter's own working files there are unlinked as soon as made (on Windows, deleted when
    // closed); the book is named only while it is being written. Its name is joined as bytes: a
    // std::filesystem::path made from them would read them in another code page.
    const std::string book = state.FolderName + static_cast<char>(fs::path::preferred_separator) + kBook;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = state.FolderName.data();
    state.Workbook = workbook_new_opt(book.c_str(), &options);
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

#include "WorkbookNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include <unzip.h>
#include <zip.h>

namespace tarnel::spreadsheet {

namespace fs = std::filesystem;

namespace {

// The one sheet's part, as libxlsxwriter names it.
constexpr char kSheetPart[] = "xl/worksheets/sheet1.xml";

// A double's decimal digits and exponent, "d.ddde+x" without the mantissa's trailing zeros.
std::string_view WithoutTrailingZeros(std::string_view scientific) {
    const std::size_t exponent = scientific.find('e');
    std::size_t end = exponent;
    while (end > 0 && scientific[end - 1] == '0') {
        --end;
    }
    if (end > 0 && scientific[end - 1] == '.') {
        --end;
    }
    return scientific.substr(0, end);
}

struct TNote {
    std::uint32_t Row;
    std::uint32_t Column;
    double Value;
};

// The start of a cell's element in the sheet's XML: `<c r="D3"`.
std::string CellStart(const TNote& note) {
    std::string letters;
    for (std::uint32_t n = note.Column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return "<c r=\"" + letters + std::to_string(note.Row + 1) + "\"";
}

// The noted cells, read back in the order they were written.
class TNoteReader {
public:
    TNoteReader(std::FILE* notes, std::uint64_t count) : m_notes(notes), m_left(count) { Advance(); }
    bool Failed() const { return m_failed; }
    bool Done() const { return !m_current; }
    const std::string& Start() const { return m_start; }
    std::string Text() const { return ExactNumberText(m_current->Value).value_or(std::string()); }
    void Advance() {
        m_current.reset();
        if (m_left == 0) {
            return;
        }
        TNote note{};
        if (std::fread(&note, sizeof note, 1, m_notes) != 1) {
            m_failed = true;
            return;
        }
        --m_left;
        m_current = note;
        m_start = CellStart(note);
    }

private:
    std::FILE* m_notes;
    std::uint64_t m_left;
    std::optional<TNote> m_current;
    std::string m_start;
    bool m_failed = false;
};

// Copies one row's XML (or what precedes the first row) to `out`, with the value of each noted
// cell in it replaced. False when a noted cell is there but not as a numeric cell.
bool PutRowRight(std::string_view row, TNoteReader& notes, std::string& out) {
    while (!notes.Done()) {
        const std::size_t cell = row.find(notes.Start());
        if (cell == std::string_view::npos) {
            break; // in a later row
        }
        const std::size_t cellEnd = row.find("</c>", cell);
        const std::size_t value = row.find("<v>", cell);
        const std::size_t valueEnd = row.find("</v>", cell);
        if (cellEnd == std::string_view::npos || value > cellEnd || valueEnd > cellEnd) {
            return false;
        }
        out.append(row.substr(0, value + 3));
        out.append(notes.Text());
        row.remove_prefix(valueEnd);
        notes.Advance();
    }
    out.append(row);
    return true;
}

// Inflates the sheet's part from the current entry of `from`, puts the noted cells right row by
// row, and deflates it into the current entry of `to`.
bool CopySheet(unzFile from, zipFile to, TNoteReader& notes) {
    std::vector<char> chunk(1 << 16);
    std::string pending;
    std::string out;
    for (;;) {
        const int got = unzReadCurrentFile(from, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            return false;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        const std::string_view all(pending);
        std::size_t done = 0;
        for (std::size_t end = all.find("</row>"); end != std::string_view::npos;
             end = all.find("</row>", done)) {
            end += std::strlen("</row>");
            if (!PutRowRight(all.substr(done, end - done), notes, out)) {
                return false;
            }
            done = end;
        }
        if (got == 0) { // the end of the part: what follows the last row
            if (!PutRowRight(all.substr(done), notes, out)) {
                return false;
            }
            done = all.size();
        }
        if (!out.empty() &&
            zipWriteInFileInZip(to, out.data(), static_cast<unsigned>(out.size())) != ZIP_OK) {
            return false;
        }
        out.clear();
        pending.erase(0, done);
        if (got == 0) {
            return notes.Done() && !notes.Failed();
        }
    }
}

// Copies the current entry of `from` to the current entry of `to` as its compressed bytes.
bool CopyRaw(unzFile from, zipFile to) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const int got = unzReadCurrentFile(from, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got <= 0) {
            return got == 0;
        }
        if (zipWriteInFileInZip(to, chunk.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            return false;
        }
    }
}

// Copies each entry of `from` to `to`. False on the first failure.
bool CopyEntries(unzFile from, zipFile to, TNoteReader& notes) {
    int status = unzGoToFirstFile(from);
    for (; status == UNZ_OK; status = unzGoToNextFile(from)) {
        unz_file_info64 info{};
        char name[256];
        if (unzGetCurrentFileInfo64(from, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        const bool sheet = std::strcmp(name, kSheetPart) == 0;
        const int raw = sheet ? 0 : 1;
        int method = 0;
        int level = 0;
        if (unzOpenCurrentFile2(from, &method, &level, raw) != UNZ_OK) {
            return false;
        }
        zip_fileinfo fileInfo{};
        fileInfo.dosDate = info.dosDate;
        fileInfo.internal_fa = info.internal_fa;
        fileInfo.external_fa = info.external_fa;
        const int zip64 = info.uncompressed_size > 0x7FFF'FFFF ? 1 : 0;
        if (zipOpenNewFileInZip2_64(to, name, &fileInfo, nullptr, 0, nullptr, 0, nullptr, method, level, raw,
                                    zip64) != ZIP_OK) {
            unzCloseCurrentFile(from);
            return false;
        }
        const bool copied = sheet ? CopySheet(from, to, notes) : CopyRaw(from, to);
        const bool read = unzCloseCurrentFile(from) == UNZ_OK; // also checks the sheet's CRC
        const bool written = (sheet ? zipCloseFileInZip(to)
                                    : zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc)) == ZIP_OK;
        if (!copied || !read || !written) {
            return false;
        }
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

} // namespace

std::optional<std::string> ExactNumberText(double value) {
    // Whole numbers below 2^53 are their own 16-digit text: the common case, decided at once.
    if (!std::isfinite(value) || (std::fabs(value) < 0x1p53 && value == std::trunc(value))) {
        return std::nullopt;
    }
    char shortest[32];
    char sixteen[32];
    const auto s = std::to_chars(shortest, std::end(shortest), value, std::chars_format::scientific);
    const auto d = std::to_chars(sixteen, std::end(sixteen), value, std::chars_format::scientific, 15);
    if (WithoutTrailingZeros({shortest, s.ptr}) == WithoutTrailingZeros({sixteen, d.ptr})) {
        return std::nullopt;
    }
    char text[32];
    const auto t = std::to_chars(text, std::end(text), value); // shortest, fixed or scientific
    std::string result(text, t.ptr);
    for (char& c : result) {
        c = c == 'e' ? 'E' : c; // as libxlsxwriter writes exponents
    }
    return result;
}

TExactNumbers::~TExactNumbers() {
    if (m_notes != nullptr) {
        std::fclose(m_notes);
    }
}

bool TExactNumbers::Note(std::uint32_t row, std::uint32_t column, double value, const fs::path& folder) {
    if (!ExactNumberText(value)) {
        return true;
    }
    if (m_notes == nullptr) {
        const fs::path path = folder / "exact-numbers";
        m_notes = std::fopen(path.c_str(), "w+b");
        if (m_notes == nullptr) {
            return false;
        }
        std::error_code ignored;
        fs::remove(path, ignored); // unnamed from now on: a signal leaves nothing behind
    }
    const TNote note{row, column, value};
    if (std::fwrite(&note, sizeof note, 1, m_notes) != 1) {
        return false;
    }
    ++m_count;
    return true;
}

std::string TExactNumbers::PutInto(const fs::path& book) {
    if (m_count == 0) {
        return {};
    }
    if (std::fflush(m_notes) != 0 || std::fseek(m_notes, 0, SEEK_SET) != 0) {
        return "cannot read back the numbers to write exactly";
    }
    const unzFile from = unzOpen64(book.c_str());
    if (from == nullptr) {
        return "cannot reopen the workbook";
    }
    // The open archive keeps its bytes; the new one takes its name, so that the folder never holds
    // more than the one file that a signal's clean-up removes.
    std::error_code removed;
    fs::remove(book, removed);
    const zipFile to = removed ? nullptr : zipOpen64(book.c_str(), APPEND_STATUS_CREATE);
    TNoteReader notes(m_notes, m_count);
    const bool copied = to != nullptr && CopyEntries(from, to, notes);
    const bool closed = to != nullptr && zipClose(to, nullptr) == ZIP_OK;
    unzClose(from);
    return copied && closed ? std::string() : std::string("cannot write the numbers of the workbook exactly");
}

} // namespace tarnel::spreadsheet

#include "CsvReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tarnel::spreadsheet {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

// "1 MiB" for whole mebibytes, else the bytes.
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMebibyte = std::size_t{1} << 20;
    return bytes % kMebibyte == 0 ? std::to_string(bytes / kMebibyte) + " MiB"
                                  : std::to_string(bytes) + " bytes";
}

} // namespace

TCsvError::TCsvError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), m_line(line) {}

TCsvReader::TCsvReader(std::istream& input, char delimiter, std::size_t maxRecordBytes)
    : m_input(*input.rdbuf()), m_delimiter(delimiter), m_maxRecordBytes(maxRecordBytes) {
    for (std::array<bool, 256>& ends : m_endsRun) {
        ends[static_cast<unsigned char>('\r')] = true;
        ends[static_cast<unsigned char>('\n')] = true;
    }
    m_endsRun[0][static_cast<unsigned char>(delimiter)] = true;
    m_endsRun[1][static_cast<unsigned char>('"')] = true;
}

void TCsvReader::RecordTooLong() const {
    throw TCsvError(m_recordLine, "record longer than " + SizeText(m_maxRecordBytes));
}

bool TCsvReader::Fill() {
    // Only what the stream buffer holds already is taken, so that a read that fails is met where
    // the record being read reaches it, as byte by byte.
    std::streamsize available = m_input.in_avail();
    if (available <= 0) {
        if (m_input.sgetc() == kEnd) {
            return false;
        }
        available = std::max<std::streamsize>(m_input.in_avail(), 1);
    }
    m_block.resize(kBlockBytes);
    const std::streamsize taken =
        m_input.sgetn(m_block.data(), std::min<std::streamsize>(available, kBlockBytes));
    m_next = m_block.data();
    m_end = m_next + taken;
    return taken > 0;
}

[[gnu::always_inline]] inline void TCsvReader::Count(std::size_t bytes) {
    // Counted as read, so that no record, however its bytes run, grows past the bound.
    m_recordBytes += bytes;
    if (m_recordBytes > m_maxRecordBytes) [[unlikely]] {
        RecordTooLong();
    }
}

[[gnu::always_inline]] inline int TCsvReader::Get() {
    if (m_next == m_end && !Fill()) {
        return kEnd;
    }
    Count(1);
    return static_cast<unsigned char>(*m_next++);
}

[[gnu::always_inline]] inline int TCsvReader::Peek() {
    if (m_next == m_end && !Fill()) {
        return kEnd;
    }
    return static_cast<unsigned char>(*m_next);
}

const char* TCsvReader::RunEnd(const char* from, bool quoted) const {
    const std::array<bool, 256>& ends = m_endsRun[quoted ? 1 : 0];
    while (from != m_end && !ends[static_cast<unsigned char>(*from)]) {
        ++from;
    }
    return from;
}

void TCsvReader::TakeRun(std::string& field, bool quoted) {
    const char* const run = RunEnd(m_next, quoted);
    Count(static_cast<std::size_t>(run - m_next));
    field.append(m_next, run);
    m_next = run;
}

void TCsvReader::EndLine(int c) {
    if (c == '\r' && Peek() == '\n') {
        Get();
    }
    ++m_line;
}

bool TCsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    m_unclosed = false;
    m_recordLine = m_line;
    m_recordBytes = 0;
    int c = Get();
    while (c == '\r' || c == '\n') { // empty lines
        EndLine(c);
        m_recordLine = m_line;
        m_recordBytes = 0;
        c = Get();
    }
    if (c == kEnd) {
        return false;
    }
    fields.emplace_back();
    for (;;) {
        std::string& field = fields.back();
        if (c == '"' && field.empty()) {
            // Quoted field: runs to the quote that is not doubled.
            for (;;) {
                TakeRun(field, true);
                c = Get();
                if (c == kEnd) {
                    m_unclosed = true; // the record is what was read; the caller reports it
                    m_recordEndLine = m_line;
                    return true;
                }
                if (c == '"') {
                    if (Peek() != '"') {
                        break;
                    }
                    Get();
                } else if (c == '\r' || c == '\n') {
                    if (c == '\r' && Peek() == '\n') {
                        field += '\r';
                        c = Get();
                    }
                    ++m_line;
                }
                field += static_cast<char>(c);
            }
            c = Get();
        }
        // Unquoted text, and text after a closing quote, runs to the separator; a quote in it is an
        // ordinary character, as spreadsheets take it.
        while (c != m_delimiter && c != '\r' && c != '\n' && c != kEnd) {
            // `c` is the byte before m_next, in the block still: the run starts with it.
            --m_next;
            --m_recordBytes;
            TakeRun(field, false);
            c = Get();
        }
        if (c == m_delimiter) {
            fields.emplace_back();
            c = Get();
            continue;
        }
        m_recordEndLine = m_line;
        if (c != kEnd) {
            EndLine(c);
        }
        return true;
    }
}

bool TCsvReader::ScanPlainRecord(std::vector<std::string_view>& fields) {
    const char* const start = m_next;
    if (start == m_end || *start == '"' || *start == '\r' || *start == '\n') {
        return false;
    }
    const char* field = start;
    const char* stop = nullptr; // the line break that ends the record
    for (const char* c = start; stop == nullptr;) {
        c = RunEnd(c, false);
        if (c == m_end) {
            return false;
        }
        fields.emplace_back(field, static_cast<std::size_t>(c - field));
        if (*c != m_delimiter) {
            stop = c;
            break;
        }
        ++c;
        if (c == m_end || *c == '"') {
            return false;
        }
        field = c;
    }
    const char* c = stop;
    // A CR at the block's end may have its LF in the next block.
    if (*c++ == '\r') {
        if (c == m_end) {
            return false;
        }
        c += *c == '\n' ? 1 : 0;
    }
    const auto bytes = static_cast<std::size_t>(c - start);
    if (bytes > m_maxRecordBytes) {
        return false; // for Next to report
    }
    m_unclosed = false;
    m_recordLine = m_line++;
    m_recordEndLine = m_recordLine;
    m_recordBytes = bytes;
    m_next = c;
    m_inPlace = {start, static_cast<std::size_t>(stop - start)};
    return true;
}

bool TCsvReader::NextViews(std::vector<std::string_view>& fields) {
    fields.clear();
    m_inPlace = {};
    if (m_next != m_end && ScanPlainRecord(fields)) {
        return true;
    }
    fields.clear();
    if (!Next(m_copies)) {
        return false;
    }
    fields.assign(m_copies.begin(), m_copies.end());
    return true;
}

} // namespace tarnel::spreadsheet

#include "CsvReader.h"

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
    : m_input(*input.rdbuf()), m_delimiter(delimiter), m_maxRecordBytes(maxRecordBytes) {}

void TCsvReader::RecordTooLong() const {
    throw TCsvError(m_recordLine, "record longer than " + SizeText(m_maxRecordBytes));
}

int TCsvReader::Get() {
    // Counted as read, so that no record, however its bytes run, grows past the bound.
    if (++m_recordBytes > m_maxRecordBytes) [[unlikely]] {
        RecordTooLong();
    }
    return m_input.sbumpc();
}

int TCsvReader::Peek() {
    return m_input.sgetc();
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
                c = Get();
                if (c == kEnd) {
                    m_unclosed = true; // the record is what was read; the caller reports it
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
            field += static_cast<char>(c);
            c = Get();
        }
        if (c == m_delimiter) {
            fields.emplace_back();
            c = Get();
            continue;
        }
        if (c != kEnd) {
            EndLine(c);
        }
        return true;
    }
}

} // namespace tarnel::spreadsheet

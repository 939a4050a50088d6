/*
 * Splits delimited text into records one character at a time, straight from the stream's buffer. A
 * call of Next skips blank lines, then fills the caller's vector with one record's fields,
 * unquoted. The line count carries over from call to call and feeds the errors, so line breaks
 * inside quotes have to be counted too.
 */
#include "batch/CsvReader.h"

namespace tarnel::batch {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

} // namespace

TCsvError::TCsvError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": malformed CSV line: " + reason), m_line(line) {}

TCsvReader::TCsvReader(std::istream& input, char delimiter)
    : m_input(*input.rdbuf()), m_delimiter(delimiter) {}

int TCsvReader::Get() {
    return m_input.sbumpc();
}

int TCsvReader::Peek() {
    return m_input.sgetc();
}

// CR LF, a lone LF and a lone CR each count as one line, because the LF after a CR is consumed
// here.
void TCsvReader::EndLine(int c) {
    if (c == '\r' && Peek() == '\n') {
        Get();
    }
    ++m_line;
}

// The record a,"b""c" gives the fields a and b"c, and a trailing delimiter as in a, adds an empty
// last field. At the end of input fields is left empty and the result is false.
bool TCsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    int c = Get();
    while (c == '\r' || c == '\n') { // empty lines
        EndLine(c);
        c = Get();
    }
    if (c == kEnd) {
        return false;
    }
    // Taken after the blank lines, so an unclosed quote is reported where its record starts, not
    // at the end of input where it is noticed.
    m_recordLine = m_line;
    fields.emplace_back();
    for (;;) {
        std::string& field = fields.back();
        if (c == '"' && field.empty()) {
            // Quoted field: runs to the quote that is not doubled.
            for (;;) {
                c = Get();
                if (c == kEnd) {
                    throw TCsvError(m_recordLine, "a quoted field is not closed");
                }
                if (c == '"') {
                    if (Peek() != '"') {
                        break;
                    }
                    Get();
                } else if (c == '\r' || c == '\n') {
                    // A line break inside quotes is kept as it was read, CR LF as both characters,
                    // yet counts as one line.
                    if (c == '\r' && Peek() == '\n') {
                        field += '\r';
                        c = Get();
                    }
                    ++m_line;
                }
                // A doubled quote also arrives here with c still a quote, so the pair adds one.
                field += static_cast<char>(c);
            }
            c = Get();
            if (c != m_delimiter && c != '\r' && c != '\n' && c != kEnd) {
                throw TCsvError(m_line, "text after the closing quote of a field");
            }
        } else {
            while (c != m_delimiter && c != '\r' && c != '\n' && c != kEnd) {
                if (c == '"') {
                    throw TCsvError(m_line, "a quote inside an unquoted field");
                }
                field += static_cast<char>(c);
                c = Get();
            }
        }
        if (c == m_delimiter) {
            fields.emplace_back();
            c = Get();
            continue;
        }
        // The last record may end without a line break.
        if (c != kEnd) {
            EndLine(c);
        }
        return true;
    }
}

} // namespace tarnel::batch

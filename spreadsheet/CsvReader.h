#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnel::spreadsheet {

// A record longer than the reader takes. what(): "line N: <reason>".
class TCsvError : public std::runtime_error {
public:
    TCsvError(std::size_t line, const std::string& reason);
    std::size_t Line() const { return m_line; }

private:
    std::size_t m_line;
};

// Streams CSV records from `input` as spreadsheets write and read them, one at a time, in memory
// bounded by `maxRecordBytes`: a record longer than that (its fields with their quotes and
// separators) is an error. Records end with CRLF, LF or CR; quoted fields may hold delimiters,
// doubled quotes and line breaks; a quote inside an unquoted field, or text after a closing quote,
// is an ordinary character. Empty lines are skipped. The bytes are taken as they are: decoding is
// TDecodingBuffer's.
class TCsvReader {
public:
    static constexpr std::size_t DefaultMaxRecordBytes = std::size_t{1} << 20;

    TCsvReader(std::istream& input, char delimiter, std::size_t maxRecordBytes = DefaultMaxRecordBytes);

    // Reads the next record into `fields`; false at the end of the input. Throws TCsvError, and lets
    // through the std::ios_base::failure of a stream buffer that fails to read.
    bool Next(std::vector<std::string>& fields);
    // Whether the last record read ended inside a quoted field that the input left open.
    bool Unclosed() const { return m_unclosed; }
    // The physical line, from 1, on which the last record read began.
    std::size_t RecordLine() const { return m_recordLine; }
    // The physical line being read.
    std::size_t Line() const { return m_line; }

private:
    int Get();
    [[noreturn]] void RecordTooLong() const;
    int Peek();
    // Consumes a line break whose first character `c` has just been read.
    void EndLine(int c);

    std::streambuf& m_input;
    char m_delimiter;
    std::size_t m_maxRecordBytes;
    std::size_t m_recordBytes = 0;
    bool m_unclosed = false;
    std::size_t m_line = 1;
    std::size_t m_recordLine = 0;
};

} // namespace tarnel::spreadsheet

#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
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
    // The same record as views of its fields, valid until the next read: into the block read where
    // the record lies whole in it and opens no quote (most records), else into copies.
    bool NextViews(std::vector<std::string_view>& fields);
    // The bytes of the last record NextViews viewed in place, without its line break, valid as its
    // views are; empty for any other record. Its fields are these bytes split at every delimiter
    // (none of them opens a quote). A writer echoes them whole where no field needs change.
    std::string_view InPlaceText() const { return m_inPlace; }
    // Whether the last record read ended inside a quoted field that the input left open.
    bool Unclosed() const { return m_unclosed; }
    // The physical line, from 1, on which the last record read began.
    std::size_t RecordLine() const { return m_recordLine; }
    // The physical line on which the last record read ended.
    std::size_t RecordEndLine() const { return m_recordEndLine; }
    // The physical line being read.
    std::size_t Line() const { return m_line; }

private:
    static constexpr std::streamsize kBlockBytes = 1 << 16;

    // Takes the next bytes the stream buffer holds into the block; false at the end of the input.
    bool Fill();
    void Count(std::size_t bytes);
    int Get();
    // Appends to `field` the bytes of the block up to the next that ends an unquoted (or quoted)
    // run: the delimiter (or a quote) or a line break.
    void TakeRun(std::string& field, bool quoted);
    // The first byte from `from` on in the block that ends an unquoted (or quoted) run, or the
    // block's end.
    const char* RunEnd(const char* from, bool quoted) const;
    // The fields of a record that lies whole in the block and opens no quote, then past it; false,
    // with nothing taken, for any other.
    bool ScanPlainRecord(std::vector<std::string_view>& fields);
    [[noreturn]] void RecordTooLong() const;
    int Peek();
    // Consumes a line break whose first character `c` has just been read.
    void EndLine(int c);

    std::streambuf& m_input;
    char m_delimiter;
    // [quoted][byte]: whether the byte ends a run, looked up in place of three comparisons a byte.
    std::array<std::array<bool, 256>, 2> m_endsRun{};
    std::size_t m_maxRecordBytes;
    std::size_t m_recordBytes = 0;
    bool m_unclosed = false;
    std::size_t m_line = 1;
    std::size_t m_recordLine = 0;
    std::size_t m_recordEndLine = 0;
    // Bytes taken from the stream and not yet read: read in blocks, records are split by scanning
    // runs of bytes rather than byte by byte.
    std::vector<char> m_block;
    const char* m_next = nullptr;
    const char* m_end = nullptr;
    std::vector<std::string> m_copies; // the fields of a record that NextViews could not view in place
    std::string_view m_inPlace;
};

} // namespace tarnel::spreadsheet

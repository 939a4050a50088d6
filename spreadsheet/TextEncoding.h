#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace tarnel::spreadsheet {

enum class TEncoding { Utf8, Cp1251 };

// Serves the bytes of `source` as UTF-8 for the CSV reader: a UTF-8 byte-order mark is dropped,
// Windows-1251 is converted (by a fixed table: the one single-byte code page needs no iconv, and
// the conversion stays the same on every system), UTF-8 is checked. With no encoding given it is
// told from the first 64 KiB: a byte-order mark or valid UTF-8 means UTF-8, anything else
// Windows-1251. A byte that does not decode is served as U+FFFD and kept, with its line, for
// TakeUndecodable: one bad byte spoils its row, not the whole input. A read failure of `source`
// goes through. Constant memory: one chunk at a time.
class TDecodingBuffer : public std::streambuf {
public:
    TDecodingBuffer(std::streambuf& source, std::optional<TEncoding> encoding);

    TEncoding Encoding() const { return m_encoding; }
    bool ByteOrderMark() const { return m_byteOrderMark; }
    // The first line of the text that is not empty, decoded, without its line break (at most the
    // first chunk of it).
    const std::string& FirstLine() const { return m_firstLine; }
    // "line N: <why>" for the first byte that did not decode on lines `first` to `last` (counted as
    // the CSV reader counts them: CR, LF and CRLF end a line), if any; those on lines up to `last`
    // are forgotten. Asked line by line in order, it holds no more than the chunks read ahead.
    std::optional<std::string> TakeUndecodable(std::size_t first, std::size_t last);

protected:
    int_type underflow() override;

private:
    bool Fill();
    void Decode(std::string_view raw, bool atEnd);
    // Serves U+FFFD for the byte at `raw[at]` and keeps why, with its line.
    void Undecodable(std::string_view raw, std::size_t at, std::string reason);

    struct TUndecodable {
        std::size_t Line;
        std::string Reason;
    };

    std::streambuf& m_source;
    TEncoding m_encoding = TEncoding::Utf8;
    bool m_byteOrderMark = false;
    std::string m_chunk;   // the last chunk read from the source
    std::string m_raw;     // read but not yet decoded: the start of a sequence cut by a chunk's end
    std::string m_decoded; // what is being served
    std::string m_firstLine;
    std::size_t m_linesServed = 0; // line breaks in what was served before m_decoded
    bool m_servedEndsInCr = false; // a CR last: an LF after it ends no line of its own
    std::size_t m_countedTo = 0;   // where in the raw text being decoded the lines are counted to
    std::size_t m_countedLines = 0;
    bool m_countedEndsInCr = false;
    std::deque<TUndecodable> m_undecodable; // the first bad byte of each line, in order
    bool m_atEnd = false;
};

// Writes the UTF-8 it is given to `target` in `encoding`, after a UTF-8 byte-order mark when
// asked. A character that Windows-1251 lacks is written as '?': callers check with
// FirstUnencodable first, so that none is lost without a word.
class TEncodingBuffer : public std::streambuf {
public:
    TEncodingBuffer(std::streambuf& target, TEncoding encoding, bool byteOrderMark);
    ~TEncodingBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    // Encodes what the put area holds and hands it on; false once the target has failed.
    bool Drain();

    std::streambuf& m_target;
    TEncoding m_encoding;
    std::string m_buffer;  // the put area
    std::string m_pending; // UTF-8 not yet encoded (a sequence may arrive in pieces)
    std::string m_encoded;
    bool m_failed = false;
};

// The first character of `utf8` that `encoding` cannot hold, if any.
std::optional<char32_t> FirstUnencodable(std::string_view utf8, TEncoding encoding);

// "utf-8" or "cp1251" (as the options name them), or nothing.
std::optional<TEncoding> EncodingNamed(std::string_view name);

} // namespace tarnel::spreadsheet

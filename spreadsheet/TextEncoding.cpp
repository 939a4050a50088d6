/*
 * Stream buffers that convert between a file's encoding, UTF-8 or Windows-1251, and the UTF-8 used
 * inside. TDecodingBuffer settles the encoding from the first chunk in its constructor; after that
 * underflow calls Fill, which reads a chunk and has Decode make it the get area. Bytes that do not
 * decode become U+FFFD and are noted by line for TakeUndecodable. TEncodingBuffer collects text in
 * its put area, and Drain encodes it and passes it to the target. A UTF-8 sequence cut between two
 * pieces is held back until the rest arrives.
 */
#include "TextEncoding.h"

#include "TextExcerpt.h"
#include "Utf16Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarnel::spreadsheet {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// Line breaks as the CSV reader counts them: CR, LF and CRLF each end one line. `endsInCr` carries
// a CR at the end of one piece of text to the next.
std::size_t LineBreaks(std::string_view text, bool& endsInCr) {
    // Leaves endsInCr as it was, so an empty piece between a CR and its LF does not make them two
    // breaks.
    if (text.empty()) {
        return 0;
    }
    std::size_t breaks = 0;
    if (text.find('\r') == std::string_view::npos) { // the usual file, counted quickly
        breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        // An LF in front is the second half of a CRLF whose CR was counted with the piece before:
        // "a\r" then "\nb\n" gives 1 and 1, not 1 and 2.
        breaks -= endsInCr && text.front() == '\n' ? 1U : 0U;
    } else {
        for (const char c : text) {
            breaks += c == '\r' || (c == '\n' && !endsInCr) ? 1U : 0U;
            endsInCr = c == '\r';
        }
    }
    endsInCr = text.back() == '\r';
    return breaks;
}

// Windows-1251 bytes 0x80 to 0xFF as Unicode; 0 where the code page defines nothing (0x98).
// clang-format off
constexpr std::array<char16_t, 128> kCp1251{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 8_
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 9_
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A_
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B_
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C_
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D_
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E_
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F_
};
// clang-format on

int SequenceLength(std::string_view text, std::size_t i) {
    // Positive is the length of a whole sequence, 0 a byte that starts no valid one, negative a
    // sequence that the end of the text cuts short.
    return DecodeUtf8(text, i).Length;
}

bool IsUtf8(std::string_view text, bool atEnd) {
    for (std::size_t i = 0; i < text.size();) {
        const int length = SequenceLength(text, i);
        // A cut sequence condemns the text only at the end of the input; before that its remaining
        // bytes may still come.
        if (length == 0 || (length < 0 && atEnd)) {
            return false;
        }
        if (length < 0) {
            return true; // cut by the chunk's end
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

std::optional<char32_t> FirstUnencodable(std::string_view utf8, TEncoding encoding) {
    if (encoding != TEncoding::Cp1251) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const TUtf8Sequence sequence = DecodeUtf8(utf8, i);
        // A malformed byte stands as U+FFFD, which the table lacks, so it is reported as
        // unencodable too.
        const char32_t c = sequence.Length > 0 ? sequence.CodePoint : 0xFFFD;
        // Zero is the table's mark for an undefined byte, so finding it there must not count as a
        // match.
        if (c == 0 || std::find(kCp1251.begin(), kCp1251.end(), c) == kCp1251.end()) {
            return c;
        }
        i += sequence.Length > 0 ? static_cast<std::size_t>(sequence.Length) : 1;
    }
    return std::nullopt;
}

std::optional<TEncoding> EncodingNamed(std::string_view name) {
    // Compared exactly, case included: "UTF-8" is not recognised.
    if (name == "utf-8" || name == "utf8") {
        return TEncoding::Utf8;
    }
    if (name == "cp1251" || name == "windows-1251") {
        return TEncoding::Cp1251;
    }
    return std::nullopt;
}

TDecodingBuffer::TDecodingBuffer(std::streambuf& source, std::optional<TEncoding> encoding)
    : m_source(source) {
    std::string first(kChunk, '\0');
    first.resize(
        static_cast<std::size_t>(m_source.sgetn(first.data(), static_cast<std::streamsize>(kChunk))));
    // A short read is taken as the end of the input. This is worked out before the byte-order mark
    // is erased, since erasing it would make a full chunk look short.
    const bool atEnd = first.size() < kChunk;
    // Dropped whatever the encoding: a file saved as Windows-1251 may still begin with one.
    if (first.starts_with("\xEF\xBB\xBF")) {
        m_byteOrderMark = true;
        first.erase(0, 3);
    }
    // A given encoding wins over the mark and the bytes. Otherwise the first chunk decides for the
    // whole input, and plain ASCII there counts as UTF-8.
    m_encoding = encoding ? *encoding
                          : (m_byteOrderMark || IsUtf8(first, atEnd) ? TEncoding::Utf8 : TEncoding::Cp1251);
    m_atEnd = first.empty();
    // Told that more may come even after a short read: a cut sequence then waits in m_raw until
    // Fill reads nothing and decodes it as the end.
    Decode(first, false);
    // The first line that has something on it: blank lines before a header are skipped.
    const std::size_t lineStart = std::min(m_decoded.find_first_not_of("\r\n"), m_decoded.size());
    // The start is clamped to the text's size because substr throws past it; a chunk of nothing
    // but line breaks gives an empty first line. For "\r\nA;B\r\n" the start is 2, the end 5 and
    // the line "A;B".
    const std::size_t lineEnd = m_decoded.find_first_of("\r\n", lineStart);
    m_firstLine = m_decoded.substr(lineStart, lineEnd == std::string::npos ? lineEnd : lineEnd - lineStart);
    // The get area points into m_decoded, so it has to be set again after Decode changes that
    // string.
    setg(m_decoded.data(), m_decoded.data(), m_decoded.data() + m_decoded.size());
}

void TDecodingBuffer::Undecodable(std::string_view raw, std::size_t at, std::string reason) {
    // Counting resumes where the last call stopped, so within one Decode the positions must not go
    // backwards.
    m_countedLines += LineBreaks(raw.substr(m_countedTo, at - m_countedTo), m_countedEndsInCr);
    m_countedTo = at;
    const std::size_t line = m_countedLines + 1;
    // One entry a line, with the reason of its first bad byte; later ones on that line are still
    // replaced. Entries therefore stand in rising line order, on which TakeUndecodable relies.
    if (m_undecodable.empty() || m_undecodable.back().Line != line) {
        m_undecodable.push_back({line, std::move(reason)});
    }
    m_decoded += "\xEF\xBF\xBD";
}

std::optional<std::string> TDecodingBuffer::TakeUndecodable(std::size_t first, std::size_t last) {
    while (!m_undecodable.empty() && m_undecodable.front().Line < first) {
        m_undecodable.pop_front();
    }
    std::optional<std::string> found;
    if (!m_undecodable.empty() && m_undecodable.front().Line <= last) {
        found = "line " + std::to_string(m_undecodable.front().Line) + ": " + m_undecodable.front().Reason;
    }
    while (!m_undecodable.empty() && m_undecodable.front().Line <= last) {
        m_undecodable.pop_front();
    }
    return found;
}

void TDecodingBuffer::Decode(std::string_view raw, bool atEnd) {
    m_decoded.clear();
    m_countedTo = 0;
    // Starts from the breaks in the text already served, so reported lines are those of the whole
    // input and not of the chunk.
    m_countedLines = m_linesServed;
    m_countedEndsInCr = m_servedEndsInCr;
    if (m_encoding == TEncoding::Cp1251) {
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const auto byte = static_cast<unsigned char>(raw[k]);
            if (byte < 0x80) {
                m_decoded += raw[k];
                continue;
            }
            // The table starts at byte 0x80: 0xC0 is entry 64, U+0410.
            const char16_t unit = kCp1251[byte - 0x80];
            if (unit == 0) {
                Undecodable(raw, k, "the byte " + HexByte(byte) + " is not a Windows-1251 character");
                continue;
            }
            AppendUtf8(m_decoded, unit);
        }
        return;
    }
    // m_raw may begin with a sequence the last chunk cut: 0xD0 left from there and 0x90 in front
    // of this one decode together as U+0410.
    m_raw.append(raw);
    std::size_t i = 0;
    std::size_t copied = 0; // m_raw before this is in m_decoded
    while (i < m_raw.size()) {
        if (static_cast<unsigned char>(m_raw[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceLength(m_raw, i);
        if (length > 0) {
            i += static_cast<std::size_t>(length);
            continue;
        }
        if (length < 0 && !atEnd) {
            break; // the rest comes with the next chunk
        }
        m_decoded.append(m_raw, copied, i - copied);
        Undecodable(m_raw, i,
                    "the byte " + HexByte(static_cast<unsigned char>(m_raw[i])) +
                        " is not valid UTF-8 (try --encoding cp1251)");
        // Steps over the one bad byte, keeping it out of the copied text, and tries again from the
        // byte after it.
        copied = ++i;
    }
    if (copied == 0 && i == m_raw.size()) {
        m_decoded.swap(m_raw); // all of it, as it came: no copy
        m_raw.clear();
        return;
    }
    m_decoded.append(m_raw, copied, i - copied);
    // What stays is the cut sequence, now at the front for the next chunk to complete.
    m_raw.erase(0, i);
}

bool TDecodingBuffer::Fill() {
    // Must come before Decode, which overwrites the served text and numbers its lines from this
    // total.
    m_linesServed += LineBreaks(m_decoded, m_servedEndsInCr);
    // One buffer for every chunk: a new one would be zeroed each time, 64 KiB for 2,700 rows.
    m_chunk.resize(kChunk);
    // Repeats because a chunk can decode to nothing, as when it holds just the first byte of a
    // longer sequence. The read that returns nothing still goes through Decode, which then turns a
    // sequence left unfinished into replacements.
    while (!m_atEnd) {
        const auto size =
            static_cast<std::size_t>(m_source.sgetn(m_chunk.data(), static_cast<std::streamsize>(kChunk)));
        m_atEnd = size == 0;
        Decode({m_chunk.data(), size}, m_atEnd);
        if (!m_decoded.empty()) {
            setg(m_decoded.data(), m_decoded.data(), m_decoded.data() + m_decoded.size());
            return true;
        }
    }
    return false;
}

TDecodingBuffer::int_type TDecodingBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    return Fill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

TEncodingBuffer::TEncodingBuffer(std::streambuf& target, TEncoding encoding, bool byteOrderMark)
    : m_target(target), m_encoding(encoding), m_buffer(kChunk, '\0') {
    // The mark is parked in m_encoded rather than written, so output that gets no text gets no
    // mark either.
    if (byteOrderMark && encoding == TEncoding::Utf8) {
        m_encoded = "\xEF\xBB\xBF";
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

TEncodingBuffer::~TEncodingBuffer() {
    // The result is lost here, so a caller that must know whether the last text was written has to
    // sync first. The target must still be alive at this point.
    Drain();
}

bool TEncodingBuffer::Drain() {
    const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Resets the pointers alone; the bytes that text views stay in m_buffer until something new is
    // put there, after this call.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    // A failure is lasting: later text is discarded, not sent after a gap.
    if (m_failed) {
        return false;
    }
    if (text.empty()) {
        return true; // the byte-order mark waits for the first record
    }
    std::string_view encoded = text;
    if (m_encoding == TEncoding::Cp1251) {
        // Joined to what the last drain held back, as the put area can fill in the middle of a
        // character.
        m_pending.append(text);
        std::size_t i = 0;
        while (i < m_pending.size()) {
            const auto byte = static_cast<unsigned char>(m_pending[i]);
            if (byte < 0x80) {
                m_encoded += static_cast<char>(byte);
                ++i;
                continue;
            }
            const TUtf8Sequence sequence = DecodeUtf8(m_pending, i);
            const int length = sequence.Length;
            if (length < 0) {
                break; // the rest of the sequence is still to come
            }
            const char32_t c = length > 0 ? sequence.CodePoint : 0xFFFD;
            const auto found = std::find(kCp1251.begin(), kCp1251.end(), c);
            // U+0410 is entry 64 and becomes 0xC0. A character the code page lacks and a malformed
            // byte both become '?'.
            m_encoded +=
                found != kCp1251.end() && c != 0 ? static_cast<char>(0x80 + (found - kCp1251.begin())) : '?';
            i += length > 0 ? static_cast<std::size_t>(length) : 1;
        }
        m_pending.erase(0, i);
        encoded = m_encoded;
    } else if (!m_encoded.empty()) {
        m_encoded.append(text); // after the byte-order mark
        encoded = m_encoded;
    }
    const auto size = static_cast<std::streamsize>(encoded.size());
    m_failed = m_target.sputn(encoded.data(), size) != size;
    // Cleared after the write, since encoded may view this string.
    m_encoded.clear();
    return !m_failed;
}

std::streamsize TEncodingBuffer::xsputn(const char* text, std::streamsize count) {
    // A block of UTF-8 goes to the target as it is, after what the put area holds: through the put
    // area every byte would be copied twice.
    if (m_encoding != TEncoding::Utf8 || count < static_cast<std::streamsize>(m_buffer.size())) {
        return std::streambuf::xsputn(text, count);
    }
    // Earlier text has to reach the target first, or the block would overtake it.
    if (!Drain()) {
        return 0;
    }
    if (!m_encoded.empty()) { // the byte-order mark, before the first record
        const auto size = static_cast<std::streamsize>(m_encoded.size());
        m_failed = m_target.sputn(m_encoded.data(), size) != size;
        m_encoded.clear();
    }
    // The block is not sent when writing the mark has failed.
    m_failed = m_failed || m_target.sputn(text, count) != count;
    return m_failed ? 0 : count;
}

TEncodingBuffer::int_type TEncodingBuffer::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    // The drain has emptied the put area, so there is room for the character. An eof argument asks
    // for the flush alone, and not_eof turns it into a value that reports success.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TEncodingBuffer::sync() {
    // The target is synced after the drain, so that it flushes this text too, and not at all when
    // the drain fails.
    return Drain() && m_target.pubsync() == 0 ? 0 : -1;
}

} // namespace tarnel::spreadsheet

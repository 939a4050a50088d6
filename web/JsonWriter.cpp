/*
 * Builds JSON by appending to one string, with chained calls. A single flag, m_first, tells
 * Separate whether the next item goes without a comma: opening a container sets it, and writing a
 * value or closing a container clears it. No nesting is tracked, so callers must pair each Begin
 * with its End and follow each Key with one value.
 */
#include "JsonWriter.h"

#include "Utf16Text.h"

namespace tarnel::web {

void TJsonWriter::Separate() {
    if (!m_first) {
        m_text += ',';
    }
    m_first = false;
}

TJsonWriter& TJsonWriter::BeginObject() {
    Separate();
    m_text += '{';
    m_first = true;
    return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
    m_text += '}';
    // The closed container is itself an item of its parent, so even after an empty one the next
    // sibling needs a comma.
    m_first = false;
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
    Separate();
    m_text += '[';
    m_first = true;
    return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
    m_text += ']';
    m_first = false;
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view key) {
    Utf8String(key);
    m_text += ':';
    m_first = true; // the value follows the colon without a comma
    return *this;
}

TJsonWriter& TJsonWriter::String(std::u16string_view text) {
    return Utf8String(ToUtf8(text));
}

TJsonWriter& TJsonWriter::Utf8String(std::string_view text) {
    Separate();
    m_text += '"';
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could compare below
        // 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            m_text += '\\';
            m_text += c;
        } else if (c == '\n') {
            m_text += "\\n";
        } else if (c == '\t') {
            m_text += "\\t";
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            m_text += "\\u00";
            m_text += kHex[byte >> 4];
            m_text += kHex[byte & 15];
        } else {
            m_text += c;
        }
    }
    m_text += '"';
    return *this;
}

TJsonWriter& TJsonWriter::Integer(long long value) {
    Separate();
    m_text += std::to_string(value);
    return *this;
}

TJsonWriter& TJsonWriter::Boolean(bool value) {
    Separate();
    m_text += value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null() {
    Separate();
    m_text += "null";
    return *this;
}

// Inserted verbatim, so `json` must already be one complete value.
TJsonWriter& TJsonWriter::Json(std::string_view json) {
    Separate();
    m_text += json;
    return *this;
}

} // namespace tarnel::web

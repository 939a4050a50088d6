#include "TextExcerpt.h"

namespace tarnel {

std::string HexByte(unsigned char byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

std::string QuotedEscape(char32_t c) {
    switch (c) {
    case U'\0':
        return "\\0";
    case U'\t':
        return "\\t";
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\u061C': // the Arabic letter mark
    case U'\u200E': // the left-to-right and right-to-left marks
    case U'\u200F':
    case U'\u202A': // embeddings, overrides and their end
    case U'\u202B':
    case U'\u202C':
    case U'\u202D':
    case U'\u202E':
    case U'\u2066': // isolates and their end
    case U'\u2067':
    case U'\u2068':
    case U'\u2069':
        return "\\u" + HexByte(static_cast<unsigned char>(c >> 8)).substr(2) +
               HexByte(static_cast<unsigned char>(c & 0xFF)).substr(2);
    default:
        if (c < 0x20 || c == 0x7F) {
            return "\\x" + HexByte(static_cast<unsigned char>(c)).substr(2);
        }
        return {};
    }
}

std::string TextExcerpt(std::string_view text) {
    constexpr std::size_t kShownCharacters = 40;
    std::string out;
    std::size_t characters = 0;
    for (std::size_t k = 0; k < text.size();) {
        if (characters++ == kShownCharacters) {
            out += "…";
            break;
        }
        // One character: its lead byte and continuation bytes. Only the escaped characters are
        // decoded (all of them are one, two or three bytes long); any other is copied as it is.
        std::size_t end = k + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const auto lead = static_cast<unsigned char>(text[k]);
        char32_t c = 0xFFFD;
        if (lead < 0x80) {
            c = lead;
        } else if (end - k == 2 && (lead & 0xE0) == 0xC0) {
            c = (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(text[k + 1]) & 0x3F);
        } else if (end - k == 3 && (lead & 0xF0) == 0xE0) {
            c = (char32_t{lead} & 0x0F) << 12 |
                (char32_t{static_cast<unsigned char>(text[k + 1])} & 0x3F) << 6 |
                (static_cast<unsigned char>(text[k + 2]) & 0x3F);
        }
        const std::string escape = QuotedEscape(c);
        if (escape.empty()) {
            out.append(text.substr(k, end - k));
        } else {
            out += escape;
        }
        k = end;
    }
    return out;
}

} // namespace tarnel

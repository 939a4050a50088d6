/*
 * Converts text between UTF-16 and UTF-8, putting U+FFFD in place of what is malformed. ToUtf8
 * joins surrogate pairs into code points and hands all but ASCII to AppendUtf8. ToUtf16 walks the
 * bytes with DecodeUtf8, which reports a sequence's length or why there is none, and splits code
 * points from U+10000 up into pairs. The functions share no state.
 */
#include "Utf16Text.h"

namespace tarnel {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// The value is not checked: a surrogate or one past U+10FFFF would give malformed bytes, so the
// caller must rule them out. U+0445 becomes 0xC0 | 0x11 and 0x80 | 0x05, that is D1 85.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) { // numbers and most fields: a byte each, without the general encoder's call
            out += static_cast<char>(c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DCE6 gives 0x10000 + (0x3D << 10) + 0xE6 = U+1F4E6.
            AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// `i` must be below text.size(), as the lead byte is read without a check.
TUtf8Sequence DecodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char lead = byte(i);
    int length = 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
        c = lead & 0x07u;
    } else {
        return {};
    }
    for (int k = 1; k < length; ++k) {
        const std::size_t at = i + static_cast<std::size_t>(k);
        // Reached only when the bytes so far fit, so E2 80 is unfinished (-1) while E2 41 is
        // malformed (0).
        if (at >= text.size()) {
            return {0xFFFD, -1};
        }
        const unsigned char next = byte(at);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return {};
        }
        c = c << 6 | (next & 0x3Fu);
    }
    return {c, length};
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: a byte yields at most one unit, and four bytes yield two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Sequence sequence = DecodeUtf8(text, i);
        const char32_t c = sequence.Length > 0 ? sequence.CodePoint : 0xFFFD;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        // After a malformed or unfinished sequence only its first byte is skipped, so the bytes
        // after it are tried as leads of their own: C0 AF gives two U+FFFD.
        i += sequence.Length > 0 ? static_cast<std::size_t>(sequence.Length) : 1;
    }
    return out;
}

} // namespace tarnel

#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// The UTF-8 sequence at text[i]. Length is its byte count and CodePoint its character; Length is 0
// when the bytes there are not a well-formed sequence (overlong forms, surrogates and values beyond
// U+10FFFF are not), and -1 when the text ends inside a sequence that could still be well-formed.
struct TUtf8Sequence {
    char32_t CodePoint = 0xFFFD;
    int Length = 0;
};
TUtf8Sequence DecodeUtf8(std::string_view text, std::size_t i);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; each byte that does not begin a well-formed sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);

} // namespace tarnel

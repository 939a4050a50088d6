#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; each byte that does not begin a well-formed sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);

} // namespace tarnel

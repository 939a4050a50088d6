#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// "0xAB": a byte as messages name it.
std::string HexByte(unsigned char byte);

// A text (UTF-8) as a message quotes it: its first 40 characters, then "…"; control characters
// written as escapes (\0, \t, \n, \r, \xNN), so that nothing is cut or breaks the line, and an
// entry of any length still fits in a message box.
std::string TextExcerpt(std::string_view text);

} // namespace tarnel

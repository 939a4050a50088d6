#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// "0xAB": a byte as messages name it.
std::string HexByte(unsigned char byte);

// How a message quotes the character `c` of a user's text when not as itself: control characters
// as \0, \t, \n, \r or \xNN, so that nothing is cut or breaks the line, and the bidirectional
// formatting characters as \uNNNN, so that none reverses the rest of the line. Empty for any other.
std::string QuotedEscape(char32_t c);

// A text (UTF-8) as a message quotes it: its first 40 characters, then "…", each character as
// QuotedEscape writes it, so that an entry of any length still fits in a message box.
std::string TextExcerpt(std::string_view text);

} // namespace tarnel

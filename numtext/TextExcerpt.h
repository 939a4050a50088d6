#pragma once

#include "numtext/NumberText.h"

#include <string>
#include <string_view>

namespace tarnel {

// "0xAB": a byte as messages name it.
std::string HexByte(unsigned char byte);

// A text (UTF-8) as a message quotes it: its first 40 characters, then "…"; control characters
// written as escapes (\0, \t, \n, \r, \xNN), so that nothing is cut or breaks the line, and an
// entry of any length still fits in a message box.
std::string TextExcerpt(std::string_view text);

// The message for a text that was not read as a number: the overflow message for Overflow,
// "'<excerpt>' is not a valid <what>" for NotANumber, empty for Ok. `text` is UTF-8.
std::string NumberStatusMessage(TNumberStatus status, std::string_view text, std::string_view what);

} // namespace tarnel

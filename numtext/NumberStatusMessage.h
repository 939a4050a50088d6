#pragma once

#include "NumberText.h"

#include <string>
#include <string_view>

namespace tarnel {

// The message for a text that was not read as a number: the overflow message for Overflow,
// "'<excerpt>' is not a valid <what>" for NotANumber, empty for Ok. `text` is UTF-8.
std::string NumberStatusMessage(TNumberStatus status, std::string_view text, std::string_view what);

} // namespace tarnel

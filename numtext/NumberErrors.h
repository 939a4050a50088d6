#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnel {

// A text that is not a number. what(): "'<text as typed>' is not a valid floating point value", UTF-8.
class TConversionError : public std::runtime_error {
public:
    explicit TConversionError(std::u16string_view text);
};

// A number beyond the double range. what(): "Floating point overflow".
class TOverflowError : public std::runtime_error {
public:
    TOverflowError();
};

} // namespace tarnel

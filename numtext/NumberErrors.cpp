#include "numtext/NumberErrors.h"

#include "numtext/Utf16Text.h"

namespace tarnel {

namespace {

std::string ConversionMessage(std::u16string_view text) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely on operator+ chains of std::string.
    std::string message(1, '\'');
    message.append(ToUtf8(text));
    message.append("' is not a valid floating point value");
    return message;
}

} // namespace

TConversionError::TConversionError(std::u16string_view text) : std::runtime_error(ConversionMessage(text)) {}

TOverflowError::TOverflowError() : std::runtime_error("Floating point overflow") {}

} // namespace tarnel

#pragma once

#include <string>
#include <string_view>

namespace tarnel::testing_support {

// Test tables are written with ',' as the decimal mark; this gives the same text with another mark.
inline std::u16string WithSeparator(std::u16string_view text, char16_t separator) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c == u',') {
            c = separator;
        }
    }
    return out;
}

inline std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

} // namespace tarnel::testing_support

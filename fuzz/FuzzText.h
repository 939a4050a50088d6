#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzzer's bytes as UTF-16 units, two bytes each (any unit, surrogates and NULs included).
inline std::u16string Utf16FromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t k = 0; k < text.size(); ++k) {
        text[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    }
    return text;
}

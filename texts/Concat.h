#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnel::texts {

// A sentence joined from its words and its figures, the figures already written out.
inline std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    std::u16string text;
    for (const std::u16string_view part : parts) {
        text += part;
    }
    return text;
}

// A whole number in digits, as a sentence's count ("36").
inline std::u16string Integer(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace tarnel::texts

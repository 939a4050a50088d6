#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnel {

// A whole number as typed for the stack count, in the window and in tarnel-batch alike: spaces or
// tabs around it, an optional sign, decimal digits, within the 32-bit range; nothing for any other
// text. Each caller then keeps its own range (the window's spin buttons take 0 to 100).
template <typename Char> std::optional<std::int32_t> ReadWholeNumber(std::basic_string_view<Char> text) {
    const auto isBlank = [](Char c) {
        return c == Char(' ') || c == Char('\t');
    };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == Char('-');
    if (!text.empty() && (text.front() == Char('+') || text.front() == Char('-'))) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 40) {
        return std::nullopt;
    }
    // ASCII digits only, then the C++ reader for the range check.
    char digits[42];
    std::size_t count = 0;
    if (negative) {
        digits[count++] = '-';
    }
    for (const Char c : text) {
        if (c < Char('0') || c > Char('9')) {
            return std::nullopt;
        }
        digits[count++] = static_cast<char>(c);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits, digits + count, value);
    if (error != std::errc() || end != digits + count) {
        return std::nullopt;
    }
    return value;
}

} // namespace tarnel

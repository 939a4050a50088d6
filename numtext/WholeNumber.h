#pragma once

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
        return std::nullopt; // no more than 40 digits, zeros in front or not
    }
    // ASCII digits only, gathered while they stay within the range: a list's stack count is read
    // once a row, and this is a few instructions a digit.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31; // the magnitude of INT32_MIN
    std::uint64_t magnitude = 0;
    for (const Char c : text) {
        if (c < Char('0') || c > Char('9')) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - Char('0'));
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(0 - static_cast<std::int64_t>(magnitude));
    }
    if (magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

} // namespace tarnel

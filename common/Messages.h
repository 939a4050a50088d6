#pragma once

#include <string>
#include <string_view>

// Every message the calculation and the number reading give, in one table. The window and
// tarnel-batch turn statuses into these texts where they show them.
namespace tarnel::messages {

inline constexpr std::string_view DivisionByZero = "Floating point division by zero";
inline constexpr std::string_view InvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view Overflow = "Floating point overflow";

// What a text failed to be, for NotValid.
inline constexpr std::string_view FloatingPointValue = "floating point value";
inline constexpr std::string_view IntegerValue = "integer value";
inline constexpr std::string_view StorageTerm = "storage term";
inline constexpr std::string_view BoardType = "board type";
inline constexpr std::string_view Size = "size";

// "'<text>' is not a valid <what>", with the text (UTF-8) as the user gave it.
inline std::string NotValid(std::string_view text, std::string_view what) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely on operator+ chains of std::string.
    std::string message(1, '\'');
    message.append(text);
    message.append("' is not a valid ");
    message.append(what);
    return message;
}

// The message as an error display shows it: with a full stop, unless its last character is one
// already or another mark at or below U+002E (UTF-8's last byte of a longer character is above it).
inline std::string WithFullStop(std::string message) {
    if (message.empty() || static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

} // namespace tarnel::messages

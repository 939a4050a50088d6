#pragma once

#include <string_view>

namespace tarnel {

// Reads the three dimensions of a box (length, width, height) out of clipboard text such as
// "Ящик 600х400х300 мм", "L=600 W=400 H=300" or "600,5x400x300".
//
// Reading starts at the first number; the text before it is skipped, except that a sign or a full
// stop directly before its first digit belongs to it. The next two numbers start at the next digit
// after the previous number, so anything else (letters, "x", "х", "*", signs, spaces) separates
// them. A number is digits, a decimal mark and digits, then an optional exponent (E or e, a sign,
// and at least one digit). The full stop is a decimal mark everywhere; `decimalSeparator`, when it
// is not the full stop, is one only between two digits. A no-break space (U+00A0, U+202F) between
// digits groups thousands; an ordinary space separates numbers.

enum class TBoxReadStatus {
    ThreeNumbers,   // all three dimensions were read
    FewerThanThree, // the text holds fewer than three numbers; nothing is read
    Overflow,       // a number before the third one ended is beyond the double range
};

struct TBoxReading {
    TBoxReadStatus Status = TBoxReadStatus::FewerThanThree;
    // Meaningful only with ThreeNumbers.
    double Length = 0;
    double Width = 0;
    double Height = 0;
};

// Never throws; constant memory and linear time in the length of the text.
TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator);

} // namespace tarnel

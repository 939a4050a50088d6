#pragma once

#include <string_view>

namespace tarnel {

// Reads the three dimensions of a box (length, width, height), in millimetres, out of clipboard text
// such as "Ящик 600х400х300 мм", "0,6 x 0,4 x 0,3 м", "L=600 W=400 H=300" or "600,5x400x300".
//
// A triple comes first: three numbers joined by dimension signs (x, X, х, Х, ×, *, with spaces
// around them or not), the first such triple wherever it stands, so that "ГОСТ 9142-90, ящик
// 600х400х300" or "Ящик №2: 600х400х300" read 600, 400 and 300. A unit after the triple ("мм"/"mm",
// "см"/"cm", "м"/"m", any case, spaces before it, not followed by a letter or digit) scales all three
// to millimetres; a unit may instead follow each number, and then all three must agree or the
// numbers are no triple. A scaled value is the one typing the millimetres gives: "0,6 м" is 600
// exactly. A unit elsewhere in the text changes nothing.
//
// Without a triple the first three numbers are read, whatever separates them. Reading starts at the
// first number; a sign or a full stop directly before its first digit belongs to it. The next two
// numbers start at the next digit after the previous number.
//
// A number is digits, a decimal mark and digits, then an optional exponent (E or e, a sign, and at
// least one digit). The full stop is a decimal mark everywhere; `decimalSeparator`, when it is not
// the full stop, is one only between two digits. A no-break space (U+00A0, U+202F) between digits
// groups thousands; an ordinary space separates numbers.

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

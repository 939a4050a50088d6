#pragma once

#include <optional>
#include <string_view>

namespace tarnel {

// Reads the three dimensions of a box (length, width, height), in millimetres, and a net mass if
// one is named, out of clipboard text such as "Ящик 600х400х300 мм, 12 кг", "0,6 x 0,4 x 0,3 м",
// "L=600 W=400 H=300" or "600,5x400x300".
//
// A triple comes first: three numbers joined by dimension signs (x, X, х, Х, ×, *, with spaces
// around them or not), the first such triple wherever it stands, so that "ГОСТ 9142-90, ящик
// 600х400х300" or "Ящик №2: 600х400х300" read 600, 400 and 300. A unit after the triple ("мм"/"mm",
// "см"/"cm", "м"/"m", any case, spaces before it, not followed by a letter or digit) scales all three
// to millimetres; a unit may instead follow each number, and then all three must agree or the
// numbers are no triple. A scaled value is the one typing the millimetres gives: "0,6 м" is 600
// exactly. A unit elsewhere in the text changes nothing.
//
// Without a triple, the text must hold exactly three dimensions, whatever separates them: fewer is
// FewerThanThree, more is MoreThanThree (a guess among them could be wrong).
//
// A number directly followed by a word (spaces aside) that is not a length unit is no dimension: "2
// шт", "12 кг", "1200x800x600 мин". A word that names the next number ("W=400", "на 400") does not
// count. A number followed by "кг" or "kg" is the net mass (the first such). Dates ("16.12.2026",
// "2026-12-16") are no numbers.
//
// A number is digits, a decimal mark and digits, then an optional exponent (E or e, a sign, and at
// least one digit). The full stop is a decimal mark everywhere; `decimalSeparator`, when it is not
// the full stop, is one only between two digits. A space (ordinary or no-break) between digits
// groups thousands where each group after it has exactly three digits ("1 200" is 1200, "1 20" two
// numbers); a no-break space (U+00A0, U+202F) groups any digits. Reading starts at the first number;
// a sign or a full stop directly before its first digit belongs to it.

enum class TBoxReadStatus {
    ThreeNumbers,   // all three dimensions were read
    FewerThanThree, // the text holds fewer than three dimensions; nothing is read
    MoreThanThree,  // no triple, and more than three dimensions; nothing is read
    Overflow,       // a number that was to be read is beyond the double range
};

struct TBoxReading {
    TBoxReadStatus Status = TBoxReadStatus::FewerThanThree;
    // Meaningful only with ThreeNumbers.
    double Length = 0;
    double Width = 0;
    double Height = 0;
    std::optional<double> NetMass; // kg
};

// Never throws; constant memory and linear time in the length of the text.
TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator);

} // namespace tarnel

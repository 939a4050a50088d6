#pragma once

#include <optional>
#include <string_view>

namespace tarnel {

// Reads the three dimensions of a box (length, width, height), in millimetres, and a net mass if
// one is named, out of clipboard text such as "Ящик 600х400х300 мм, 12 кг", "0,6 x 0,4 x 0,3 м",
// "L=600 W=400 H=300" or "600,5x400x300".
//
// A triple comes first: three numbers joined by dimension signs (x, X, х, Х, ×, *, with spaces
// around them or not), wherever it stands, so that "ГОСТ 9142-90, ящик 600х400х300" or "Ящик №2:
// 600х400х300" read 600, 400 and 300. Numbers joined on to a triple ("1x2x3x4") belong to it. Of
// several triples, the one after a word for the inner size ("внутренние", "внутр.", "inner") is the
// box; several and not one such is MoreThanThree. A unit after the triple ("мм"/"mm", "см"/"cm",
// "м"/"m", any case, spaces before it, not followed by a letter or digit) scales all three to
// millimetres; a unit may instead follow each number, and then all three must agree or the numbers
// are no triple. A scaled value is the one typing the millimetres gives: "0,6 м" is 600 exactly. A
// unit elsewhere in the text changes nothing.
//
// Without a triple, the text must hold exactly three dimensions, whatever separates them: fewer is
// FewerThanThree, more is MoreThanThree (a guess among them could be wrong).
//
// A number directly followed by a word (spaces aside) that is not a length unit is no dimension: "2
// шт", "12 кг", "1200x800x600 мин". A word that names the next number ("W=400", "на 400") does not
// count. A number followed by "кг" or "kg" is a mass: the net mass is the first one said to be net
// by the word before it or right after its unit ("нетто 8,5 кг", "8,5 кг нетто", "net"), else the
// first said to be neither; one said to be gross ("брутто", "gross") never. Dates ("16.12.2026",
// "2026-12-16") are no numbers.
//
// A number is digits, a decimal mark and digits, then an optional exponent (E or e, a sign, and at
// least one digit). The full stop is a decimal mark everywhere; `decimalSeparator`, when it is not
// the full stop, is one only between two digits. Digits joined by single commas or full stops are
// one number: one that does not read so ("385,5" with the full stop as separator, "1.2.3") makes a
// box that needs it UnclearNumber, and no part of it is a number of its own. A space (ordinary or
// no-break) between digits groups thousands where each group after it has exactly three digits ("1
// 200" is 1200, "1 20" two numbers); a no-break space (U+00A0, U+202F) groups any digits. No space
// groups a number that may be a label: one glued to a letter or sign before it ("Т-23", "№2",
// "9142-90"), or one after a word that names no quantity ("Поз. 3 385х285х200" is 385, "Габариты 1
// 200 x 800 x 600" 1200). Reading starts at the first number; a sign or a full stop directly before
// its first digit belongs to it, unless it is glued to a word or number before it ("Т-23").

enum class TBoxReadStatus {
    ThreeNumbers,   // all three dimensions were read
    FewerThanThree, // the text holds fewer than three dimensions; nothing is read
    MoreThanThree,  // no triple, and more than three dimensions; nothing is read
    Overflow,       // a number that was to be read is beyond the double range
    UnclearNumber,  // a number that was to be read does not read as one; nothing is read
};

// What a reading names, in the order of the form's entries.
enum class TBoxField { Length, Width, Height, NetMass };

struct TBoxReading {
    TBoxReadStatus Status = TBoxReadStatus::FewerThanThree;
    // With Overflow: the number that was beyond the double range.
    TBoxField Unread = TBoxField::Length;
    // Meaningful only with ThreeNumbers.
    double Length = 0;
    double Width = 0;
    double Height = 0;
    std::optional<double> NetMass; // kg
};

// Never throws; constant memory and linear time in the length of the text.
TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator);

} // namespace tarnel

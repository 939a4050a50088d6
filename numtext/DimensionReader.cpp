#include "numtext/DimensionReader.h"

#include "numtext/NumberScanner.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tarnel {

namespace {

std::size_t NextDigit(std::u16string_view text, std::size_t from) {
    return static_cast<std::size_t>(
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), IsDigit) - text.begin());
}

char16_t At(std::u16string_view text, std::size_t k) {
    return k < text.size() ? text[k] : char16_t{0};
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F';
}

std::size_t SkipSpaces(std::u16string_view text, std::size_t k) {
    while (IsSpace(At(text, k))) {
        ++k;
    }
    return k;
}

bool IsDimensionSign(char16_t c) {
    return c == u'x' || c == u'X' || c == u'х' || c == u'Х' || c == u'×' || c == u'*';
}

// A character that would make a unit the start of a longer word ("мин", "m²").
bool ContinuesAWord(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'_' ||
           (c >= u'\u0400' && c <= u'\u04FF') || c == u'²' || c == u'³';
}

char16_t Lower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я')) {
        return static_cast<char16_t>(c + 32);
    }
    return c;
}

// A unit of length: the power of ten that takes it to millimetres.
struct TUnit {
    std::u16string_view Name; // in lower case
    std::int64_t Shift;
};
// Longest first, so that "мм" is not read as "м".
constexpr std::array<TUnit, 6> kUnits{{
    {u"мм", 0},
    {u"mm", 0},
    {u"см", 1},
    {u"cm", 1},
    {u"м", 3},
    {u"m", 3},
}};

struct TUnitRead {
    std::int64_t Shift = 0;
    std::size_t End = 0;
};

// The unit at text[k], after optional spaces, that ends a word; nothing if there is none.
std::optional<TUnitRead> ReadUnit(std::u16string_view text, std::size_t k) {
    const std::size_t start = SkipSpaces(text, k);
    for (const TUnit& unit : kUnits) {
        std::size_t i = 0;
        while (i < unit.Name.size() && Lower(At(text, start + i)) == unit.Name[i]) {
            ++i;
        }
        if (i == unit.Name.size() && !ContinuesAWord(At(text, start + i))) {
            return TUnitRead{unit.Shift, start + i};
        }
    }
    return std::nullopt;
}

// Where a number of the text begins: at `digit`, or just before it for a sign or a full stop that
// belongs to it (".5", "-300"); only the text's first number takes these.
std::size_t NumberStart(std::u16string_view text, std::size_t digit) {
    std::size_t start = digit;
    if (start > 0 && text[start - 1] == u'.') {
        --start;
    }
    if (start > 0 && (text[start - 1] == u'-' || text[start - 1] == u'+')) {
        --start;
    }
    return start;
}

// The three numbers of a box in the order read, and the status of their reading.
struct TTriple {
    std::array<std::size_t, 3> Starts{};
    std::int64_t Shift = 0;
};

// Whether "A x B x C" with an agreeing unit (or one after C) starts at `start`; `firstEnd` is set to
// where A ends.
std::optional<TTriple> TripleAt(std::u16string_view text, std::size_t start, const TNumberSyntax& syntax,
                                std::size_t& firstEnd) {
    TTriple triple;
    std::array<std::optional<TUnitRead>, 3> units;
    std::size_t k = start;
    for (std::size_t n = 0; n < 3; ++n) {
        if (n > 0) {
            k = SkipSpaces(text, k);
            if (!IsDimensionSign(At(text, k))) {
                return std::nullopt;
            }
            k = SkipSpaces(text, k + 1);
            if (!IsDigit(At(text, k))) {
                return std::nullopt;
            }
        }
        triple.Starts[n] = k;
        const TScannedNumber number = ScanNumber(text, k, syntax);
        if (n == 0) {
            firstEnd = number.End;
        }
        if (number.Status == TScanStatus::NoNumber) {
            return std::nullopt;
        }
        k = number.End;
        units[n] = ReadUnit(text, k);
        if (units[n]) {
            k = units[n]->End;
        }
    }
    // A unit after each number must be the same for all three; one after the last alone serves all.
    if (units[0] || units[1]) {
        for (const std::optional<TUnitRead>& unit : units) {
            if (!unit || unit->Shift != units[0]->Shift) {
                return std::nullopt;
            }
        }
    }
    triple.Shift = units[2] ? units[2]->Shift : 0;
    return triple;
}

// The first triple in the text, if any: its numbers begin at digits (the first number of the text
// also at its sign or full stop).
std::optional<TTriple> FirstTriple(std::u16string_view text, const TNumberSyntax& syntax) {
    std::size_t position = 0;
    bool first = true;
    while (true) {
        const std::size_t digit = NextDigit(text, position);
        if (digit == text.size()) {
            return std::nullopt;
        }
        const std::size_t start = first ? NumberStart(text, digit) : digit;
        first = false;
        std::size_t end = start;
        if (std::optional<TTriple> triple = TripleAt(text, start, syntax, end)) {
            return triple;
        }
        // On from the end of this number, so that its own digits start no other.
        position = std::max(end, digit + 1);
    }
}

} // namespace

TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator) {
    const TNumberSyntax clipboard = ClipboardSyntax(decimalSeparator);
    TBoxReading reading;
    double* const values[] = {&reading.Length, &reading.Width, &reading.Height};
    if (const std::optional<TTriple> triple = FirstTriple(text, clipboard)) {
        for (std::size_t k = 0; k < 3; ++k) {
            const TScannedNumber number = ScanNumber(text, triple->Starts[k], clipboard, triple->Shift);
            if (number.Status != TScanStatus::Ok) {
                reading.Status = TBoxReadStatus::Overflow;
                return reading;
            }
            *values[k] = number.Value;
        }
        reading.Status = TBoxReadStatus::ThreeNumbers;
        return reading;
    }
    // No triple: the first three numbers, whatever stands between them.
    std::size_t position = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t digit = NextDigit(text, position);
        if (digit == text.size()) {
            reading.Status = TBoxReadStatus::FewerThanThree;
            return reading;
        }
        const TScannedNumber number = ScanNumber(text, k == 0 ? NumberStart(text, digit) : digit, clipboard);
        if (number.Status != TScanStatus::Ok) {
            reading.Status = TBoxReadStatus::Overflow;
            return reading;
        }
        *values[k] = number.Value;
        position = number.End;
    }
    reading.Status = TBoxReadStatus::ThreeNumbers;
    return reading;
}

} // namespace tarnel

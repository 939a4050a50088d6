#include "DimensionReader.h"

#include "NumberScanner.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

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

bool IsWordLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
           (c >= u'\u0400' && c <= u'\u04FF') || c == u'²' || c == u'³';
}

// A character that would make a unit the start of a longer word ("мин", "m²").
bool ContinuesAWord(char16_t c) {
    return IsWordLetter(c) || IsDigit(c);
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

// Where the word `name` (in lower case) ends when it stands at text[start] as a whole word.
std::optional<std::size_t> WordAt(std::u16string_view text, std::size_t start, std::u16string_view name) {
    std::size_t i = 0;
    while (i < name.size() && Lower(At(text, start + i)) == name[i]) {
        ++i;
    }
    if (i == name.size() && !ContinuesAWord(At(text, start + i))) {
        return start + i;
    }
    return std::nullopt;
}

// The unit at text[k], after optional spaces, that ends a word; nothing if there is none.
std::optional<TUnitRead> ReadUnit(std::u16string_view text, std::size_t k) {
    const std::size_t start = SkipSpaces(text, k);
    for (const TUnit& unit : kUnits) {
        if (const std::optional<std::size_t> end = WordAt(text, start, unit.Name)) {
            return TUnitRead{unit.Shift, *end};
        }
    }
    return std::nullopt;
}

// What stands after a number: nothing that matters, a length unit, the mass's unit, or another
// word, which makes the number something other than a dimension.
enum class TFollower { Plain, LengthUnit, Mass, Other };

struct TFollowerRead {
    TFollower Kind = TFollower::Plain;
    std::size_t End = 0; // past the unit, for a unit
};

TFollowerRead ReadFollower(std::u16string_view text, std::size_t end) {
    if (const std::optional<TUnitRead> unit = ReadUnit(text, end)) {
        return {TFollower::LengthUnit, unit->End};
    }
    const std::size_t k = SkipSpaces(text, end);
    for (const std::u16string_view mass : {std::u16string_view(u"кг"), std::u16string_view(u"kg")}) {
        if (const std::optional<std::size_t> massEnd = WordAt(text, k, mass)) {
            return {TFollower::Mass, *massEnd};
        }
    }
    if (!IsWordLetter(At(text, k))) {
        return {TFollower::Plain, end};
    }
    std::size_t wordEnd = k;
    while (IsWordLetter(At(text, wordEnd))) {
        ++wordEnd;
    }
    if (wordEnd == k + 1 && IsDimensionSign(text[k])) {
        return {TFollower::Plain, end};
    }
    // A word that names the next number: "L=600 W=400", "600 на 400".
    const char16_t next = At(text, SkipSpaces(text, wordEnd));
    if (next == u'=' || next == u':' || IsDigit(next)) {
        return {TFollower::Plain, end};
    }
    return {TFollower::Other, end};
}

std::size_t DigitRun(std::u16string_view text, std::size_t k) {
    std::size_t end = k;
    while (IsDigit(At(text, end))) {
        ++end;
    }
    return end - k;
}

// Where a date that starts at text[k] ends ("16.12.2026", "1/2/26", "2026-12-16"), or nothing.
std::optional<std::size_t> DateEnd(std::u16string_view text, std::size_t k) {
    const std::size_t first = DigitRun(text, k);
    const char16_t mark = At(text, k + first);
    if (mark != u'.' && mark != u'/' && mark != u'-') {
        return std::nullopt;
    }
    const std::size_t second = DigitRun(text, k + first + 1);
    const std::size_t third = DigitRun(text, k + first + second + 2);
    if (second < 1 || second > 2 || At(text, k + first + second + 1) != mark) {
        return std::nullopt;
    }
    const bool dayFirst = first <= 2 && (third == 2 || third == 4);
    const bool yearFirst = first == 4 && third >= 1 && third <= 2;
    if (!dayFirst && !yearFirst) {
        return std::nullopt;
    }
    return k + first + second + third + 2;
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

// A number of the text: where it starts and ends, its value and what follows it.
struct TToken {
    std::size_t Start = 0;
    TScannedNumber Number;
    TFollowerRead Follower;
    bool Dimension() const {
        return Follower.Kind == TFollower::Plain || Follower.Kind == TFollower::LengthUnit;
    }
    // Where the search for the next number goes on.
    std::size_t Next() const {
        return Follower.Kind == TFollower::Plain || Follower.Kind == TFollower::Other ? Number.End
                                                                                      : Follower.End;
    }
};

// The numbers of a text one after another, dates passed over.
class TTokens {
public:
    TTokens(std::u16string_view text, const TNumberSyntax& syntax) : m_text(text), m_syntax(syntax) {}

    std::optional<TToken> Next() {
        while (true) {
            const std::size_t digit = NextDigit(m_text, m_position);
            if (digit == m_text.size()) {
                return std::nullopt;
            }
            if (const std::optional<std::size_t> date = DateEnd(m_text, digit)) {
                m_position = *date;
                continue;
            }
            TToken token;
            token.Start = m_first ? NumberStart(m_text, digit) : digit;
            m_first = false;
            token.Number = ScanNumber(m_text, token.Start, m_syntax);
            token.Follower = ReadFollower(m_text, token.Number.End);
            // On from the end of this number, so that its own digits start no other.
            m_position = std::max(token.Next(), digit + 1);
            return token;
        }
    }

private:
    std::u16string_view m_text;
    const TNumberSyntax& m_syntax;
    std::size_t m_position = 0;
    bool m_first = true;
};

// The three numbers of a triple, where each starts, and the unit that scales them.
struct TTriple {
    std::array<std::size_t, 3> Starts{};
    std::int64_t Shift = 0;
};

// Whether "A x B x C" with an agreeing unit (or one after C) starts at `start`.
std::optional<TTriple> TripleAt(std::u16string_view text, std::size_t start, const TNumberSyntax& syntax) {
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
        if (number.Status == TScanStatus::NoNumber) {
            return std::nullopt;
        }
        k = number.End;
        units[n] = ReadUnit(text, k);
        if (units[n]) {
            k = units[n]->End;
        } else if (n == 2 && ReadFollower(text, k).Kind != TFollower::Plain) {
            return std::nullopt; // "600x400x300 шт": counted, not measured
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

std::optional<TTriple> FirstTriple(std::u16string_view text, const TNumberSyntax& syntax) {
    TTokens tokens(text, syntax);
    while (const std::optional<TToken> token = tokens.Next()) {
        if (std::optional<TTriple> triple = TripleAt(text, token->Start, syntax)) {
            return triple;
        }
    }
    return std::nullopt;
}

// The number of the first mass in the text ("12 кг"), if any.
std::optional<TScannedNumber> FirstMass(std::u16string_view text, const TNumberSyntax& syntax) {
    TTokens tokens(text, syntax);
    while (const std::optional<TToken> token = tokens.Next()) {
        if (token->Follower.Kind == TFollower::Mass) {
            return token->Number;
        }
    }
    return std::nullopt;
}

} // namespace

TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator) {
    TNumberSyntax clipboard = ClipboardSyntax(decimalSeparator);
    TBoxReading reading;
    double* const values[] = {&reading.Length, &reading.Width, &reading.Height};
    const auto fail = [&reading](TBoxReadStatus status) {
        reading = TBoxReading{};
        reading.Status = status;
        return reading;
    };
    if (const std::optional<TTriple> triple = FirstTriple(text, clipboard)) {
        for (std::size_t k = 0; k < 3; ++k) {
            const TScannedNumber number = ScanNumber(text, triple->Starts[k], clipboard, triple->Shift);
            if (number.Status != TScanStatus::Ok) {
                return fail(TBoxReadStatus::Overflow);
            }
            *values[k] = number.Value;
        }
    } else {
        // No triple: exactly three dimensions, whatever stands between them.
        TTokens tokens(text, clipboard);
        std::size_t count = 0;
        while (const std::optional<TToken> token = tokens.Next()) {
            if (!token->Dimension()) {
                continue;
            }
            if (count == 3) {
                return fail(TBoxReadStatus::MoreThanThree);
            }
            if (token->Number.Status != TScanStatus::Ok) {
                return fail(TBoxReadStatus::Overflow);
            }
            *values[count++] = token->Number.Value;
        }
        if (count < 3) {
            return fail(TBoxReadStatus::FewerThanThree);
        }
    }
    if (const std::optional<TScannedNumber> mass = FirstMass(text, clipboard)) {
        if (mass->Status != TScanStatus::Ok) {
            return fail(TBoxReadStatus::Overflow);
        }
        reading.NetMass = mass->Value;
    }
    reading.Status = TBoxReadStatus::ThreeNumbers;
    return reading;
}

} // namespace tarnel

#include "DimensionReader.h"

#include "NumberScanner.h"

#include <algorithm>
#include <array>
#include <initializer_list>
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

// Whether a word of the text starts within [from, to) with one of `stems` (in lower case).
bool WordStartsWith(std::u16string_view text, std::size_t from, std::size_t to,
                    std::initializer_list<std::u16string_view> stems) {
    for (std::size_t k = from; k < std::min(to, text.size()); ++k) {
        if (!IsWordLetter(text[k]) || (k > 0 && IsWordLetter(text[k - 1]))) {
            continue;
        }
        for (const std::u16string_view stem : stems) {
            std::size_t i = 0;
            while (i < stem.size() && Lower(At(text, k + i)) == stem[i]) {
                ++i;
            }
            if (i == stem.size()) {
                return true;
            }
        }
    }
    return false;
}

// Words whose number is their value, not a label: "Габариты 1 200 x 800 x 600", "масса 1 200 кг".
bool NamesAQuantity(std::u16string_view word) {
    return WordStartsWith(word, 0, 1,
                          {u"длин", u"ширин",     u"высот",  u"глубин", u"габарит", u"размер", u"масс",
                           u"вес",  u"нетто",     u"брутто", u"length", u"width",   u"height", u"depth",
                           u"size", u"dimension", u"weight", u"mass",   u"net",     u"gross"});
}

// Whether the number whose first digit is text[digit] may number or name something rather than
// measure it: glued to a letter or a sign before it ("Т-23", "П-32", "№2", "9142-90"), or after a
// word that names no quantity ("Поз. 3", "Ящик 2"). A space after such a number's digits groups no
// thousands, and a dash before it is no sign.
bool MayBeLabel(std::u16string_view text, std::size_t digit) {
    const auto glueLetter = [](char16_t c) {
        return (IsWordLetter(c) && !IsDimensionSign(c)) || c == u'№' || c == u'#';
    };
    std::size_t k = digit;
    if (k > 0 && (text[k - 1] == u'-' || text[k - 1] == u'+' || text[k - 1] == u'/' || text[k - 1] == u'.')) {
        if (k > 1 && (glueLetter(text[k - 2]) || IsDigit(text[k - 2]))) {
            return true;
        }
        --k; // a sign of its own: what stands before it decides
    }
    if (k > 0 && glueLetter(text[k - 1])) {
        return true;
    }
    std::size_t end = k;
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    if (end == k || end == 0) {
        return false; // at the start, or after a mark that opens a value ("=", ":", "(")
    }
    if (text[end - 1] == u'№' || text[end - 1] == u'#') {
        return true;
    }
    const bool abbreviation = text[end - 1] == u'.' && end > 1 && IsWordLetter(text[end - 2]);
    end -= abbreviation ? 1 : 0;
    std::size_t start = end;
    while (start > 0 && IsWordLetter(text[start - 1])) {
        --start;
    }
    if (start == end || (!abbreviation && end - start == 1 && IsDimensionSign(text[start]))) {
        return false; // no word, or the sign between two dimensions ("600 x 1 200")
    }
    return !NamesAQuantity(text.substr(start, end - start));
}

bool IsDecimalMarkChar(char16_t c) {
    return c == u'.' || c == u',';
}

// A number of the text as the reader takes it. A run of digits joined by single commas or full
// stops is one number however the syntax reads it: when the syntax stops inside the run ("385,5"
// with the full stop as separator, "1.5.7"), the number is unclear and ends where the run does, so
// that no part of it is read as a number of its own.
struct TNumberRead {
    TScannedNumber Number;
    bool Unclear = false;
};

TNumberRead ReadNumberAt(std::u16string_view text, std::size_t start, const TNumberSyntax& syntax,
                         std::int64_t decimalShift = 0) {
    const std::size_t digit = NextDigit(text, start);
    TNumberSyntax own = syntax;
    if (digit < text.size() && MayBeLabel(text, digit)) {
        own.SpaceGroupsOfThree = false;
        own.NoBreakSpaceGroups = false;
    }
    TNumberRead read{ScanNumber(text, start, own, decimalShift)};
    if (read.Number.Status == TScanStatus::NoNumber) {
        return read;
    }
    std::size_t end = read.Number.End;
    while (end > 0 && IsDigit(text[end - 1]) && IsDecimalMarkChar(At(text, end)) &&
           IsDigit(At(text, end + 1))) {
        read.Unclear = true;
        end += 1;
        while (IsDigit(At(text, end))) {
            ++end;
        }
    }
    read.Number.End = end;
    return read;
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
// belongs to it (".5", "-300"); only the text's first number takes these, and a dash glued to a
// word or a number ("Т-23", "9142-90") is no sign.
std::size_t NumberStart(std::u16string_view text, std::size_t digit) {
    std::size_t start = digit;
    if (start > 0 && text[start - 1] == u'.' && !(start > 1 && IsWordLetter(text[start - 2]))) {
        --start;
    }
    if (start > 0 && (text[start - 1] == u'-' || text[start - 1] == u'+') &&
        !(start > 1 &&
          (IsWordLetter(text[start - 2]) || IsDigit(text[start - 2]) || text[start - 2] == u'№'))) {
        --start;
    }
    return start;
}

// A number of the text: where it starts and ends, its value and what follows it.
struct TToken {
    std::size_t Start = 0;
    TScannedNumber Number;
    bool Unclear = false;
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
            const TNumberRead read = ReadNumberAt(m_text, token.Start, m_syntax);
            token.Number = read.Number;
            token.Unclear = read.Unclear;
            token.Follower = ReadFollower(m_text, token.Number.End);
            // On from the end of this number, so that its own digits start no other.
            m_position = std::max(token.Next(), digit + 1);
            return token;
        }
    }

    // Goes on from `position` (past a box already read).
    void SkipTo(std::size_t position) {
        m_position = std::max(m_position, position);
        m_first = false;
    }

private:
    std::u16string_view m_text;
    const TNumberSyntax& m_syntax;
    std::size_t m_position = 0;
    bool m_first = true;
};

// The three numbers of a triple, where each starts, the unit that scales them, and where it ends.
struct TTriple {
    std::array<std::size_t, 3> Starts{};
    std::int64_t Shift = 0;
    std::size_t End = 0;
    bool Unclear = false; // a number of it is unclear
};

// Where a dimension sign and a number follow at text[k] (spaces around the sign), the number's start.
std::optional<std::size_t> JoinedNumberAt(std::u16string_view text, std::size_t k) {
    k = SkipSpaces(text, k);
    if (!IsDimensionSign(At(text, k))) {
        return std::nullopt;
    }
    k = SkipSpaces(text, k + 1);
    if (!IsDigit(At(text, k))) {
        return std::nullopt;
    }
    return k;
}

// Whether "A x B x C" with an agreeing unit (or one after C) starts at `start`.
std::optional<TTriple> TripleAt(std::u16string_view text, std::size_t start, const TNumberSyntax& syntax) {
    TTriple triple;
    std::array<std::optional<TUnitRead>, 3> units;
    std::size_t k = start;
    for (std::size_t n = 0; n < 3; ++n) {
        if (n > 0) {
            const std::optional<std::size_t> next = JoinedNumberAt(text, k);
            if (!next) {
                return std::nullopt;
            }
            k = *next;
        }
        triple.Starts[n] = k;
        const TNumberRead read = ReadNumberAt(text, k, syntax);
        if (read.Number.Status == TScanStatus::NoNumber) {
            return std::nullopt;
        }
        triple.Unclear = triple.Unclear || read.Unclear;
        k = read.Number.End;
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
    // Numbers joined on to it ("1x2x3x4") belong to it: they start no second triple.
    while (const std::optional<std::size_t> next = JoinedNumberAt(text, k)) {
        k = ReadNumberAt(text, *next, syntax).Number.End;
        if (const std::optional<TUnitRead> unit = ReadUnit(text, k)) {
            k = unit->End;
        }
    }
    triple.End = k;
    return triple;
}

// The box's triple. Of several, the one after a word for the inner size ("Наружные 391х291х207,
// внутренние 385х285х200") is the box; several and no one such: more than one box.
struct TTripleChoice {
    std::optional<TTriple> Triple;
    bool Several = false;
};

TTripleChoice ChooseTriple(std::u16string_view text, const TNumberSyntax& syntax) {
    const auto afterInnerWord = [text](std::size_t from, std::size_t to) {
        return WordStartsWith(text, from, to, {u"внутр", u"inner", u"intern", u"inside"});
    };
    TTokens tokens(text, syntax);
    std::optional<TTriple> first;
    std::optional<TTriple> inner;
    std::size_t count = 0;
    std::size_t innerCount = 0;
    std::size_t firstLabelEnd = 0; // the words before the first triple: looked at once a second is found
    std::size_t labelStart = 0;    // where the words before the next triple start
    while (const std::optional<TToken> token = tokens.Next()) {
        std::optional<TTriple> triple = TripleAt(text, token->Start, syntax);
        if (!triple) {
            continue;
        }
        if (++count == 1) {
            first = triple;
            firstLabelEnd = token->Start;
        } else {
            if (count == 2 && afterInnerWord(0, firstLabelEnd)) {
                ++innerCount;
                inner = first;
            }
            if (afterInnerWord(labelStart, token->Start)) {
                ++innerCount;
                inner = inner ? inner : triple;
            }
        }
        labelStart = triple->End;
        tokens.SkipTo(triple->End);
    }
    if (count == 1) {
        return {first, false};
    }
    if (innerCount == 1) {
        return {inner, false};
    }
    return {std::nullopt, count > 1};
}

// What a mass is said to be by the word before it ("брутто 9 кг", after the clause's last comma)
// or right after its unit ("9 кг брутто", "9 кг (нетто)").
enum class TMassKind { Unsaid, Net, Gross, Both };

TMassKind MassWord(std::u16string_view word) {
    const auto is = [&word](std::initializer_list<std::u16string_view> names) {
        for (const std::u16string_view name : names) {
            if (word.size() == name.size() && WordStartsWith(word, 0, 1, {name})) {
                return true;
            }
        }
        return false;
    };
    if (is({u"нетто", u"netto", u"net"})) {
        return TMassKind::Net;
    }
    if (is({u"брутто", u"brutto", u"gross"})) {
        return TMassKind::Gross;
    }
    return TMassKind::Unsaid;
}

TMassKind Combined(TMassKind a, TMassKind b) {
    if (a == TMassKind::Unsaid || a == b) {
        return b;
    }
    return b == TMassKind::Unsaid ? a : TMassKind::Both;
}

bool EndsAClause(char16_t c) {
    return c == u',' || c == u';' || c == u'.' || c == u'\n' || c == u'\r';
}

// The kind the words of text[from, to) give a mass that follows them: the last mass word after the
// last clause end.
TMassKind KindBefore(std::u16string_view text, std::size_t from, std::size_t to) {
    TMassKind kind = TMassKind::Unsaid;
    for (std::size_t k = from; k < to;) {
        if (EndsAClause(text[k])) {
            kind = TMassKind::Unsaid;
        }
        if (!IsWordLetter(text[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < to && IsWordLetter(text[end])) {
            ++end;
        }
        if (const TMassKind said = MassWord(text.substr(k, end - k)); said != TMassKind::Unsaid) {
            kind = said;
        }
        k = end;
    }
    return kind;
}

// The kind a word right after a mass's unit gives it (spaces and brackets between).
TMassKind KindAfter(std::u16string_view text, std::size_t k) {
    while (IsSpace(At(text, k)) || At(text, k) == u'(' || At(text, k) == u'[') {
        ++k;
    }
    std::size_t end = k;
    while (IsWordLetter(At(text, end))) {
        ++end;
    }
    return MassWord(text.substr(k, end - k));
}

// The net mass of the text ("12 кг"), if any: the first one said to be net, else the first one said
// to be neither; a gross mass never.
std::optional<TToken> ChooseMass(std::u16string_view text, const TNumberSyntax& syntax) {
    TTokens tokens(text, syntax);
    std::optional<TToken> unsaid;
    std::size_t previousEnd = 0;
    while (const std::optional<TToken> token = tokens.Next()) {
        const std::size_t before = previousEnd;
        previousEnd = token->Next();
        if (token->Follower.Kind != TFollower::Mass) {
            continue;
        }
        const TMassKind kind =
            Combined(KindBefore(text, before, token->Start), KindAfter(text, token->Follower.End));
        if (kind == TMassKind::Net) {
            return token;
        }
        if (kind == TMassKind::Unsaid && !unsaid) {
            unsaid = token;
        }
    }
    return unsaid;
}

} // namespace

TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator) {
    TNumberSyntax clipboard = ClipboardSyntax(decimalSeparator);
    TBoxReading reading;
    double* const values[] = {&reading.Length, &reading.Width, &reading.Height};
    const auto fail = [&reading](TBoxReadStatus status, TBoxField unread = TBoxField::Length) {
        reading = TBoxReading{};
        reading.Status = status;
        reading.Unread = unread;
        return reading;
    };
    const TTripleChoice choice = ChooseTriple(text, clipboard);
    bool unclear = false;
    if (choice.Several) {
        return fail(TBoxReadStatus::MoreThanThree);
    }
    if (const std::optional<TTriple>& triple = choice.Triple) {
        for (std::size_t k = 0; k < 3; ++k) {
            const TNumberRead read = ReadNumberAt(text, triple->Starts[k], clipboard, triple->Shift);
            if (read.Unclear) {
                unclear = true;
            } else if (read.Number.Status != TScanStatus::Ok) {
                return fail(TBoxReadStatus::Overflow, static_cast<TBoxField>(k));
            }
            *values[k] = read.Number.Value;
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
            if (token->Unclear) {
                unclear = true;
            } else if (token->Number.Status != TScanStatus::Ok) {
                return fail(TBoxReadStatus::Overflow, static_cast<TBoxField>(count));
            }
            *values[count++] = token->Number.Value;
        }
        if (count < 3) {
            return fail(TBoxReadStatus::FewerThanThree);
        }
    }
    if (const std::optional<TToken> mass = ChooseMass(text, clipboard)) {
        if (mass->Unclear) {
            unclear = true;
        } else if (mass->Number.Status != TScanStatus::Ok) {
            return fail(TBoxReadStatus::Overflow, TBoxField::NetMass);
        }
        reading.NetMass = mass->Number.Value;
    }
    if (unclear) {
        return fail(TBoxReadStatus::UnclearNumber);
    }
    reading.Status = TBoxReadStatus::ThreeNumbers;
    return reading;
}

} // namespace tarnel

#include "CalculationRow.h"

#include "BitCast.h"
#include "CalculateBoard.h"
#include "ChoiceTexts.h"
#include "GradeCatalogue.h"
#include "Messages.h"
#include "NoticeTexts.h"
#include "NumberScanner.h"
#include "NumberStatusMessage.h"
#include "NumberText.h"
#include "Utf16Text.h"
#include "WholeNumber.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tarnel::spreadsheet {

namespace {

// A row's input that cannot be read: the message quotes an excerpt of the field.
std::runtime_error NotValid(std::string_view field, std::string_view what) {
    return std::runtime_error(NumberStatusMessage(TNumberStatus::NotANumber, field, what));
}

// Lower case for ASCII and Cyrillic letters, with ё read as е, so that names and texts match
// whatever their spelling's case.
std::string Folded(std::string_view text) {
    std::u16string wide = ToUtf16(text);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + 32);
        } else if (c >= u'А' && c <= u'Я') {
            c = static_cast<char16_t>(c + 32);
        } else if (c == u'Ё' || c == u'ё') {
            c = u'е';
        }
    }
    return ToUtf8(wide);
}

// A choice's text as it is compared: folded, every dash (hyphen, en dash, em dash, minus sign) a
// hyphen with no space around it, and other runs of spaces and tabs one space, so that what a word
// processor made of "31-100 дней" still matches.
std::string ChoiceKey(std::string_view text) {
    std::u16string wide = ToUtf16(Folded(Trimmed(text)));
    std::u16string key;
    for (const char16_t c : wide) {
        const bool space = c == u' ' || c == u'\t' || c == u'\u00A0';
        if (space) {
            if (!key.empty() && key.back() != u' ') {
                key += u' ';
            }
        } else {
            const bool dash =
                c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'\u2212' || c == u'\u2010';
            if (dash && !key.empty() && key.back() == u' ') {
                key.pop_back(); // "31 - 100" is "31-100"
            }
            key += dash ? u'-' : c;
        }
    }
    std::u16string joined; // and no space after a dash either
    for (const char16_t c : key) {
        if (!(c == u' ' && !joined.empty() && joined.back() == u'-')) {
            joined += c;
        }
    }
    return ToUtf8(joined);
}

// A choice by its index, another number that names it, or the window's text for it.
template <std::size_t N>
std::optional<std::int32_t> ReadChoice(std::string_view field,
                                       const std::array<std::u16string_view, N>& texts,
                                       std::string_view numbers) {
    // Most fields are the one character, with nothing to trim.
    const std::string_view text = field.size() == 1 ? field : Trimmed(field);
    if (text.size() == 1) {
        // The least index that the character is, or names: both found without a branch on which
        // choice it is, which varies from row to row.
        const auto digit = static_cast<std::size_t>(static_cast<unsigned char>(text[0]) - '0');
        std::size_t named = N;
        for (std::size_t k = N; k-- > 0;) {
            named = text[0] == numbers[k] ? k : named;
        }
        const std::size_t index = std::min(digit, named);
        return index < N ? std::optional(static_cast<std::int32_t>(index)) : std::nullopt;
    }
    const std::string key = ChoiceKey(text);
    for (std::size_t k = 0; k < N; ++k) {
        if (key == ChoiceKey(ToUtf8(texts[k]))) {
            return static_cast<std::int32_t>(k);
        }
    }
    return std::nullopt;
}

// A whole number, also written as a whole-valued decimal ("8,0", "8.0").
std::int32_t ReadStackCount(std::string_view text) {
    // Most counts are whole numbers as they stand; a decimal mark is no digit, so fails here.
    if (const std::optional<std::int32_t> count = ReadWholeNumber(text)) {
        return *count;
    }
    std::string_view whole = Trimmed(text);
    const std::size_t mark = std::min(whole.find_first_of(".,"), whole.size());
    if (mark + 1 < whole.size() && whole.find_first_not_of('0', mark + 1) == std::string_view::npos) {
        whole = whole.substr(0, mark);
    }
    const std::optional<std::int32_t> count = ReadWholeNumber(whole);
    if (!count) {
        throw NotValid(text, messages::IntegerValue);
    }
    return *count;
}

// The notices joined by a space, each set of them encoded and joined once: most rows of a heavy
// list have some.
const std::string& JoinedNotices(TNotices notices) {
    static_assert(NoticeCount <= 8, "a set of notices indexes a table of every set");
    static const std::array<std::string, std::size_t{1} << NoticeCount> joined = [] {
        std::array<std::string, std::size_t{1} << NoticeCount> sets;
        for (std::uint32_t bits = 0; bits < sets.size(); ++bits) {
            for (std::size_t k = 0; k < NoticeCount; ++k) {
                if (TNotices{bits}.Has(static_cast<TNotice>(k))) {
                    AppendNotice<char>(sets[bits], ToUtf8(NoticeTexts[k]));
                }
            }
        }
        return sets;
    }();
    return joined[notices.Bits % joined.size()]; // the bits are the notices' own
}

// The grade's name in UTF-8, from names encoded once.
const std::string& GradeNameUtf8(std::optional<std::size_t> grade) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> utf8;
        for (std::size_t k = 0; k < GradeCatalogue.size(); ++k) {
            utf8.push_back(ToUtf8(GradeName(k)));
        }
        utf8.push_back(ToUtf8(GradeName(std::nullopt)));
        return utf8;
    }();
    return names[grade.value_or(GradeCatalogue.size())];
}

// A field's number as the window's reader takes it: a plain decimal, as nearly every number is, at
// once; another ASCII field read as it stands, any other in UTF-16. The rare readings out of line,
// so that the common one costs no call of its own.
[[gnu::noinline]] TParsedNumber ParsedOtherField(std::string_view field) {
    const std::string_view text = Trimmed(field);
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? ParseNumberText(text, BatchFieldSyntax())
                 : ParseNumberText(ToUtf16(text), BatchFieldSyntax());
}
inline TParsedNumber ParsedField(std::string_view field) {
    if (const std::optional<TParsedNumber> plain = ParsePlainNumberText(field, BatchFieldSyntax())) {
        return *plain;
    }
    return ParsedOtherField(field);
}

} // namespace

std::optional<double> FieldNumber(std::string_view field) {
    const TParsedNumber number = ParsedField(field);
    return number.Status == TNumberStatus::Ok ? std::optional(number.Value) : std::nullopt;
}

namespace {

double ReadNumber(std::string_view field) {
    const TParsedNumber number = ParsedField(field);
    if (number.Status != TNumberStatus::Ok) {
        throw std::runtime_error(NumberStatusMessage(number.Status, field, messages::FloatingPointValue));
    }
    return number.Value;
}

} // namespace

bool HasDecimalComma(std::string_view field) {
    for (std::size_t k = 1; k + 1 < field.size(); ++k) {
        if (field[k] == ',' && IsDigit(static_cast<char16_t>(field[k - 1])) &&
            IsDigit(static_cast<char16_t>(field[k + 1]))) {
            return true;
        }
    }
    return false;
}

namespace {

// The journal's header for each input column and its words without the unit, folded once: a
// header of a million fields is compared with them a million times.
const std::array<std::array<std::string, 2>, InputColumns.size()>& FoldedJournalHeaders() {
    static const auto headers = [] {
        std::array<std::array<std::string, 2>, InputColumns.size()> folded;
        for (std::size_t k = 0; k < InputColumns.size(); ++k) {
            const texts::TQuantity quantity = InputColumns[k].Quantity;
            folded[k] = {Folded(ToUtf8(texts::Quantity(quantity).Short)),
                         Folded(ToUtf8(texts::ShortWithUnit(quantity)))};
        }
        return folded;
    }();
    return headers;
}

// Whether a folded header names the column in Russian.
bool NamesInRussian(const TColumnNames& column, const std::string& folded) {
    if (folded.empty()) {
        return false;
    }
    const auto& journal = FoldedJournalHeaders()[static_cast<std::size_t>(column.Quantity)];
    return std::find(column.Russian.begin(), column.Russian.end(), folded) != column.Russian.end() ||
           folded == journal[0] || folded == journal[1];
}

bool NamesAColumn(const std::string& folded) {
    for (const TColumnNames& column : InputColumns) {
        if (folded == column.English || NamesInRussian(column, folded)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::size_t KnownColumnCount(const std::vector<std::string>& header) {
    return static_cast<std::size_t>(std::count_if(header.begin(), header.end(), [](const std::string& name) {
        return NamesAColumn(Folded(Trimmed(name)));
    }));
}

TColumnMap MapColumns(const std::vector<std::string>& header) {
    TColumnMap map;
    std::vector<std::string> names;
    for (const std::string& name : header) {
        names.push_back(Folded(Trimmed(name)));
    }
    for (std::size_t k = 0; k < InputColumns.size(); ++k) {
        const TColumnNames& column = InputColumns[k];
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool russian = NamesInRussian(column, names[i]);
            if (names[i] != column.English && !russian) {
                continue;
            }
            if (found) {
                map.Duplicate = std::string(column.English);
                return map;
            }
            found = i;
            map.Russian = map.Russian || russian;
        }
        if (!found) {
            map.Missing = std::string(column.English);
            return map;
        }
        map.Index[k] = *found;
    }
    return map;
}

TRowCalculation CalculateRowInputs(std::span<const std::string_view> row, const TColumnMap& columns) {
    TRowCalculation out;
    const auto field = [&](std::size_t column) {
        if (columns.Index[column] >= row.size()) {
            throw std::out_of_range("row shorter than its header");
        }
        return row[columns.Index[column]];
    };
    try {
        TBoxInput input;
        double* const numbers[] = {&input.Length, &input.Width, &input.Height, &input.NetMass};
        for (std::size_t k = 0; k < 4; ++k) {
            *numbers[k] = ReadNumber(field(k));
        }
        const std::optional<std::int32_t> term = ReadChoice(field(4), StorageTermTexts, "012");
        if (!term) {
            throw NotValid(field(4), messages::StorageTerm);
        }
        input.StorageTerm = static_cast<TStorageTerm>(*term);
        input.StackCount = ReadStackCount(field(5));
        const std::optional<std::int32_t> type = ReadChoice(field(6), BoardTypeTexts, "35");
        if (!type) {
            throw NotValid(field(6), messages::BoardType);
        }
        input.BoardType = static_cast<TBoardType>(*type);
        out.Result = CalculateBoard(input);
    } catch (const std::exception& error) {
        out.Result = {};
        out.InputError = error.what();
    }
    return out;
}

template <class Write>
void TResultTexts::WriteNumbers(const TProducedNumbers& numbers, char delimiter, const Write& write) {
    static_assert(kNumberChars >= FormatGeneralMaxChars);
    char* const first = m_numbers.data();
    char* out = first;
    for (std::size_t k = 0; k < kNumbers; ++k) {
        *out++ = delimiter;
        m_numberStarts[k] = static_cast<std::uint8_t>(out - first);
        if (k < numbers.Count) {
            out = write(out, numbers.Values[k], k);
        }
        m_numberLengths[k] = static_cast<std::uint8_t>(out - first - m_numberStarts[k]);
    }
    m_numbersSize = static_cast<std::size_t>(out - first);
}

void TResultTexts::WriteWords(const TBoardResult& result) {
    static_assert(GradeColumn == 5 && ErrorColumn == 6 && NoticeColumn == 7, "the columns in order");
    m_words = {GradeProduced(result) ? std::string_view(GradeNameUtf8(result.Grade)) : std::string_view(),
               result.Fault != TFault::None ? FaultMessage(result.Fault) : std::string_view(),
               JoinedNotices(result.Notices)};
}

TResultTexts ResultTexts(const TBoardResult& result, TNumberStyle style, char delimiter) {
    TResultTexts texts;
    const auto separator = static_cast<char>(style.DecimalSeparator);
    texts.WriteNumbers(ProducedNumbers(result), delimiter, [separator](char* out, double value, std::size_t) {
        return WriteFormatGeneral(out, value, separator);
    });
    texts.WriteWords(result);
    return texts;
}

char* TNumberTexts::Write(char* out, double value, std::size_t column) {
    static_assert(TResultTexts::kNumberChars >= FormatGeneralMaxChars);
    constexpr std::size_t kFirstTableColumn = step::EdgeCrush - 1;
    if (column < kFirstTableColumn) {
        return WriteFormatGeneral(out, value, m_separator);
    }
    const auto bits = BitCast<std::uint64_t>(value);
    static_assert(std::tuple_size_v<decltype(m_kept)> == 256);
    TKept& kept = m_kept[(bits * 0x9E37'79B9'7F4A'7C15U) >> 56]; // Fibonacci hashing into 256 places
    if (!kept.Written || kept.Bits != bits) {
        kept.Length = static_cast<std::uint8_t>(WriteFormatGeneral(kept.Text.data(), value, m_separator) -
                                                kept.Text.data());
        kept.Bits = bits;
        kept.Written = true;
    }
    // All of the kept room at once, a few moves: `out` has as much.
    std::memcpy(out, kept.Text.data(), kept.Text.size());
    return out + kept.Length;
}

TResultTexts ResultTexts(const TRowCalculation& calculation, TNumberTexts& numbers, char delimiter) {
    const auto write = [&numbers](char* out, double value, std::size_t column) {
        return numbers.Write(out, value, column);
    };
    TResultTexts texts;
    if (!calculation.InputError.empty()) {
        texts.WriteNumbers({}, delimiter, write);
        texts.m_words = {std::string_view(), calculation.InputError, std::string_view()};
        return texts;
    }
    texts.WriteNumbers(ProducedNumbers(calculation.Result), delimiter, write);
    texts.WriteWords(calculation.Result);
    return texts;
}

bool Failed(const TRowCalculation& calculation) {
    return !calculation.InputError.empty() || calculation.Result.Fault != TFault::None;
}

TRowResult CalculateRow(std::span<const std::string_view> row, const TColumnMap& columns,
                        TNumberStyle style) {
    const TRowCalculation calculation = CalculateRowInputs(row, columns);
    if (!calculation.InputError.empty()) {
        TRowResult out;
        out.Fields[ErrorColumn] = calculation.InputError;
        out.Failed = true;
        return out;
    }
    return ResultFields(calculation.Result, style);
}

TRowResult ResultFields(const TBoardResult& result, TNumberStyle style) {
    TRowResult out;
    const TResultTexts texts = ResultTexts(result, style);
    for (std::size_t k = 0; k < out.Fields.size(); ++k) {
        out.Fields[k] = texts[k];
    }
    const TProducedNumbers numbers = ProducedNumbers(result);
    std::copy_n(numbers.Values.begin(), numbers.Count, out.Numbers.begin());
    out.Failed = result.Fault != TFault::None;
    return out;
}

} // namespace tarnel::spreadsheet

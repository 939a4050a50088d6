#pragma once

#include "BoardTypes.h"
#include "Quantities.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::spreadsheet {

// An input column: its English name and the Russian ones it is also known by, besides the journal's
// header for it ("Длина, мм") and that header's words without the unit.
struct TColumnNames {
    std::string_view English;
    std::array<std::string_view, 2> Russian;
    texts::TQuantity Quantity;
};

namespace detail {
constexpr TColumnNames ColumnNames(texts::TQuantity quantity) {
    return {texts::Quantity(quantity).CsvName, texts::Quantity(quantity).RussianCsvNames, quantity};
}
} // namespace detail

// The input columns a row needs, in the order they are converted (the window's order). Headers are
// matched without regard to case or surrounding spaces.
inline constexpr std::array<TColumnNames, texts::InputQuantityCount> InputColumns = [] {
    std::array<TColumnNames, texts::InputQuantityCount> columns{};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        columns[k] = detail::ColumnNames(static_cast<texts::TQuantity>(k));
    }
    return columns;
}();

// The columns appended to each row, in the language of the input's header: the six results, the
// error that stopped the row, and the notices of its calculation.
inline constexpr std::size_t ResultColumnCount = texts::ResultQuantityCount + 2;
inline constexpr std::array<std::string_view, ResultColumnCount> ResultColumns = [] {
    std::array<std::string_view, ResultColumnCount> names{};
    for (std::size_t k = 0; k < texts::ResultQuantityCount; ++k) {
        names[k] = texts::Quantity(texts::ResultQuantity(k)).CsvName;
    }
    names[texts::ResultQuantityCount] = "error";
    names[texts::ResultQuantityCount + 1] = "notice";
    return names;
}();
inline constexpr std::array<std::string_view, ResultColumnCount> RussianResultColumns = [] {
    std::array<std::string_view, ResultColumnCount> names{};
    for (std::size_t k = 0; k < texts::ResultQuantityCount; ++k) {
        names[k] = texts::Quantity(texts::ResultQuantity(k)).RussianCsvNames[0];
    }
    names[texts::ResultQuantityCount] = "ошибка";
    names[texts::ResultQuantityCount + 1] = "замечание";
    return names;
}();
inline constexpr std::size_t GradeColumn = 5;
inline constexpr std::size_t ErrorColumn = 6;
inline constexpr std::size_t NoticeColumn = 7;

// Where each input column stands in a header; a missing or doubled column names itself instead.
struct TColumnMap {
    std::array<std::size_t, InputColumns.size()> Index{};
    std::optional<std::string> Missing;
    std::optional<std::string> Duplicate;
    bool Russian = false; // some column was found by its Russian name
};
TColumnMap MapColumns(const std::vector<std::string>& header);
// How many fields of a header name an input column.
std::size_t KnownColumnCount(const std::vector<std::string>& header);

// The field without the spaces and tabs around it. Plain loops, inline: a row trims seven
// fields, most of them a few bytes with nothing to trim, and find_first_not_of would call memchr
// over " \t" for every character.
inline std::string_view Trimmed(std::string_view field) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    std::size_t first = 0;
    while (first < field.size() && blank(field[first])) {
        ++first;
    }
    std::size_t end = field.size();
    while (end > first && blank(field[end - 1])) {
        --end;
    }
    return field.substr(first, end - first);
}

// How a row's numbers are written; they are read as spreadsheets write them, with the full stop or
// a comma between two digits as the decimal mark, and spaces grouping thousands in threes.
struct TNumberStyle {
    char16_t DecimalSeparator = u'.'; // written in the results
};

// Whether a field holds a comma between two digits: a number written with the decimal comma.
bool HasDecimalComma(std::string_view field);
// The number a field holds, read as the row's numbers are, if it is one.
std::optional<double> FieldNumber(std::string_view field);

struct TRowResult {
    std::array<std::string, ResultColumns.size()> Fields; // texts of the result columns
    std::array<std::optional<double>, 5> Numbers;         // the numeric results produced, as computed
    bool Failed = false;
};

// Converts one row's inputs (UTF-8, each field trimmed) and runs the calculation. storage_term takes
// 0-2 or the window's texts, board_type 0-1, the layer counts 3 and 5, or the window's texts (case,
// е/ё, the kind of dash and runs of spaces aside); stack_count any 32-bit whole number, a wider range
// than the window's 0-100, also as a whole-valued decimal ("8,0"). A failure
// leaves its message in the error column and the results produced before it.
TRowResult CalculateRow(std::span<const std::string_view> row, const TColumnMap& columns, TNumberStyle style);

// The same in two steps, for a writer that puts the texts straight into its output: the inputs
// converted and the board calculated, or the message of the input that could not be converted;
struct TRowCalculation {
    TBoardResult Result;    // none produced after an input error
    std::string InputError; // empty when the calculation ran
};
TRowCalculation CalculateRowInputs(std::span<const std::string_view> row, const TColumnMap& columns);
// then the texts of the result columns, for a writer that copies them out at once: the numbers
// written into the value itself, each after `delimiter`, the grade's name and the notices as kept
// once, an input's error as the calculation holds it (so valid while the calculation lives).
class TNumberTexts;
class TResultTexts {
public:
    std::string_view operator[](std::size_t column) const {
        return column < kNumbers
                   ? std::string_view(m_numbers.data() + m_numberStarts[column], m_numberLengths[column])
                   : m_words[column - kNumbers];
    }
    // The number columns as they follow a row's inputs when none needs quotes: each after the
    // delimiter, one empty where the calculation stopped before it.
    std::string_view DelimitedNumbers() const { return {m_numbers.data(), m_numbersSize}; }

private:
    friend class TNumberTexts;
    friend TResultTexts ResultTexts(const TBoardResult& result, TNumberStyle style, char delimiter);
    friend TResultTexts ResultTexts(const TRowCalculation& calculation, TNumberTexts& numbers,
                                    char delimiter);
    static constexpr std::size_t kNumbers = std::tuple_size_v<decltype(TProducedNumbers::Values)>;
    static constexpr std::size_t kNumberChars = 24; // the general format's longest text
    // Each number after the delimiter, as `write(out, value, column)` writes it and returns its end.
    template <class Write>
    void WriteNumbers(const TProducedNumbers& numbers, char delimiter, const Write& write);
    void WriteWords(const TBoardResult& result);

    std::array<char, kNumbers*(1 + kNumberChars)> m_numbers;
    std::array<std::uint8_t, kNumbers> m_numberStarts{};
    std::array<std::uint8_t, kNumbers> m_numberLengths{};
    std::size_t m_numbersSize = 0;
    std::array<std::string_view, ResultColumnCount - kNumbers> m_words; // grade, error, notices
};
TResultTexts ResultTexts(const TBoardResult& result, TNumberStyle style, char delimiter = ',');

// The numbers' texts as a list writes them row after row. The table's results (edge crush, burst,
// crease tear) take a few dozen values between them: their texts are kept and copied again, each
// formatted once rather than on every row. The force and the load, which vary from row to row, are
// formatted as they come.
class TNumberTexts {
public:
    explicit TNumberTexts(TNumberStyle style) : m_separator(static_cast<char>(style.DecimalSeparator)) {}
    // The general format's text of result column `column`'s `value` at `out`, which has room for its
    // longest; returns the end.
    char* Write(char* out, double value, std::size_t column);

private:
    struct TKept {
        std::uint64_t Bits = 0; // the value's
        bool Written = false;
        std::uint8_t Length = 0;
        std::array<char, TResultTexts::kNumberChars> Text{};
    };
    std::array<TKept, 256> m_kept{};
    char m_separator;
};
// The texts of a row's calculation, or of its input error, the numbers written through `numbers`.
TResultTexts ResultTexts(const TRowCalculation& calculation, TNumberTexts& numbers, char delimiter);
// Whether the row goes in the count of rows with an error.
bool Failed(const TRowCalculation& calculation);

// The result columns of a calculation that ran: the results it produced, its fault and notices.
TRowResult ResultFields(const TBoardResult& result, TNumberStyle style);

// The columns of the row's numbers: length, width, height, net mass, stack count.
inline constexpr std::array<std::size_t, 5> NumberInputColumns{0, 1, 2, 3, 5};

} // namespace tarnel::spreadsheet

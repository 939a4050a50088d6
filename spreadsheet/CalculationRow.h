#pragma once

#include "BoardTypes.h"
#include "PalletColumns.h"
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
    names[texts::ResultQuantityCount] = texts::ErrorColumnTexts.CsvName;
    names[texts::ResultQuantityCount + 1] = texts::NoticeColumnTexts.CsvName;
    return names;
}();
inline constexpr std::array<std::string_view, ResultColumnCount> RussianResultColumns = [] {
    std::array<std::string_view, ResultColumnCount> names{};
    for (std::size_t k = 0; k < texts::ResultQuantityCount; ++k) {
        names[k] = texts::Quantity(texts::ResultQuantity(k)).RussianCsvNames[0];
    }
    names[texts::ResultQuantityCount] = texts::ErrorColumnTexts.RussianCsvName;
    names[texts::ResultQuantityCount + 1] = texts::NoticeColumnTexts.RussianCsvName;
    return names;
}();
// The result columns that are not numbers, after the numbers.
inline constexpr std::size_t GradeColumn = texts::ResultQuantityCount - 1;
inline constexpr std::size_t ErrorColumn = texts::ResultQuantityCount;
inline constexpr std::size_t NoticeColumn = texts::ResultQuantityCount + 1;

// Where each input column stands in a header; a missing or doubled column names itself instead.
struct TColumnMap {
    std::array<std::size_t, InputColumns.size()> Index{};
    std::optional<std::string> Missing;
    std::optional<std::string> Duplicate;
    bool Russian = false;    // some column was found by its Russian name
    TPalletColumnMap Pallet; // the optional columns found
};
TColumnMap MapColumns(const std::vector<std::string>& header);
// How many fields of a header name an input column.
std::size_t KnownColumnCount(const std::vector<std::string>& header);

// The field without the spaces and tabs around it.
std::string_view Trimmed(std::string_view field);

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
    std::array<std::string, NoticeColumn> Fields;           // texts of the result columns before the notices
    std::array<std::optional<double>, GradeColumn> Numbers; // the numeric results produced, as computed
    // The notice column, NoticeText: the calculation's notices, then the row's own sentences (the
    // pallet's). Kept apart, as the calculation's few sets of fixed texts can be written from a
    // table made once, where copying and quoting them row by row took 5 % of a million rows.
    TNotices Notices;
    std::string RowNotices;
    bool Failed = false;
    // With a header that names a pallet column: the columns appended after the others (empty in a
    // row that failed).
    std::optional<TPalletFields> Pallet;
};

// Converts one row's inputs (UTF-8, each field trimmed) and runs the calculation. storage_term takes
// 0-2 or the window's texts, board_type 0-1, the layer counts 3 and 5, or the window's texts (case,
// е/ё, the kind of dash and runs of spaces aside); stack_count any 32-bit whole number, a wider range
// than the window's 0-100, also as a whole-valued decimal ("8,0"), or, left empty where the row gives a
// load height, the layers on the pallet times the pallets stacked. A failure
// leaves its message in the error column and the results produced before it. What a list's CSV,
// its workbook and the journal all write.
TRowResult CalculateRow(std::span<const std::string_view> row, const TColumnMap& columns, TNumberStyle style);

// The calculation's notices joined by a space, each set of them encoded and joined once.
const std::string& CalculationNoticeText(TNotices notices);
// The text of a row's notice column.
std::string NoticeText(const TRowResult& result);

// The result columns of a calculation that ran: the results it produced, its fault and notices.
TRowResult ResultFields(const TBoardResult& result, TNumberStyle style);

// The input columns of the row's numbers: length, width, height, net mass, stack count.
inline constexpr std::array<std::size_t, 5> NumberInputColumns = [] {
    using texts::TQuantity;
    std::array<std::size_t, 5> columns{};
    std::size_t k = 0;
    for (const TQuantity quantity : {TQuantity::Length, TQuantity::Width, TQuantity::Height,
                                     TQuantity::NetMass, TQuantity::StackCount}) {
        columns[k++] = static_cast<std::size_t>(quantity);
    }
    return columns;
}();

} // namespace tarnel::spreadsheet

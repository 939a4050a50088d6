#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::batch {

// The input columns a row needs, in the order they are converted (the window's order).
inline constexpr std::array<std::string_view, 7> InputColumns{
    "length", "width", "height", "net_mass", "storage_term", "stack_count", "board_type"};

// The columns appended to each row.
inline constexpr std::array<std::string_view, 7> ResultColumns{
    "compression_force", "stack_load", "edge_crush", "burst", "crease_tear", "grade", "error"};

// Where each input column stands in a header; a missing column names itself instead.
struct TColumnMap {
    std::array<std::size_t, InputColumns.size()> Index{};
    std::optional<std::string> Missing;
    std::optional<std::string> Duplicate;
};
TColumnMap MapColumns(const std::vector<std::string>& header);

struct TRowResult {
    std::array<std::string, ResultColumns.size()> Fields; // texts of the result columns
    bool Failed = false;
};

// Converts one row's inputs (UTF-8) as the window does and runs the calculation. Numbers use
// `decimalSeparator`; storage_term takes 0-2 or the list's texts, board_type 0-1 or the radio texts,
// stack_count any 32-bit whole number. A failure leaves the window's message in the error column and
// the results produced before it.
// A field as the error column quotes it: its first 40 characters, then "…"; control characters
// written as escapes (\0, \t, \n, \r, \xNN), so that nothing is cut or breaks the line.
std::string FieldExcerpt(std::string_view field);

TRowResult CalculateRow(const std::vector<std::string>& row, const TColumnMap& columns,
                        char16_t decimalSeparator);

} // namespace tarnel::batch

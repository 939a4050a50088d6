#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::spreadsheet {

// Writes one RFC 4180 record ending in CRLF; a field is quoted only when it holds the delimiter, any
// of the separators ',', ';' and tab, a quote or a line break. A spreadsheet's import splits on all
// three separators at once (LibreOffice's default does), so "1,5" in a ';' file is quoted too.
void WriteCsvRecord(std::ostream& output, const std::vector<std::string>& fields, char delimiter);
// The same record appended to `line`, for a writer that keeps one line's buffer.
void AppendCsvRecord(std::string& line, const std::vector<std::string>& fields, char delimiter);
// A byte that makes its field quoted whatever the delimiter.
constexpr bool QuotesAnyField(char c) {
    return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n';
}
// The same looked up, one load a byte in place of six comparisons: a million rows 7 % sooner at
// -O3 and 5 % at -O2. (A loop over every byte with no stop, which -O3 tests sixteen bytes at a
// time, is three times slower at -O2, where the Windows and ARM builds are made.)
inline constexpr std::array<bool, 256> QuotesAnyFieldTable = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = QuotesAnyField(static_cast<char>(c));
    }
    return table;
}();
// A byte that makes its field quoted.
constexpr bool QuotesItsField(char c, char delimiter) {
    return QuotesAnyFieldTable[static_cast<unsigned char>(c)] || c == delimiter;
}

namespace detail {
void AppendQuoted(std::string& line, std::string_view field);
} // namespace detail

// Whether a record's text, its fields with delimiters between them, holds a byte that would quote a
// field: written again field by field, it would not be the same text.
bool QuotesAFieldOf(std::string_view record, char delimiter);

// Whether a field is quoted as above.
inline bool NeedsQuotes(std::string_view field, char delimiter) {
    return std::any_of(field.begin(), field.end(),
                       [delimiter](char c) { return QuotesItsField(c, delimiter); });
}

// One field of a record appended to `line`, quoted or not as told; the caller writes the delimiters
// and the CRLF.
inline void AppendCsvFieldQuotedIf(std::string& line, std::string_view field, bool quoted) {
    if (quoted) {
        detail::AppendQuoted(line, field);
    } else {
        line.append(field);
    }
}

// The same quoted as it needs.
inline void AppendCsvField(std::string& line, std::string_view field, char delimiter) {
    AppendCsvFieldQuotedIf(line, field, NeedsQuotes(field, delimiter));
}

// A text field as a spreadsheet shows it rather than runs it: one that begins with "=", "+", "-",
// "@", a tab or a carriage return gets a leading apostrophe. A number ("-5", "+1e3") and a lone sign
// (the mark of a result not produced) stay as they are: no spreadsheet runs them.
std::string AsSpreadsheetText(std::string field);
namespace detail {
// Whether a field that begins with a sign runs as a formula: it is no number, nor a lone sign.
bool SignedRunsAsFormula(std::string_view field);
} // namespace detail

// Whether AsSpreadsheetText would mark the field. Inline, as each field of a list is asked.
inline bool RunsAsFormula(std::string_view field) {
    if (field.empty()) {
        return false;
    }
    const char first = field.front();
    return first == '=' || first == '@' || first == '\t' || first == '\r' ||
           ((first == '+' || first == '-') && detail::SignedRunsAsFormula(field));
}

} // namespace tarnel::spreadsheet

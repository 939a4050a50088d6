#include "CsvWriter.h"

#include "CalculationRow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarnel::spreadsheet {

namespace {

// Whether any byte of `word` is zero (the classic test: only a zero byte borrows into its top bit).
constexpr bool HasZeroByte(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101'0101'0101'0101;
    constexpr std::uint64_t tops = 0x8080'8080'8080'8080;
    return ((word - ones) & ~word & tops) != 0;
}

constexpr std::uint64_t Repeated(char c) {
    return 0x0101'0101'0101'0101 * static_cast<unsigned char>(c);
}

// Whether a field must be quoted: it holds the delimiter, a quote or a line break. Eight bytes at a
// time, since the notices' texts run to a hundred and more bytes a row.
bool NeedsQuotes(std::string_view field, char delimiter) {
    const auto special = [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    };
    std::size_t k = 0;
    for (; k + 8 <= field.size(); k += 8) {
        std::uint64_t word;
        std::memcpy(&word, field.data() + k, sizeof word);
        if (HasZeroByte(word ^ Repeated(delimiter)) || HasZeroByte(word ^ Repeated('"')) ||
            HasZeroByte(word ^ Repeated('\r')) || HasZeroByte(word ^ Repeated('\n'))) {
            return true;
        }
    }
    return std::any_of(field.begin() + static_cast<std::ptrdiff_t>(k), field.end(), special);
}

} // namespace

void AppendCsvField(std::string& line, std::string_view field, char delimiter) {
    if (!NeedsQuotes(field, delimiter)) {
        line.append(field);
        return;
    }
    line += '"';
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos; quote = field.find('"')) {
        line.append(field.substr(0, quote + 1));
        line += '"';
        field.remove_prefix(quote + 1);
    }
    line.append(field);
    line += '"';
}

void AppendCsvRecord(std::string& line, const std::vector<std::string>& fields, char delimiter) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k != 0) {
            line += delimiter;
        }
        AppendCsvField(line, fields[k], delimiter);
    }
    line += "\r\n";
}

void WriteCsvRecord(std::ostream& output, const std::vector<std::string>& fields, char delimiter) {
    std::string line;
    AppendCsvRecord(line, fields, delimiter);
    output.write(line.data(), static_cast<std::streamsize>(line.size()));
}

bool RunsAsFormula(std::string_view field) {
    if (field.empty()) {
        return false;
    }
    const char first = field.front();
    return first == '=' || first == '@' || first == '\t' || first == '\r' ||
           ((first == '+' || first == '-') && field.size() > 1 && !FieldNumber(field));
}

std::string AsSpreadsheetText(std::string field) {
    if (RunsAsFormula(field)) {
        field.insert(field.begin(), '\'');
    }
    return field;
}

} // namespace tarnel::spreadsheet

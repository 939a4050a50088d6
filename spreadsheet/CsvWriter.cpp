#include "CsvWriter.h"

#include "CalculationRow.h"
#include "SixteenBytes.h"

#include <algorithm>
#include <string_view>

namespace tarnel::spreadsheet {

namespace detail {

namespace {

// Where `bytes` hold a byte that quotes any field.
TSixteenBytes QuotingBytes(TSixteenBytes bytes) {
    return Equal(bytes, ',') | Equal(bytes, ';') | Equal(bytes, '\t') | Equal(bytes, '"') |
           Equal(bytes, '\r') | Equal(bytes, '\n');
}

} // namespace

bool LongFieldNeedsQuotes(std::string_view field, char delimiter) {
    // The notices' texts run to a hundred and more bytes a row.
    std::size_t k = 0;
    for (; k + sizeof(TSixteenBytes) <= field.size(); k += sizeof(TSixteenBytes)) {
        const TSixteenBytes bytes = LoadSixteen(field.data() + k);
        if (MatchBits(QuotingBytes(bytes) | Equal(bytes, delimiter)) != 0) {
            return true;
        }
    }
    return std::any_of(field.begin() + static_cast<std::ptrdiff_t>(k), field.end(),
                       [delimiter](char c) { return QuotesItsField(c, delimiter); });
}

void AppendQuoted(std::string& line, std::string_view field) {
    line += '"';
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos; quote = field.find('"')) {
        line.append(field.substr(0, quote + 1));
        line += '"';
        field.remove_prefix(quote + 1);
    }
    line.append(field);
    line += '"';
}

} // namespace detail

bool QuotesAFieldOf(std::string_view record, char delimiter) {
    using namespace detail;
    std::size_t k = 0;
    for (; k + sizeof(TSixteenBytes) <= record.size(); k += sizeof(TSixteenBytes)) {
        const TSixteenBytes bytes = LoadSixteen(record.data() + k);
        if (MatchBits(QuotingBytes(bytes) & ~Equal(bytes, delimiter)) != 0) {
            return true;
        }
    }
    return std::any_of(record.begin() + static_cast<std::ptrdiff_t>(k), record.end(),
                       [delimiter](char c) { return c != delimiter && QuotesAnyField(c); });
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

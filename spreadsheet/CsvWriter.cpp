/*
 * Builds CSV records in a string and hands a finished one to the stream in a single write.
 * AppendCsvRecord passes its fields through the header's AppendCsvField, which calls AppendQuoted
 * where a byte needs quotes. Formula marking is separate: the record functions do not apply it, so
 * a caller that wants it runs AsSpreadsheetText first.
 */
#include "CsvWriter.h"

#include "CalculationRow.h"

#include <algorithm>
#include <string_view>

namespace tarnel::spreadsheet {

namespace detail {

void AppendQuoted(std::string& line, std::string_view field) {
    line += '"';
    // A piece is taken up to and including its quote, then a second quote follows: a"b becomes
    // "a""b".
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
    return std::any_of(record.begin(), record.end(), [delimiter](char c) {
        // With ';' as the delimiter, "15;2" gives false and "1,5;2" true.
        return c != delimiter && QuotesAnyFieldTable[static_cast<unsigned char>(c)];
    });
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

namespace detail {

bool SignedRunsAsFormula(std::string_view field) {
    return field.size() > 1 && !FieldNumber(field);
}

} // namespace detail

std::string AsSpreadsheetText(std::string field) {
    if (RunsAsFormula(field)) {
        field.insert(field.begin(), '\'');
    }
    return field;
}

} // namespace tarnel::spreadsheet

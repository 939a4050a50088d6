#include "CsvWriter.h"

#include "CalculationRow.h"

namespace tarnel::spreadsheet {

namespace {

// A plain loop: find_first_of would call memchr over the set for every character of the field.
bool NeedsQuotes(const std::string& field, char delimiter) {
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

} // namespace

void AppendCsvRecord(std::string& line, const std::vector<std::string>& fields, char delimiter) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) {
            line += delimiter;
        }
        first = false;
        if (!NeedsQuotes(field, delimiter)) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            if (c == '"') {
                line += '"';
            }
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
}

void WriteCsvRecord(std::ostream& output, const std::vector<std::string>& fields, char delimiter) {
    std::string line;
    AppendCsvRecord(line, fields, delimiter);
    output.write(line.data(), static_cast<std::streamsize>(line.size()));
}

std::string AsSpreadsheetText(std::string field) {
    if (field.empty()) {
        return field;
    }
    const char first = field.front();
    const bool formula = first == '=' || first == '@' || first == '\t' || first == '\r' ||
                         ((first == '+' || first == '-') && field.size() > 1 && !FieldNumber(field));
    if (formula) {
        field.insert(field.begin(), '\'');
    }
    return field;
}

} // namespace tarnel::spreadsheet

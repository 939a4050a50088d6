#include "CsvWriter.h"

#include "CalculationRow.h"

namespace tarnel::spreadsheet {

void AppendCsvRecord(std::string& line, const std::vector<std::string>& fields, char delimiter) {
    // Written through a pointer into room made once for the worst case (every character a doubled
    // quote), each field copied and checked in one pass; appending field by field was an eighth of
    // tarnel-batch's time, most of it in calls to memcpy for a few bytes.
    std::size_t most = 2;
    for (const std::string& field : fields) {
        most += 2 * field.size() + 3;
    }
    const std::size_t start = line.size();
    line.resize(start + most);
    char* out = line.data() + start;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) {
            *out++ = delimiter;
        }
        first = false;
        char* const begin = out;
        bool quoted = false;
        for (const char c : field) {
            quoted = quoted | (c == delimiter) | (c == '"') | (c == '\r') | (c == '\n');
            *out++ = c;
        }
        if (!quoted) {
            continue;
        }
        out = begin;
        *out++ = '"';
        for (const char c : field) {
            if (c == '"') {
                *out++ = '"';
            }
            *out++ = c;
        }
        *out++ = '"';
    }
    *out++ = '\r';
    *out++ = '\n';
    line.resize(static_cast<std::size_t>(out - line.data()));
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

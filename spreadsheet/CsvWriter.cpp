#include "CsvWriter.h"

#include "CalculationRow.h"

namespace tarnel::spreadsheet {

void WriteCsvRecord(std::ostream& output, const std::vector<std::string>& fields, char delimiter) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) {
            output.put(delimiter);
        }
        first = false;
        const char special[] = {delimiter, '"', '\r', '\n', '\0'};
        if (field.find_first_of(special) == std::string::npos) {
            output << field;
            continue;
        }
        output.put('"');
        for (const char c : field) {
            if (c == '"') {
                output.put('"');
            }
            output.put(c);
        }
        output.put('"');
    }
    output << "\r\n";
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

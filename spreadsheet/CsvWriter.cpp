#include "CsvWriter.h"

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

} // namespace tarnel::spreadsheet

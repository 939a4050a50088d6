#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarnel::spreadsheet {

// Writes one RFC 4180 record ending in CRLF; a field is quoted only when it holds the delimiter,
// a quote or a line break.
void WriteCsvRecord(std::ostream& output, const std::vector<std::string>& fields, char delimiter);

} // namespace tarnel::spreadsheet

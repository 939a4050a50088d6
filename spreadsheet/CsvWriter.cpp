#include "CsvWriter.h"

#include "CalculationRow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarnel::spreadsheet {

namespace {

// Sixteen bytes compared at once with GCC's and Clang's portable vectors (SSE2, NEON or WebAssembly
// SIMD, else plain code): the notices' texts run to a hundred and more bytes a row, and the standard
// library has no search for several bytes but a byte at a time.
using TBytes = unsigned char __attribute__((vector_size(16)));

} // namespace

namespace detail {

bool LongFieldNeedsQuotes(std::string_view field, char delimiter) {
    const auto repeated = [](char c) {
        return TBytes{} + static_cast<unsigned char>(c);
    };
    const TBytes delimiters = repeated(delimiter);
    const TBytes quotes = repeated('"');
    const TBytes returns = repeated('\r');
    const TBytes feeds = repeated('\n');
    std::size_t k = 0;
    for (; k + sizeof(TBytes) <= field.size(); k += sizeof(TBytes)) {
        TBytes bytes;
        std::memcpy(&bytes, field.data() + k, sizeof bytes);
        const auto found = (bytes == delimiters) | (bytes == quotes) | (bytes == returns) | (bytes == feeds);
        std::uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        if ((halves[0] | halves[1]) != 0) {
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

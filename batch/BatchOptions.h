#pragma once

#include "CsvReader.h"
#include "TextEncoding.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnel::batch {

// tarnel-batch's command line, read.
struct TOptions {
    std::size_t MaxRecordBytes = spreadsheet::TCsvReader::DefaultMaxRecordBytes;
    std::optional<char> Separator;                  // nothing: told from the header
    std::optional<char16_t> DecimalMark;            // nothing: told from the separator and the first rows
    std::optional<bool> Workbook;                   // nothing: a workbook when -o names an .xlsx file
    std::optional<spreadsheet::TEncoding> Encoding; // nothing: detected
    std::optional<spreadsheet::TEncoding> OutputEncoding;
    std::optional<std::string> OutputPath;
    std::vector<std::string> Inputs;
    bool Help = false;
    bool Version = false;
};

// The options of `arguments`; nothing after saying on `errors` what is wrong with them.
std::optional<TOptions> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors);

// The text of --help.
std::string Usage();

} // namespace tarnel::batch

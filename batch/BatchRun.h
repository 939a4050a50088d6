#pragma once

#include "batch/OutputFile.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::batch {

// Exit statuses of tarnel-batch.
enum TBatchStatus : int {
    AllRowsCalculated = 0,
    SomeRowsFailed = 1,
    UsageOrInputError = 2,
};

// Runs tarnel-batch with its command-line arguments (without the program name). `input` stands
// for standard input ("-" or no file named), `output` for standard output unless -o names a file;
// messages go to `errors`. `standardInputFile` is the file behind `input`, if any, so that -o never
// names it.
//
// With -o the named file is replaced only when the run ends with status 0 or 1. A read error
// (an unreadable file, a directory, a failing device) is status 2 with "FILE: line N: read error:
// <the system's message>"; a write error stops the run at once with status 2. Nothing is thrown.
int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors, std::optional<TFileIdentity> standardInputFile = std::nullopt);

} // namespace tarnel::batch

#pragma once

#include <iosfwd>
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
// messages go to `errors`.
int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors);

} // namespace tarnel::batch

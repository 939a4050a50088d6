#pragma once

#include "FileIdentity.h"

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

// The files behind standard input and, when it is a regular file, standard output, if known.
struct TStandardFiles {
    std::optional<TFileIdentity> Input;
    std::optional<TFileIdentity> Output;
};

// Runs tarnel-batch with its command-line arguments (without the program name). `input` stands
// for standard input ("-" or no file named), `output` for standard output unless -o names a file;
// messages go to `errors`. `standardFiles` name the files behind the standard streams, so that
// neither -o nor a standard output redirected onto a file names an input.
//
// With -o the named file is replaced only when the run ends with status 0 or 1 (TOutputFile). A
// read error (an unreadable file, a directory, a failing device) is status 2 with "FILE: line N:
// read error: <the system's message>"; a write error stops the run at once with status 2; so do a
// record longer than the limit (--max-record, 1 MiB by default) and running out of memory. The
// summary line comes only once the output is in place. Nothing is thrown.
int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors, TStandardFiles standardFiles = {});

} // namespace tarnel::batch

// Any bytes as a CSV input of tarnel-batch, with the encoding and separator detected or named, read
// through a stream that may fail at a chosen offset as a file does on a read error: nothing may escape, the
// status is one of the three documented ones, and a failed read is status 2 with output that ends at a record
// boundary.
#include "BatchRun.h"
#include "FailingStreamBuf.h"

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool decimalComma = (data[0] & 1) != 0;
    const bool failing = (data[0] & 2) != 0;
    // Otherwise the encoding and the separator are told from the bytes themselves.
    std::vector<std::string> arguments;
    if (decimalComma) {
        arguments.emplace_back("--decimal-comma");
    }
    if ((data[0] & 4) != 0) {
        arguments.insert(arguments.end(), {"--encoding", (data[0] & 8) != 0 ? "cp1251" : "utf-8"});
    }
    if ((data[0] & 16) != 0) {
        arguments.insert(arguments.end(), {"--output-encoding", "cp1251"});
    }
    // The separator and the decimal mark named, each one way or the other, or told from the bytes.
    if ((data[0] & 32) != 0) {
        arguments.insert(arguments.end(), {"--separator", (data[0] & 64) != 0 ? "tab" : ","});
    }
    if ((data[0] & 128) != 0) {
        arguments.insert(arguments.end(), {"--decimal-mark", (data[1] & 1) != 0 ? "," : "."});
    }
    const std::size_t failAt =
        failing ? (std::size_t{data[1]} | std::size_t{data[2]} << 8) : std::string::npos;
    tarnel::batch::TFailingStreamBuf buffer(std::string(reinterpret_cast<const char*>(data + 3), size - 3),
                                            failAt);
    std::istream input(&buffer);
    std::ostringstream output;
    std::ostringstream errors;
    const int status = tarnel::batch::RunBatch(arguments, input, output, errors);
    if (status < 0 || status > 2) {
        std::abort();
    }
    const std::string text = output.str();
    if (!text.empty() && text.compare(text.size() - 2, 2, "\r\n") != 0) {
        std::abort();
    }
    if (errors.str().find("read error") != std::string::npos && status != 2) {
        std::abort();
    }
    return 0;
}

// Any bytes as a CSV input of tarnel-batch, in both modes: nothing may escape, and the status is one of
// the three documented ones.
#include "batch/BatchRun.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool decimalComma = (data[0] & 1) != 0;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::ostringstream output;
    std::ostringstream errors;
    const int status = tarnel::batch::RunBatch(decimalComma ? std::vector<std::string>{"--decimal-comma"}
                                                            : std::vector<std::string>{},
                                               input, output, errors);
    if (status < 0 || status > 2) {
        std::abort();
    }
    return 0;
}

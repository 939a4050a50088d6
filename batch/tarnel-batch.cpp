#include "batch/BatchRun.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Large buffers on the standard streams: a million rows go through them.
    std::ios::sync_with_stdio(false);
    static char outputBuffer[1 << 16];
    std::cout.rdbuf()->pubsetbuf(outputBuffer, sizeof outputBuffer);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarnel::batch::RunBatch(arguments, std::cin, std::cout, std::cerr,
                                   tarnel::batch::IdentityOfStandardInput());
}

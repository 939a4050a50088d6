#include "BatchRun.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // Bytes as they are: the rows end in CRLF already, and a Ctrl+Z is data.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Large buffers on the standard streams: a million rows go through them.
    std::ios::sync_with_stdio(false);
    static char outputBuffer[1 << 16];
    std::cout.rdbuf()->pubsetbuf(outputBuffer, sizeof outputBuffer);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarnel::batch::RunBatch(
        arguments, std::cin, std::cout, std::cerr,
        {tarnel::batch::IdentityOfStandardInput(), tarnel::batch::IdentityOfStandardOutput()});
}

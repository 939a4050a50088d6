#include "BatchRun.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

int Run(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    // Bytes as they are: the rows end in CRLF already, and a Ctrl+Z is data.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Large buffers on the standard streams: a million rows go through them.
    std::ios::sync_with_stdio(false);
    static char outputBuffer[1 << 16];
    std::cout.rdbuf()->pubsetbuf(outputBuffer, sizeof outputBuffer);
    return tarnel::batch::RunBatch(
        arguments, std::cin, std::cout, std::cerr,
        {tarnel::batch::IdentityOfStandardInput(), tarnel::batch::IdentityOfStandardOutput()});
}

} // namespace

#ifdef _WIN32
// The arguments as UTF-8, the form file names take inside: main's ANSI ones cannot hold a name
// outside the code page.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int k = 1; k < argc; ++k) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[k], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[k], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    return Run(arguments);
}
#else
int main(int argc, char* argv[]) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif

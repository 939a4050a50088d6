/*
 * Reduces a path or a standard stream to a pair of numbers that two routes to the same file share,
 * so callers can compare files without comparing names. On each platform the public functions find
 * the file and pass what the system says about it to one private converter. A query the system
 * refuses gives an empty optional, not an error, and nothing is kept between calls.
 */
#include "FileIdentity.h"
#include "FilePath.h"

#include <filesystem>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnel::batch {

#ifdef _WIN32
namespace {
std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        !GetFileInformationByHandle(handle, &information)) {
        return std::nullopt; // a console or a pipe
    }
    // The two 32-bit halves of the index are joined into one number: a high half of 1 and a low
    // half of 2 give 4294967298.
    return TFileIdentity{information.dwVolumeSerialNumber,
                         (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                             information.nFileIndexLow};
}
} // namespace

std::optional<TFileIdentity> IdentityOfPath(const std::string& path) {
    const HANDLE file = CreateFileW(PathFromUtf8(path).wstring().c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const std::optional<TFileIdentity> identity = IdentityOfHandle(file);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return identity;
}

std::optional<TFileIdentity> IdentityOfStandardInput() {
    return IdentityOfHandle(GetStdHandle(STD_INPUT_HANDLE));
}

std::optional<TFileIdentity> IdentityOfStandardOutput() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return GetFileType(output) == FILE_TYPE_DISK ? IdentityOfHandle(output) : std::nullopt;
}
#else
namespace {
TFileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
}
} // namespace

std::optional<TFileIdentity> IdentityOfPath(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link and the file it leads to get one identity.
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

std::optional<TFileIdentity> IdentityOfStandardInput() {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

std::optional<TFileIdentity> IdentityOfStandardOutput() {
    struct stat status {};
    // A terminal is often both input and output, with one inode; without the regular-file test it
    // would look like a file written over itself.
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return IdentityOf(status);
}
#endif

} // namespace tarnel::batch

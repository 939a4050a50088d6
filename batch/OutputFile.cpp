/*
 * Identifies files by volume and file number, and writes an output through a temporary file that
 * takes the target's name at the end. Open picks between the temporary file and direct writing,
 * the caller writes to the stream, and Commit closes and renames. An empty m_temporary means there
 * is nothing to rename or remove, and both Commit and Discard rely on that. Destruction without a
 * successful Commit removes the temporary file.
 */
#include "batch/OutputFile.h"
#include "batch/SystemMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <random>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnel::batch {

namespace fs = std::filesystem;

#ifdef _WIN32
namespace {
std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        !GetFileInformationByHandle(handle, &information)) {
        return std::nullopt; // a console or a pipe
    }
    // The 64-bit file number comes in two halves: a high part of 1 and a low part of 5 make
    // 4294967301. The cast has to come before the shift, which would otherwise be as wide as the
    // 32-bit value.
    return TFileIdentity{information.dwVolumeSerialNumber,
                         (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                             information.nFileIndexLow};
}
} // namespace

std::optional<TFileIdentity> IdentityOfPath(const std::string& path) {
    // Access 0 asks for the file's attributes only, and full sharing lets this succeed while
    // others have the file open. The backup flag is needed to open a directory.
    const HANDLE file = CreateFileW(fs::path(path).wstring().c_str(), 0,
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
#else
namespace {
TFileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
}
} // namespace

std::optional<TFileIdentity> IdentityOfPath(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

// Asks the descriptor rather than a name, so it also works for redirected input, whose name the
// process does not know.
std::optional<TFileIdentity> IdentityOfStandardInput() {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        return std::nullopt;
    }
    return IdentityOf(status);
}
#endif

namespace {

// Creates an empty file of a new name beside `path`; its name, or empty with errno set.
std::string CreateTemporaryBeside(const fs::path& path) {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = fs::path(path).concat(".tmp-" + std::to_string(random()));
        // CREATE_NEW fails when the name exists, so a file already there is never taken over.
        const HANDLE file = CreateFileW(name.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return name.string();
        }
        // Only a name clash is worth another random name; other errors would recur.
        if (GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    // Callers read errno, which GetLastError does not set.
    errno = EACCES;
    return {};
#else
    // mkstemp replaces the six X in place, so the string must be writable; it then holds the real
    // name.
    std::string name = fs::path(path).concat(".tmp-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return name;
#endif
}

} // namespace

TOutputFile::~TOutputFile() {
    Discard();
}

std::string TOutputFile::Open(const std::string& path) {
    m_path = path;
    std::error_code error;
    // With an error code this does not throw. A missing file counts as not existing and takes the
    // temporary route below.
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        m_stream.open(path, std::ios::binary | std::ios::trunc);
        return m_stream ? std::string() : SystemMessage(errno);
    }
    // Being in the target's own directory normally keeps both names on one file system, which the
    // rename in Commit needs.
    m_temporary = CreateTemporaryBeside(path);
    if (m_temporary.empty()) {
        return SystemMessage(errno);
    }
    // The new file keeps the mode of the one it replaces, or gets the usual one for a new file.
    fs::permissions(m_temporary,
                    fs::exists(status) ? status.permissions()
                                       : fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read,
                    error);
    m_stream.open(m_temporary, std::ios::binary | std::ios::trunc);
    if (!m_stream) {
        // Saved first, since closing and removing in Discard can change errno.
        const int openError = errno;
        Discard();
        return SystemMessage(openError);
    }
    return {};
}

std::string TOutputFile::Commit() {
    // Cleared so that an old value is not reported as the reason for a failed close.
    errno = 0;
    m_stream.close();
    // Closing flushes the last buffered bytes, so a full disk may show only here. The stream also
    // keeps the failure of an earlier write, for which errno can still be 0; then the general
    // message is used.
    if (m_stream.fail()) {
        const int closeError = errno;
        Discard();
        return closeError != 0 ? SystemMessage(closeError) : std::string("the file could not be written");
    }
    if (m_temporary.empty()) {
        return {};
    }
    std::error_code error;
    fs::rename(m_temporary, m_path, error);
    if (error) {
        Discard();
        return error.message();
    }
    // The temporary name no longer exists after the rename; forgetting it leaves the destructor
    // nothing to remove.
    m_temporary.clear();
    return {};
}

// Can be called repeatedly. The stream is closed before the removal because Windows may refuse to
// delete an open file. When writing directly it only closes, and what was written stays.
void TOutputFile::Discard() {
    if (m_stream.is_open()) {
        m_stream.close();
    }
    if (!m_temporary.empty()) {
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

} // namespace tarnel::batch

/*
 * Asks the system which file a path names at this moment and reduces the answer to a pair of
 * numbers to compare. A failed query of any kind gives nothing, not just a missing file.
 */
#include "JournalFileIdentity.h"

#ifdef _WIN32
#include <filesystem>

#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace tarnel::journal {

#ifdef _WIN32
std::optional<TFileIdentity> FileIdentityAt(const std::string& path) {
    // Going through u8string makes the bytes read as UTF-8, not in the system's code page.
    const std::filesystem::path name(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
    // Asking for no access, and sharing everything, disturbs no window that has it open.
    const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    if (!known) {
        return std::nullopt;
    }
    // Widened before the shift, since shifting 32 bits by 32 is undefined: high 1, low 2 gives
    // 0x100000002.
    return TFileIdentity{information.dwVolumeSerialNumber,
                         (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}
#else
std::optional<TFileIdentity> FileIdentityAt(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link yields its target's identity.
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return TFileIdentity{static_cast<std::uint64_t>(status.st_dev),
                         static_cast<std::uint64_t>(status.st_ino)};
}
#endif

} // namespace tarnel::journal

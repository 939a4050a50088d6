#include "OutputFile.h"
#include "EndingSignals.h"
#include "FilePath.h"
#include "SystemMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnel::batch {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The target of -o with every symbolic link resolved, once; an error for a link that leads nowhere.
std::optional<fs::path> ResolvedTarget(const std::string& path, std::string& failure) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(PathFromUtf8(path), error))) {
        return PathFromUtf8(path);
    }
    fs::path target = fs::canonical(PathFromUtf8(path), error);
    if (error) {
        failure = "the symbolic link leads to no file (" + error.message() + ")";
        return std::nullopt;
    }
    return target;
}
#else
// Whether the link `link` (its own status `status`) may be followed, by Linux's rule for protected
// symlinks: in a sticky folder that others may write (a shared /tmp) only the caller's own link or
// the folder owner's. The kernel applies it to the folders of a path; the last link is read here,
// where it would not.
bool MayFollow(const fs::path& link, const struct stat& status) {
    const fs::path parent = link.has_parent_path() ? link.parent_path() : fs::path(".");
    struct stat folder {};
    if (::stat(parent.c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || status.st_uid == ::geteuid() || status.st_uid == folder.st_uid;
}

// The target of -o with its symbolic links resolved one at a time, each by the rule above, once; an
// error for a link that leads nowhere or may not be followed.
std::optional<fs::path> ResolvedTarget(const std::string& path, std::string& failure) {
    fs::path current(path);
    for (int links = 0; links <= 40; ++links) { // the kernel's own limit
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (links == 0) {
                return current; // a new file
            }
            failure = "the symbolic link leads to no file (" + SystemMessage(errno) + ")";
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            return current;
        }
        if (!MayFollow(current, status)) {
            failure =
                (links == 0 ? std::string("it is") : "it leads to " + current.string() + ", which is") +
                " a symbolic link another user made in a folder others may write to, and is not followed";
            return std::nullopt;
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error) {
            failure = SystemMessage(error.value());
            return std::nullopt;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    failure = SystemMessage(ELOOP);
    return std::nullopt;
}
#endif

std::string RandomSuffix() {
    static std::random_device random;
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix;
    for (int k = 0; k < 8; ++k) {
        suffix += letters[random() % (sizeof letters - 1)];
    }
    return suffix;
}

} // namespace

#ifdef _WIN32

struct TOutputFile::TState {
    fs::path Target;
    fs::path Temporary; // empty when writing directly
    std::filebuf File;
};

TOutputFile::TOutputFile() : m_state(std::make_unique<TState>()), m_stream(nullptr) {}

TOutputFile::~TOutputFile() {
    m_state->File.close();
    if (!m_state->Temporary.empty()) {
        std::error_code ignored;
        fs::remove(m_state->Temporary, ignored);
    }
}

std::string TOutputFile::Open(const std::string& path) {
    std::string failure;
    const std::optional<fs::path> target = ResolvedTarget(path, failure);
    if (!target) {
        return failure;
    }
    m_state->Target = *target;
    std::error_code error;
    const fs::file_status status = fs::status(*target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (m_state->File.open(*target, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr) {
            return SystemMessage(errno);
        }
        m_stream.rdbuf(&m_state->File);
        return {};
    }
    for (int attempt = 0; attempt < 100 && m_state->Temporary.empty(); ++attempt) {
        const fs::path name = fs::path(*target).concat(".tmp-" + RandomSuffix());
        const HANDLE file = CreateFileW(name.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            m_state->Temporary = name;
        } else if (GetLastError() != ERROR_FILE_EXISTS) {
            return std::system_category().message(static_cast<int>(GetLastError()));
        }
    }
    if (m_state->Temporary.empty() ||
        m_state->File.open(m_state->Temporary, std::ios::out | std::ios::binary | std::ios::trunc) ==
            nullptr) {
        return SystemMessage(EACCES);
    }
    m_stream.rdbuf(&m_state->File);
    return {};
}

std::string TOutputFile::Commit() {
    m_stream.flush();
    const bool written = static_cast<bool>(m_stream) && m_state->File.close() != nullptr;
    if (!written) {
        return "the file could not be written";
    }
    if (m_state->Temporary.empty()) {
        return {};
    }
    if (!MoveFileExW(m_state->Temporary.wstring().c_str(), m_state->Target.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return std::system_category().message(static_cast<int>(GetLastError()));
    }
    m_state->Temporary.clear();
    return {};
}

std::string TOutputFile::TemporaryName() const {
    return Utf8FromPath(m_state->Temporary.filename());
}

#else

// Named, not anonymous: TOutputFile's state holds one, and a unity build would otherwise see an
// anonymous type in a member of a named one.
namespace descriptor_output {

// A put area over a file descriptor, so that the file is written through the descriptor it was
// created with and never reopened by name.
class TDescriptorBuffer : public std::streambuf {
public:
    // `syncedAtTheEnd`: the file goes to the disk once written, and may start its way there while
    // it is being written.
    TDescriptorBuffer(int descriptor, bool syncedAtTheEnd)
        : m_descriptor(descriptor), m_syncedAtTheEnd(syncedAtTheEnd), m_buffer(1 << 16) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override {
        if (!Flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush() ? 0 : -1; }

    // A block as large as the buffer goes to the file as it is, without a copy into the buffer.
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        const auto size = static_cast<std::size_t>(count);
        if (count > epptr() - pptr() && !Flush()) {
            return 0;
        }
        if (size >= m_buffer.size()) {
            return WriteAll(data, size) ? count : 0;
        }
        std::memcpy(pptr(), data, size);
        pbump(static_cast<int>(count));
        return count;
    }

private:
    bool Flush() {
        const char* const data = pbase();
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return WriteAll(data, size);
    }

    bool WriteAll(const char* data, std::size_t size) {
        while (m_error == 0 && size > 0) {
            const ssize_t written = ::write(m_descriptor, data, size);
            if (written < 0) {
                if (errno != EINTR) {
                    m_error = errno;
                }
                continue;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
            m_written += written;
        }
        StartWriteBack();
        return m_error == 0;
    }

#ifdef __linux__
    static constexpr off_t kWriteBackStep = off_t{8} << 20;
#endif

    // Hands what is written to the disk every few megabytes without waiting for it, so that the
    // sync at the end waits for the last few alone.
    void StartWriteBack() {
#ifdef __linux__
        if (m_syncedAtTheEnd && m_written - m_handedOn >= kWriteBackStep) {
            ::sync_file_range(m_descriptor, m_handedOn, m_written - m_handedOn, SYNC_FILE_RANGE_WRITE);
            m_handedOn = m_written;
        }
#endif
    }

    int m_descriptor;
    bool m_syncedAtTheEnd;
    off_t m_written = 0;
    off_t m_handedOn = 0; // where the write-back not yet started begins
    std::vector<char> m_buffer;
    int m_error = 0;
};

} // namespace descriptor_output

using descriptor_output::TDescriptorBuffer;

namespace {

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

struct TOutputFile::TState {
    int Folder = -1;
    int File = -1;
    std::string TargetName;
    std::string Temporary; // empty when writing directly
    std::optional<struct stat> Replaced;
    std::unique_ptr<TDescriptorBuffer> Buffer;

    // Removes the temporary file, if any, and lets everything go.
    void Discard() {
        if (File >= 0) {
            ::close(File);
            File = -1;
        }
        if (!Temporary.empty()) {
            ::unlinkat(Folder, Temporary.c_str(), 0);
            Temporary.clear();
            KeepFileOnEndingSignals();
        }
        if (Folder >= 0) {
            ::close(Folder);
            Folder = -1;
        }
    }
};

TOutputFile::TOutputFile() : m_state(std::make_unique<TState>()), m_stream(nullptr) {}

TOutputFile::~TOutputFile() {
    m_state->Discard();
}

std::string TOutputFile::Open(const std::string& path) {
    TState& state = *m_state;
    std::string failure;
    const std::optional<fs::path> target = ResolvedTarget(path, failure);
    if (!target) {
        return failure;
    }
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    state.TargetName = target->filename().string();
    state.Folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state.Folder < 0) {
        return SystemMessage(errno);
    }
    struct stat existing {};
    if (::fstatat(state.Folder, state.TargetName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            // A device or a pipe cannot be replaced; a link put here since it was resolved is refused.
            state.File = ::openat(state.Folder, state.TargetName.c_str(),
                                  O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
            if (state.File < 0) {
                return SystemMessage(errno);
            }
            state.Buffer = std::make_unique<TDescriptorBuffer>(state.File, false);
            m_stream.rdbuf(state.Buffer.get());
            return {};
        }
        state.Replaced = existing;
    } else if (errno != ENOENT) {
        return SystemMessage(errno);
    }
    const TEndingSignalsHeld held; // until the temporary file is registered
    for (int attempt = 0; attempt < 100 && state.File < 0; ++attempt) {
        const std::string name = state.TargetName + ".tmp-" + RandomSuffix();
        // Readable by the owner alone until Commit gives it its mode.
        state.File = ::openat(state.Folder, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (state.File >= 0) {
            state.Temporary = name;
            RemoveFileOnEndingSignals(state.Folder, name);
        } else if (errno != EEXIST) {
            return SystemMessage(errno);
        }
    }
    if (state.File < 0) {
        return SystemMessage(EEXIST);
    }
    state.Buffer = std::make_unique<TDescriptorBuffer>(state.File, true);
    m_stream.rdbuf(state.Buffer.get());
    return {};
}

std::string TOutputFile::Commit() {
    TState& state = *m_state;
    const auto fail = [&state](int error) {
        state.Discard();
        return SystemMessage(error);
    };
    m_stream.flush();
    if (!m_stream) {
        return fail(state.Buffer && state.Buffer->Error() != 0 ? state.Buffer->Error() : EIO);
    }
    if (!state.Temporary.empty()) {
        if (state.Replaced) {
            // The replaced file's owner and group where the process may give them; its set-user and
            // set-group bits only to a file that kept them.
            const struct stat& old = *state.Replaced;
            mode_t mode = old.st_mode & 07777;
            if (::fchown(state.File, old.st_uid, old.st_gid) != 0) {
                mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
            }
            if (::fchmod(state.File, mode) != 0) {
                return fail(errno);
            }
        } else if (::fchmod(state.File, 0666 & ~CurrentUmask()) != 0) {
            return fail(errno);
        }
        if (::fsync(state.File) != 0) {
            return fail(errno);
        }
        // The name must still be this file: it is what the rename moves.
        struct stat written {};
        struct stat named {};
        if (::fstat(state.File, &written) != 0 ||
            ::fstatat(state.Folder, state.Temporary.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            written.st_dev != named.st_dev || written.st_ino != named.st_ino) {
            state.Temporary.clear(); // someone else's now: left alone
            KeepFileOnEndingSignals();
            state.Discard();
            return "the temporary file was replaced while it was written";
        }
    }
    const int file = std::exchange(state.File, -1);
    if (::close(file) != 0) {
        return fail(errno);
    }
    if (state.Temporary.empty()) {
        state.Discard();
        return {};
    }
    if (::renameat(state.Folder, state.Temporary.c_str(), state.Folder, state.TargetName.c_str()) != 0) {
        return fail(errno);
    }
    state.Temporary.clear();
    KeepFileOnEndingSignals();
    // The rename itself is on the disk once the folder is; some filesystems cannot sync a folder.
    ::fsync(state.Folder);
    state.Discard();
    return {};
}

std::string TOutputFile::TemporaryName() const {
    return m_state->Temporary;
}

#endif

} // namespace tarnel::batch

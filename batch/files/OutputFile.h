#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace tarnel::batch {

// The output named by -o, replaced only by a complete run.
//
// A symbolic link is resolved once (in a sticky folder that others may write, such as /tmp, only the
// caller's own link or the folder owner's, as Linux's protected symlinks follow them; another
// user's is refused), and the rest happens in the target's folder, opened once: the
// rows go to a new temporary file there (created exclusively, never through a link), which is used
// through its descriptor alone. Commit gives it the replaced file's mode (and, where the process
// may, its owner and group; never a set-user or set-group bit for a file owned by someone else) or
// the mode a new file gets under the umask, flushes it to the disk, renames it over the target
// within the folder and flushes the folder. Any other end removes it, and the target stays as it
// was, also when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the run (the usual 128 + n status
// follows). A target that is not a regular file (a device such as /dev/full, a pipe) is written
// directly, since it cannot be replaced.
class TOutputFile {
public:
    TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    ~TOutputFile();

    // Empty on success, else why the file cannot be written.
    std::string Open(const std::string& path);
    std::ostream& Stream() { return m_stream; }
    // Flushes, closes and puts the file in place. Empty on success, else the system's message.
    std::string Commit();
    // The temporary file's name in the target's folder while there is one (for tests).
    std::string TemporaryName() const;

    struct TState;

private:
    std::unique_ptr<TState> m_state;
    std::ostream m_stream;
};

} // namespace tarnel::batch

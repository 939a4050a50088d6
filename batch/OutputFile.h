#pragma once

#include <fstream>
#include <optional>
#include <string>

namespace tarnel::batch {

// Identity of a file by device and inode, so that two names, a link or standard input can be told
// to be the same file. Nothing on systems without inodes.
struct TFileIdentity {
    unsigned long long Device;
    unsigned long long Inode;
    bool operator==(const TFileIdentity&) const = default;
};
std::optional<TFileIdentity> IdentityOfPath(const std::string& path);
std::optional<TFileIdentity> IdentityOfStandardInput();

// The output named by -o, replaced only by a complete run: the rows go to a temporary file beside
// it, which Commit renames over it; otherwise the temporary file is removed and the named file stays
// as it was. A name that is not a regular file (a device such as /dev/full, a pipe) is written
// directly, since it cannot be replaced.
class TOutputFile {
public:
    TOutputFile() = default;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    ~TOutputFile();

    // Empty on success, else the system's message.
    std::string Open(const std::string& path);
    std::ofstream& Stream() { return m_stream; }
    // Flushes, closes and puts the file in place. Empty on success, else the system's message.
    std::string Commit();

private:
    void Discard();

    std::string m_path;
    std::string m_temporary; // empty when writing directly
    std::ofstream m_stream;
};

} // namespace tarnel::batch

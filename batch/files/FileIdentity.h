#pragma once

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
// Standard output's identity when it is a regular file (a shell's > or >>), else nothing.
std::optional<TFileIdentity> IdentityOfStandardOutput();

} // namespace tarnel::batch

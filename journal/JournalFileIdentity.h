#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnel::journal {

// Which file a name leads to now: its device and inode (a volume's serial number and a file index
// on Windows), so that a journal removed or replaced under an open window is told from the one it
// has open.
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t File = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The file at `path` (UTF-8); nothing when there is none.
std::optional<TFileIdentity> FileIdentityAt(const std::string& path);

} // namespace tarnel::journal

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnel {

// File names travel as UTF-8 on every system (SQLite's and Qt's own form). A std::string given to
// std::filesystem is read in the ANSI code page on Windows, which cannot hold every name (a
// Cyrillic profile folder under code page 1252, say), so paths are made through these.
inline std::filesystem::path PathFromUtf8(std::string_view name) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace tarnel

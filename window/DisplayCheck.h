#pragma once

#include <optional>
#include <string>

namespace tarnel::window {

// Whether the window can be shown, told before Qt starts. On X11 systems it connects to the
// display Qt would open: DISPLAY, or the -display argument. A platform chosen otherwise
// (QT_QPA_PLATFORM or -platform other than xcb, or a Wayland session) is left to Qt. On Windows and
// macOS there is no check.
//
// The connection is held until the check is destroyed, which is to be after Qt has connected: an X
// server whose last client leaves resets, and a connection made during the reset fails, so a check
// that left at once made Qt's own connection fail now and then on a server with no other client.
class TDisplayCheck {
public:
    TDisplayCheck(int argc, char* argv[]);
    ~TDisplayCheck();
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;

    // Why the window cannot be shown, as one line for standard error, or nothing when it can (or
    // when this cannot be told before Qt starts).
    const std::optional<std::string>& WhyNoDisplay() const { return m_whyNot; }

private:
    std::optional<std::string> m_whyNot;
    void* m_library = nullptr;    // libxcb, loaded for the check
    void* m_connection = nullptr; // the check's connection, held open
    void (*m_disconnect)(void*) = nullptr;
};

} // namespace tarnel::window

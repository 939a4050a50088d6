#pragma once

#include <optional>
#include <string>

namespace tarnel::window {

// Why the window cannot be shown, as one line for standard error, or nothing when it can (or when
// this cannot be told before Qt starts). On X11 systems it tries the display Qt would open:
// DISPLAY, or the -display argument. A platform chosen otherwise (QT_QPA_PLATFORM or -platform
// other than xcb, or a Wayland session) is left to Qt. On Windows and macOS there is no check.
std::optional<std::string> WhyNoDisplay(int argc, char* argv[]);

} // namespace tarnel::window

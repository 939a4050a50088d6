/*
 * Finds out before Qt starts whether an X11 window could open, so that the program can give one
 * line of explanation. WhyNoDisplay first settles which platform and display apply, arguments
 * before environment variables, and then has XServerAnswers make a trial connection. A case it
 * cannot judge yields no message.
 */
#include "DisplayCheck.h"

#include <cstdlib>
#include <string_view>

#if !defined(_WIN32) && !defined(__APPLE__)
#include <dlfcn.h>
#endif

namespace tarnel::window {

namespace {

#if !defined(_WIN32) && !defined(__APPLE__)
// Gives the value after the first match of `name`. The loop stops one short of the end, so a name
// given last, with no value, counts as absent.
std::string_view Argument(int argc, char* argv[], std::string_view name) {
    for (int k = 1; k + 1 < argc; ++k) {
        if (name == argv[k]) {
            return argv[k + 1];
        }
    }
    return {};
}

// An unset variable and an empty one both come back as an empty view.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether an X server answers at `display`, through the libxcb that Qt's own X11 plugin loads;
// nothing when the library is not there.
std::optional<bool> XServerAnswers(const std::string& display) {
    // Loaded at run time, so the program itself needs no link to libxcb.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) {
        return std::nullopt;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::optional<bool> answers;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(display.c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error is asked for
        // separately and the object is released either way, before the library is unloaded.
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}
#endif

} // namespace

std::optional<std::string> WhyNoDisplay([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
#if defined(_WIN32) || defined(__APPLE__)
    return std::nullopt;
#else
    std::string_view platform = Argument(argc, argv, "-platform");
    if (platform.empty()) {
        platform = Environment("QT_QPA_PLATFORM");
    }
    // A named platform outweighs the Wayland variable: "xcb" is checked even within a Wayland
    // session, while "offscreen" is left to Qt.
    if (!platform.empty() ? !platform.starts_with("xcb") : !Environment("WAYLAND_DISPLAY").empty()) {
        return std::nullopt;
    }
    std::string display(Argument(argc, argv, "-display"));
    if (display.empty()) {
        display = Environment("DISPLAY");
    }
    if (display.empty()) {
        return "tarnel: a graphical session is needed to open the window (DISPLAY is not set)";
    }
    // Only a definite false matches; an empty optional compares unequal, so a missing library
    // gives no message.
    if (XServerAnswers(display) == false) {
        return "tarnel: cannot open the display \"" + display + "\": no X server answers there";
    }
    return std::nullopt;
#endif
}

} // namespace tarnel::window

/*
 * Works out which platform and display Qt would pick, tries that display through a libxcb loaded
 * at run time, and keeps a message if there is no display to try or the attempt fails. The
 * constructor does all of this, and the destructor releases whatever it had acquired.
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
// The value after the first match; empty when the name is absent or is the last argument.
std::string_view Argument(int argc, char* argv[], std::string_view name) {
    for (int k = 1; k + 1 < argc; ++k) {
        if (name == argv[k]) {
            return argv[k + 1];
        }
    }
    return {};
}

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
#endif

} // namespace

TDisplayCheck::TDisplayCheck([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
#if !defined(_WIN32) && !defined(__APPLE__)
    std::string_view platform = Argument(argc, argv, "-platform");
    if (platform.empty()) {
        platform = Environment("QT_QPA_PLATFORM");
    }
    // A named platform decides alone: with "-platform xcb" the check goes on even if
    // WAYLAND_DISPLAY is set. That variable counts only when no platform is named.
    if (!platform.empty() ? !platform.starts_with("xcb") : !Environment("WAYLAND_DISPLAY").empty()) {
        return;
    }
    std::string display(Argument(argc, argv, "-display"));
    if (display.empty()) {
        display = Environment("DISPLAY");
    }
    if (display.empty()) {
        m_whyNot = "tarnel: a graphical session is needed to open the window (DISPLAY is not set)";
        return;
    }
    // Through the libxcb that Qt's own X11 plugin loads; no check where the library is not there.
    m_library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (m_library == nullptr) {
        return;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(m_library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(m_library, "xcb_connection_has_error"));
    m_disconnect = reinterpret_cast<void (*)(void*)>(dlsym(m_library, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || m_disconnect == nullptr) {
        return;
    }
    m_connection = connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so a failure shows here and not as a null
    // pointer.
    if (hasError(m_connection) != 0) {
        m_whyNot = "tarnel: cannot open the display \"" + display + "\": no X server answers there";
    }
#endif
}

TDisplayCheck::~TDisplayCheck() {
#if !defined(_WIN32) && !defined(__APPLE__)
    if (m_connection != nullptr) {
        m_disconnect(m_connection); // a connection in error is freed the same way
    }
    // Unloaded last, since m_disconnect points into this library.
    if (m_library != nullptr) {
        dlclose(m_library);
    }
#endif
}

} // namespace tarnel::window

#include "EndingSignals.h"

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarnel::batch {

#ifdef _WIN32

// Windows ends a console program without running its handlers' cleanup in this way; what is left
// stays to its owner.
void RemoveFileOnEndingSignals(int, const std::string&) {}
void KeepFileOnEndingSignals() {}
bool RemoveFolderOnEndingSignals(const std::string&) {
    return false;
}
void KeepFolderOnEndingSignals() {}
TEndingSignalsHeld::TEndingSignalsHeld() = default;
TEndingSignalsHeld::~TEndingSignalsHeld() = default;

#else

namespace {

// What a signal that ends the run removes: the temporary file, by the folder's descriptor and a
// name kept ready, and a working folder with its files, since only async-signal-safe calls may run
// in the handler.
volatile std::sig_atomic_t g_cleanupFolder = -1;
char g_cleanupName[256];
volatile std::sig_atomic_t g_workFolder = -1;
char g_workFolderPath[4096];
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[std::size(kEndingSignals)];
bool g_handling = false;
int g_holds = 0;
sigset_t g_unheld;

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (g_cleanupFolder >= 0) {
        ::unlinkat(g_cleanupFolder, g_cleanupName, 0);
    }
    if (g_workFolder >= 0) {
        // Every file in it, as its writers may not have unnamed theirs yet (the exact numbers' file,
        // libxlsxwriter's working files): read by the bare system call, which allocates nothing.
        alignas(struct dirent64) char entries[4096];
        ssize_t size = 0;
        while ((size = ::getdents64(g_workFolder, entries, sizeof entries)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                at += entry->d_reclen;
                ::unlinkat(g_workFolder, entry->d_name, 0); // "." and ".." are refused
            }
        }
        ::rmdir(g_workFolderPath);
    }
    // Ended by the same signal, so that the caller sees the usual 128 + n.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void HandleEndingSignals() {
    if (g_handling) {
        return;
    }
    g_handling = true;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
        ::sigaction(kEndingSignals[k], &action, &g_previous[k]);
        if (g_previous[k].sa_handler == SIG_IGN) {
            ::sigaction(kEndingSignals[k], &g_previous[k], nullptr); // ignored on purpose, as by nohup
        }
    }
}

// The handlers go once nothing is left for them to remove.
void LeaveEndingSignals() {
    if (!g_handling || g_cleanupFolder >= 0 || g_workFolder >= 0) {
        return;
    }
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
        ::sigaction(kEndingSignals[k], &g_previous[k], nullptr);
    }
    g_handling = false;
}

} // namespace

void RemoveFileOnEndingSignals(int folder, const std::string& name) {
    std::snprintf(g_cleanupName, sizeof g_cleanupName, "%s", name.c_str());
    g_cleanupFolder = folder;
    HandleEndingSignals();
}

void KeepFileOnEndingSignals() {
    g_cleanupFolder = -1;
    LeaveEndingSignals();
}

bool RemoveFolderOnEndingSignals(const std::string& folder) {
    if (folder.size() >= sizeof g_workFolderPath) {
        return false;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    std::snprintf(g_workFolderPath, sizeof g_workFolderPath, "%s", folder.c_str());
    g_workFolder = descriptor;
    HandleEndingSignals();
    return true;
}

void KeepFolderOnEndingSignals() {
    if (g_workFolder < 0) {
        return;
    }
    const int descriptor = g_workFolder;
    g_workFolder = -1;
    ::close(descriptor);
    LeaveEndingSignals();
}

TEndingSignalsHeld::TEndingSignalsHeld() {
    if (g_holds++ > 0) {
        return;
    }
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kEndingSignals) {
        sigaddset(&held, signal);
    }
    ::sigprocmask(SIG_BLOCK, &held, &g_unheld);
}

TEndingSignalsHeld::~TEndingSignalsHeld() {
    if (--g_holds == 0) {
        ::sigprocmask(SIG_SETMASK, &g_unheld, nullptr);
    }
}

#endif

} // namespace tarnel::batch

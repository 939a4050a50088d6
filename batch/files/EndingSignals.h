#pragma once

#include <string>

namespace tarnel::batch {

// What SIGINT, SIGTERM, SIGHUP or SIGQUIT, ending the run, removes first (the usual 128 + n status
// follows): the handlers are the process's own while something is registered, and the previous
// ones come back once nothing is. A signal ignored on purpose (as by nohup) stays ignored.

// The file `name` in the folder open as `folder`, one at a time.
void RemoveFileOnEndingSignals(int folder, const std::string& name);
void KeepFileOnEndingSignals();
// A working folder with whatever files it holds then (named or not yet unnamed by their writers);
// false when it cannot be registered. One at a time.
bool RemoveFolderOnEndingSignals(const std::string& folder);
void KeepFolderOnEndingSignals();

// Holds the ending signals back while it lives, so that none ends the run between making a file or
// folder and registering it above (which would leave it behind); one that came meanwhile is handled
// as the hold goes, by then with the cleanup in place.
class TEndingSignalsHeld {
public:
    TEndingSignalsHeld();
    ~TEndingSignalsHeld();
    TEndingSignalsHeld(const TEndingSignalsHeld&) = delete;
    TEndingSignalsHeld& operator=(const TEndingSignalsHeld&) = delete;
};

} // namespace tarnel::batch

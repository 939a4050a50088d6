// Starts programs on the current X server, one after the other, and measures for each run the time
// from exec until its first top-level window is mapped and its peak resident memory.
//   measure-startup RUNS PROGRAM...   prints the medians and each program's ratio to the first one.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TRun {
    double Milliseconds;
    long PeakKilobytes;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Waits for a MapNotify of a child of the root window; false after `timeout`.
bool WaitForMap(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            usleep(200);
            continue;
        }
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            return true;
        }
    }
    return false;
}

TRun RunOnce(xcb_connection_t* connection, const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        _exit(127);
    }
    const bool mapped = WaitForMap(connection, start + std::chrono::seconds(20));
    const auto end = std::chrono::steady_clock::now();
    if (!mapped) {
        std::fprintf(stderr, "%s: no window within 20 s\n", program);
        std::exit(1);
    }
    // Let it finish its first paint before taking its peak memory.
    usleep(500 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const int programs = argc - 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    std::vector<std::vector<double>> memory(static_cast<std::size_t>(programs));
    // One warm-up run each, then the programs take turns so that drift falls on all alike.
    for (int p = 0; p < programs; ++p) {
        RunOnce(connection, argv[2 + p]);
    }
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < programs; ++p) {
            const TRun result = RunOnce(connection, argv[2 + p]);
            times[static_cast<std::size_t>(p)].push_back(result.Milliseconds);
            memory[static_cast<std::size_t>(p)].push_back(static_cast<double>(result.PeakKilobytes));
        }
    }
    const double floorTime = Median(times[0]);
    const double floorMemory = Median(memory[0]);
    for (int p = 0; p < programs; ++p) {
        const double time = Median(times[static_cast<std::size_t>(p)]);
        const double peak = Median(memory[static_cast<std::size_t>(p)]);
        std::printf("%-40s start-up %7.1f ms (x%.2f)   peak RSS %7.0f KiB (x%.2f)\n", argv[2 + p], time,
                    time / floorTime, peak, peak / floorMemory);
    }
    xcb_disconnect(connection);
    return 0;
}

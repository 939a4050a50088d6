/*
 * Takes the core count from the process's affinity mask on Linux and otherwise from the standard
 * library's hardware thread count, where an unknown count of 0 becomes 1.
 */
#include "UsableCores.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace tarnel::batch {

std::size_t UsableCores() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) {
            return static_cast<std::size_t>(count);
        }
    }
#endif
    const unsigned machine = std::thread::hardware_concurrency();
    return machine == 0 ? 1 : machine;
}

} // namespace tarnel::batch

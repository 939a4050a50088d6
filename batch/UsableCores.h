#pragma once

#include <cstddef>

namespace tarnel::batch {

// The cores this process may run on: its affinity where the system has one (taskset, a container's
// share), else the machine's; at least 1.
std::size_t UsableCores();

} // namespace tarnel::batch

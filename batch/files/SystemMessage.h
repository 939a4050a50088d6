#pragma once

#include <string>
#include <system_error>

namespace tarnel::batch {

// The system's text for an errno value, as the messages quote it.
inline std::string SystemMessage(int error) {
    return std::generic_category().message(error);
}

} // namespace tarnel::batch

#pragma once

namespace tarnel::window {

// The user's decimal symbol from the system's regional settings; the full stop when it is not
// exactly one UTF-16 unit.
char16_t SystemDecimalSeparator();

} // namespace tarnel::window

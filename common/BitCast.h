#pragma once

#include <bit>
#include <type_traits>

namespace tarnel {

// std::bit_cast where the library has it; libc++ 13 (Debian's emscripten) has not, though its
// compiler has the builtin that std::bit_cast is made of.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace tarnel

#pragma once

#include <cstdint>
#include <cstring>

namespace tarnel::spreadsheet::detail {

// Sixteen bytes compared at once with GCC's and Clang's portable vectors (SSE2, NEON or WebAssembly
// SIMD, else plain code): the standard library searches for one byte at a time, and CSV reading and
// writing look for three or four at once.
using TSixteenBytes = unsigned char __attribute__((vector_size(16)));

inline TSixteenBytes LoadSixteen(const char* from) {
    TSixteenBytes bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return bytes;
}

// Where `bytes` equal `c`: 0xFF in those places, 0 elsewhere.
inline TSixteenBytes Equal(TSixteenBytes bytes, char c) {
    return bytes == (TSixteenBytes{} + static_cast<unsigned char>(c));
}

// Bit k set where byte k of a comparison's result is set: where byte k has its top bit set.
inline std::uint32_t MatchBits(TSixteenBytes matches) {
    std::uint64_t halves[2];
    std::memcpy(halves, &matches, sizeof halves);
    // Each byte's top bit gathered into one byte: the multiplier moves byte k's to bit 56 + k.
    const auto gather = [](std::uint64_t half) {
        return static_cast<std::uint32_t>(((half & 0x8080808080808080U) * 0x0002040810204081U) >> 56);
    };
    return gather(halves[0]) | gather(halves[1]) << 8;
}

} // namespace tarnel::spreadsheet::detail

#pragma once

#include "SoftwareExtended.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

namespace tarnel::test {

inline constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// Operands that reach every path: subnormals, the top of the range, near neighbours that cancel,
// specials, and ordinary values.
inline TExtended RandomOperand(std::mt19937_64& random, TExtended other) {
    const std::uint64_t bits = random();
    const bool negative = (bits & 1) != 0;
    switch (random() % 8) {
    case 0:
        return TExtended::FromBits(negative, 0,
                                   (random() >> (random() % 64)) & ~kTopBit); // subnormal or zero
    case 1:
        return TExtended::FromBits(negative,
                                   TExtended::InfiniteExponent - 1 - static_cast<std::int32_t>(random() % 70),
                                   random() | kTopBit);
    case 2: // near the other operand, so that a difference cancels
        return TExtended::FromBits(negative,
                                   std::max(1, other.Exponent() - static_cast<std::int32_t>(random() % 3)),
                                   (other.Significand() ^ (random() >> (random() % 64))) | kTopBit);
    case 3: {
        const TExtended specials[] = {TExtended::Zero(), TExtended::Infinity(), TExtended::QuietNaN(),
                                      TExtended::FromInt64(1), TExtended::FromBits(false, 1, kTopBit)};
        const TExtended s = specials[random() % std::size(specials)];
        return negative ? -s : s;
    }
    case 4:
        return TExtended::FromBits(negative, TExtended::Bias - 70 + static_cast<std::int32_t>(random() % 140),
                                   kTopBit | (random() >> 40)); // few significant bits
    default:
        return TExtended::FromBits(
            negative, TExtended::Bias - 200 + static_cast<std::int32_t>(random() % 400), random() | kTopBit);
    }
}

} // namespace tarnel::test

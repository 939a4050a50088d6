#pragma once

// The software extended type and the x87 unit's long double, bit for bit, for the tests that compare
// the two; only where long double is that type.

#include "SoftwareExtended.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define TARNEL_HAS_X87_LONG_DOUBLE 1

namespace tarnel::test {

inline long double Hardware(TExtended x) {
    unsigned char bytes[sizeof(long double)]{};
    const std::uint64_t significand = x.Significand();
    const auto signExponent = static_cast<std::uint16_t>((x.Negative() ? 0x8000 : 0) | x.Exponent());
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline TExtended Software(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return TExtended::FromBits((signExponent & 0x8000) != 0, signExponent & 0x7FFF, significand);
}

} // namespace tarnel::test

#endif

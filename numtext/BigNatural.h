#pragma once

#include "SoftwareExtended.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::detail {

// An unbounded natural number in 64-bit limbs, least significant first: the exact arithmetic that
// correctly rounded conversions between decimal text and binary values need where no fast path
// applies. Only the few operations they use.
class TBigNatural {
public:
    TBigNatural() = default;
    explicit TBigNatural(std::uint64_t value);
    // ASCII decimal digits.
    static TBigNatural FromDecimal(std::string_view digits);
    static TBigNatural PowerOfTen(std::uint64_t exponent);
    static TBigNatural PowerOfFive(std::uint64_t exponent);

    bool IsZero() const { return m_limbs.empty(); }
    std::uint64_t BitLength() const;
    // The bits from `from` up (below the length), as many as a TUint128 holds.
    TUint128 Bits(std::uint64_t from) const;
    // Whether any bit below `bit` is set.
    bool AnyBitBelow(std::uint64_t bit) const;

    void MultiplySmall(std::uint64_t factor);
    void AddSmall(std::uint64_t addend);
    // Divides by `divisor` (not 0) and gives the remainder.
    std::uint64_t DivideSmall(std::uint64_t divisor);
    void Multiply(const TBigNatural& factor);
    void ShiftLeft(std::uint64_t bits);
    // The quotient of this by `divisor`, known to be below 2^128; this becomes the remainder.
    TUint128 DivideWithRemainder(const TBigNatural& divisor);

    // The decimal digits, most significant first ("0" for zero).
    std::string Decimal() const;

    friend bool operator==(const TBigNatural&, const TBigNatural&) = default;
    friend std::strong_ordering operator<=>(const TBigNatural& a, const TBigNatural& b);

private:
    void Trim();
    void Subtract(const TBigNatural& b); // b not above this

    std::vector<std::uint64_t> m_limbs;
};

} // namespace tarnel::detail

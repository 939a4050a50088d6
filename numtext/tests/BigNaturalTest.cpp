#include "BigNatural.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarnel::detail {
namespace {

// The sum of two decimal texts, by hand: the check below must not lean on the arithmetic it checks.
std::string DecimalSum(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
        const int da = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
        const int db = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        const int digit = da + db + carry;
        sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    return sum;
}

// Limbs of the patterns long division gets wrong: all ones, a lone top bit, zeros, and random.
TBigNatural RandomNatural(std::mt19937_64& random, std::size_t limbs) {
    TBigNatural n;
    for (std::size_t k = 0; k < limbs; ++k) {
        n.ShiftLeft(64);
        const std::uint64_t patterns[] = {~std::uint64_t{0}, std::uint64_t{1} << 63, 0, 1, random()};
        const std::uint64_t limb = patterns[random() % std::size(patterns)];
        n.AddSmall(limb);
        if (n.IsZero()) {
            n.AddSmall(1);
        }
    }
    return n;
}

// Quotient and remainder together give back the dividend, the remainder is below the divisor, and
// the quotient (below 2^128) is the largest that fits: across divisors of one to five limbs.
TEST(BigNatural, DividesWithARemainderBelowTheDivisor) {
    std::mt19937_64 random(4321);
    for (int k = 0; k < 20'000; ++k) {
        const std::size_t divisorLimbs = 1 + random() % 5;
        const TBigNatural divisor = RandomNatural(random, divisorLimbs);
        TBigNatural dividend = RandomNatural(random, divisorLimbs + random() % 2);
        dividend.ShiftLeft(random() % 64);
        if (dividend.BitLength() > divisor.BitLength() + 127) {
            continue; // a quotient of more than 128 bits is not asked for
        }
        const std::string before = dividend.Decimal();

        TBigNatural remainder = dividend;
        const TUint128 quotient = remainder.DivideWithRemainder(divisor);
        ASSERT_LT(remainder, divisor) << before << " / " << divisor.Decimal();
        TBigNatural product(quotient.Hi);
        product.ShiftLeft(64);
        product.AddSmall(quotient.Lo);
        product.Multiply(divisor);
        ASSERT_EQ(DecimalSum(product.Decimal(), remainder.Decimal()), before) << " / " << divisor.Decimal();
    }
}

} // namespace
} // namespace tarnel::detail

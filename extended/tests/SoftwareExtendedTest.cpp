#include "SoftwareExtended.h"
#include "RandomOperands.h"
#include "X87Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tarnel {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

TExtended D(double x) {
    return TExtended::FromDouble(x);
}

// Bits compared, so that the zeros' signs count.
void ExpectSame(TExtended actual, TExtended expected) {
    if (expected.IsNaN()) {
        EXPECT_TRUE(actual.IsNaN());
        return;
    }
    EXPECT_EQ(actual.Negative(), expected.Negative());
    EXPECT_EQ(actual.Exponent(), expected.Exponent());
    EXPECT_EQ(actual.Significand(), expected.Significand())
        << std::hex << actual.Significand() << " " << expected.Significand();
}

// Each operation at its edges, with values whose x87 results are known exactly.
TEST(SoftwareExtended, EdgesOfEachOperation) {
    // Ties to even: 1 + 2^-64 is half an ulp above 1, 1 + 3 x 2^-64 half an ulp below 1 + 2^-62.
    ExpectSame(D(1) + D(0x1p-64), D(1));
    ExpectSame(D(1) + D(0x1.8p-63), TExtended::FromBits(false, TExtended::Bias, kTop + 2));
    ExpectSame(D(1) + D(0x1.0000000000001p-64), TExtended::FromBits(false, TExtended::Bias, kTop + 1));
    // 0 - 0 signs.
    ExpectSame(D(0.0) - D(0.0), D(0.0));
    ExpectSame(D(-0.0) - D(0.0), D(-0.0));
    ExpectSame(D(-0.0) + D(0.0), D(0.0));
    ExpectSame(D(5) - D(5), D(0.0));
    ExpectSame(D(-0.0) * D(3), D(-0.0));
    // Subnormal results and underflow to a signed zero.
    const TExtended least = TExtended::FromBits(false, 0, 1);
    ExpectSame(least / D(2), TExtended::Zero());                  // a tie, to even
    ExpectSame(least * D(1.5), TExtended::FromBits(false, 0, 2)); // a tie, to even
    ExpectSame(-least / D(3), TExtended::Zero(true));
    ExpectSame(TExtended::FromBits(false, 1, kTop) - least, TExtended::FromBits(false, 0, kTop - 1));
    // Overflow to infinity, and the invalid operations.
    const TExtended largest = TExtended::FromBits(false, TExtended::InfiniteExponent - 1, ~std::uint64_t{0});
    ExpectSame(largest * D(2), TExtended::Infinity());
    ExpectSame(largest + largest, TExtended::Infinity());
    ExpectSame(D(1) / D(0.0), TExtended::Infinity());
    ExpectSame(D(-1) / D(0.0), TExtended::Infinity(true));
    EXPECT_TRUE((D(0.0) / D(0.0)).IsNaN());
    EXPECT_TRUE((TExtended::Infinity() - TExtended::Infinity()).IsNaN());
    EXPECT_TRUE((TExtended::Infinity() * D(0.0)).IsNaN());
    // Floor of negative halves, and of values whole already.
    ExpectSame(D(-0.5).Floor(), D(-1));
    ExpectSame(D(-2.5).Floor(), D(-3));
    ExpectSame(D(2.5).Floor(), D(2));
    ExpectSame(D(0.5).Floor(), D(0.0));
    ExpectSame(D(-0.0).Floor(), D(-0.0));
    ExpectSame(D(0x1p70).Floor(), D(0x1p70));
    ExpectSame(TExtended::FromBits(true, TExtended::Bias + 63, ~std::uint64_t{0}).Floor(),
               TExtended::FromBits(true, TExtended::Bias + 63, ~std::uint64_t{0}));
    // Conversions to int64 at 2^63 and beyond.
    EXPECT_EQ(D(-0x1p63).ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(D(0x1p63).ToInt64(), std::nullopt);
    EXPECT_EQ(D(0x1p64).ToInt64(), std::nullopt);
    EXPECT_EQ(D(-7.9).ToInt64(), -7);
    EXPECT_EQ(TExtended::FromInt64(std::numeric_limits<std::int64_t>::max()).ToInt64(),
              std::numeric_limits<std::int64_t>::max());
    // Rounding to double: ties to even, subnormal doubles, and the overflow bound.
    EXPECT_EQ((D(1) + D(0x1p-53)).ToDouble(), 1.0);
    EXPECT_EQ((D(1) + D(0x1.8p-52)).ToDouble(), 1.0 + 0x1p-51);
    EXPECT_EQ((D(0x1p-1074) / D(2)).ToDouble(), 0.0);
    EXPECT_EQ((D(0x1p-1074) * D(1.5)).ToDouble(), 0x1p-1073);
    const TExtended max = D(std::numeric_limits<double>::max());
    EXPECT_EQ((max + D(0x1p969)).ToDouble(), std::numeric_limits<double>::max());
    EXPECT_EQ((max + D(0x1p970)).ToDouble(), std::nullopt);
    EXPECT_EQ(TExtended::QuietNaN().ToDouble(), std::nullopt);
    // Order: NaN unordered, the zeros equal.
    EXPECT_TRUE(D(-0.0) == D(0.0));
    EXPECT_FALSE(TExtended::QuietNaN() == TExtended::QuietNaN());
    EXPECT_TRUE(D(-3) < D(-2) && D(-2) < D(0.0) && least > D(0.0));
    // A signalling NaN becomes a quiet one.
    EXPECT_TRUE(D(std::numeric_limits<double>::signaling_NaN()).IsNaN());
}

// The 128-by-64-bit division that quotients and the exact conversions rest on, checked by
// multiplying back (q x d + r = n, r < d): at each of the reciprocal table's 256 steps, at the
// divisor's extremes, for divisors without their top bit, and at random.
TEST(SoftwareExtended, DividesOneHundredTwentyEightBitsBySixtyFour) {
    using detail::Divide128By64, detail::Multiply64, detail::Reciprocal64;
    std::mt19937_64 random(9142);
    std::vector<std::uint64_t> divisors{kTop, kTop + 1, ~std::uint64_t{0},          ~std::uint64_t{0} - 1, 1,
                                        3,    10,       10'000'000'000'000'000'000U};
    for (std::uint64_t step = 256; step < 512; ++step) {
        divisors.push_back(step << 55);
        divisors.push_back(((step + 1) << 55) - 1);
    }
    for (int k = 0; k < 20'000; ++k) {
        divisors.push_back(random() | kTop);
        divisors.push_back(random() >> (random() % 64));
    }
    for (const std::uint64_t d : divisors) {
        if (d == 0) {
            continue;
        }
        if ((d & kTop) != 0) {
            // floor((2^128 - 1) / d) = 2^64 + v: d 2^64 + v d fits 128 bits, d 2^64 + (v + 1) d does not.
            const std::uint64_t v = Reciprocal64(d);
            const TUint128 vd = Multiply64(v, d);
            const TUint128 next = vd + TUint128{0, d};
            ASSERT_GE(vd.Hi + d, d) << std::hex << d << " " << v;   // no carry out of the top
            ASSERT_LT(next.Hi + d, d) << std::hex << d << " " << v; // a carry out of the top
        }
        for (const std::uint64_t high : {std::uint64_t{0}, d - 1, random() % d}) {
            for (const std::uint64_t low : {std::uint64_t{0}, ~std::uint64_t{0}, random()}) {
                const detail::TQuotient64 q = Divide128By64(high, low, d);
                ASSERT_LT(q.Remainder, d) << std::hex << high << ":" << low << " / " << d;
                const TUint128 back = Multiply64(q.Quotient, d) + TUint128{0, q.Remainder};
                ASSERT_EQ(back, (TUint128{high, low})) << std::hex << high << ":" << low << " / " << d;
            }
        }
    }
}

// What the x87 unit gave on x86-64 for random operands (X87Vectors.inc, made by x87_vectors),
// checked on every platform, where no x87 unit is there to ask.
TEST(SoftwareExtended, GivesTheResultsTheX87UnitGaveOnX86) {
    struct TBits {
        std::uint16_t SignExponent;
        std::uint64_t Significand;
        TExtended Value() const {
            return TExtended::FromBits((SignExponent & 0x8000) != 0, SignExponent & 0x7FFF, Significand);
        }
    };
    struct TRow {
        TBits A, B, Sum, Difference, Product, Quotient, Floor;
        bool Less, Equal;
    };
    static constexpr TRow kRows[] = {
#include "X87Vectors.inc"
    };
    static_assert(std::size(kRows) >= 2000);
    for (const TRow& row : kRows) {
        const TExtended a = row.A.Value();
        const TExtended b = row.B.Value();
        SCOPED_TRACE(::testing::Message() << std::hex << row.A.SignExponent << ":" << row.A.Significand << " "
                                          << row.B.SignExponent << ":" << row.B.Significand);
        ExpectSame(a + b, row.Sum.Value());
        ExpectSame(a - b, row.Difference.Value());
        ExpectSame(a * b, row.Product.Value());
        ExpectSame(a / b, row.Quotient.Value());
        ExpectSame(a.Floor(), row.Floor.Value());
        EXPECT_EQ(a < b, row.Less);
        EXPECT_EQ(a == b, row.Equal);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// A divisor made once divides as its value does, for every kind of dividend: a quotient that stays
// normal, and those that overflow, go subnormal or are special.
TEST(SoftwareExtended, APreparedDivisorDividesAsItsValue) {
    static constexpr TExtendedDivisor kDivisors[] = {
        TExtendedDivisor(TExtended::FromInt64(10)),
        TExtendedDivisor(TExtended::FromInt64(3)),
        TExtendedDivisor(TExtended::FromBits(true, 16379, 0xA7EF'9DB2'2D0E'5604)),
        TExtendedDivisor(TExtended::FromBits(false, 1, kTop)),
        TExtendedDivisor(TExtended::FromBits(false, TExtended::InfiniteExponent - 1, ~std::uint64_t{0})),
    };
    std::mt19937_64 random(9142);
    for (int k = 0; k < 50'000; ++k) {
        const TExtended a = test::RandomOperand(random, TExtended::FromInt64(1));
        for (const TExtendedDivisor& divisor : kDivisors) {
            ExpectSame(a / divisor, a / divisor.Value());
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << std::hex << a.Exponent() << ":" << a.Significand() << " by "
                              << divisor.Value().Exponent() << ":" << divisor.Value().Significand();
                return;
            }
        }
    }
}

#ifdef TARNEL_HAS_X87_LONG_DOUBLE

using test::Hardware;
using test::RandomOperand;
using test::Software;

// The x87 unit, at its default precision 64 and rounding to nearest, against the software type.
TEST(SoftwareExtended, AgreesWithTheX87UnitOnRandomOperands) {
    std::mt19937_64 random(9142);
    for (int k = 0; k < 300'000; ++k) {
        const TExtended a = RandomOperand(random, TExtended::FromInt64(1));
        const TExtended b = RandomOperand(random, a);
        const long double ha = Hardware(a);
        const long double hb = Hardware(b);
        {
            SCOPED_TRACE("sum");
            ExpectSame(a + b, Software(ha + hb));
        }
        {
            SCOPED_TRACE("difference");
            ExpectSame(a - b, Software(ha - hb));
        }
        {
            SCOPED_TRACE("product");
            ExpectSame(a * b, Software(ha * hb));
        }
        {
            SCOPED_TRACE("quotient");
            ExpectSame(a / b, Software(ha / hb));
        }
        {
            SCOPED_TRACE("floor");
            ExpectSame(a.Floor(), Software(std::floor(ha)));
        }
        EXPECT_EQ(a < b, ha < hb);
        EXPECT_EQ(a == b, ha == hb);
        const std::optional<double> rounded = a.ToDouble();
        const auto hardware = static_cast<double>(ha);
        if (std::isfinite(hardware)) {
            ASSERT_TRUE(rounded);
            EXPECT_EQ(BitCast<std::uint64_t>(*rounded), BitCast<std::uint64_t>(hardware));
        } else {
            EXPECT_FALSE(rounded);
        }
        if (!a.IsNaN() && !a.IsInfinity() && std::fabs(ha) < 0x1p63L) {
            EXPECT_EQ(a.ToInt64(), static_cast<std::int64_t>(ha));
        }
        const auto integer = static_cast<std::int64_t>(random());
        ExpectSame(TExtended::FromInt64(integer), Software(static_cast<long double>(integer)));
        const double d = BitCast<double>(random());
        if (!std::isnan(d)) {
            SCOPED_TRACE("from double");
            ExpectSame(TExtended::FromDouble(d), Software(static_cast<long double>(d)));
        }
        // The operands are written out only for a failure: formatting them on every pass took most
        // of the test's time where printing a long double is slow (MinGW's C library under Wine).
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "operands " << std::hexfloat << ha << " " << hb << " (a " << std::hex
                          << a.Exponent() << ":" << a.Significand() << ", b " << b.Exponent() << ":"
                          << b.Significand() << "), integer " << std::dec << integer << ", double "
                          << std::hexfloat << d;
            return;
        }
    }
}

#endif

} // namespace
} // namespace tarnel

/*
 * Checks how a force, shape factor, net mass or smallest dimension turns into a table row or
 * column, and which cell those numbers then read. Classes count from 1; values beyond a scale take
 * its first or last class, and NaN takes class 1. Rounding of ties to even comes first, since it
 * decides to which class a half-way value belongs. Hand-written bounds then fix each scale, and
 * the last test compares the same four functions with the arithmetic formula over many doubles.
 */
#include "RequirementTables.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace tarnel {
namespace {

// The rounding mode is set for the whole thread, and the result must not depend on it: 2.5 gives 2
// even under FE_UPWARD, and -1.5 gives -2 even under FE_TOWARDZERO.
TEST(RoundHalfEven, TiesGoToEvenInEveryRoundingMode) {
    struct {
        double X;
        std::int64_t Expected;
    } const cases[] = {{2.5, 2},   {3.5, 4},    {17.5, 18},  {0.5, 0},   {-0.5, 0}, {-1.5, -2},
                       {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {-0.0, 0}};
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const auto& c : cases) {
            EXPECT_EQ(RoundHalfEven(TExtended::FromDouble(c.X)), c.Expected)
                << "x=" << c.X << " mode=" << mode;
        }
    }
    // The loop ends in FE_TOWARDZERO, which later tests in this process would inherit. The checks
    // above are EXPECT, not ASSERT, so a failure still reaches this line.
    std::fesetround(FE_TONEAREST);
}

struct TClassCase {
    double Value;
    std::size_t Expected;
};

// The four class functions share one signature, so a plain function pointer serves them all. The
// failing value is printed because the class alone does not tell which bound moved.
void ExpectClasses(std::size_t (*classOf)(double), std::initializer_list<TClassCase> cases) {
    for (const TClassCase& c : cases) {
        EXPECT_EQ(classOf(c.Value), c.Expected) << "value=" << c.Value;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Half-way forces go to the even row: 1375 and 1625 both give row 4, 1875 and 2125 both give row
// 6, and row 5 keeps only what lies strictly between 1625 and 1875. Row 2 begins directly above
// 1000, and everything above 4625 stays in row 17.
TEST(EdgeCrushRow, ForceClassBounds) {
    ExpectClasses(EdgeCrushRow,
                  {{-50, 1},   {0, 1},       {1000, 1},   {1000.5, 2}, {1125, 2},  {1125.5, 3}, {1374.9, 3},
                   {1375, 4},  {1625, 4},    {1625.1, 5}, {1875, 6},   {2125, 6},  {2125.1, 7}, {4375, 16},
                   {4625, 16}, {4625.1, 17}, {4875, 17},  {4900, 17},  {5000, 17}, {1e300, 17}, {kNaN, 1}});
}

// The expected column is the shape factor rounded half to even, less 5, held within 1 to 15. So
// 7.5 and 8.5 both round to 8 and give column 3, while 6.5 rounds to 6 and gives column 1. Here
// ties land in odd columns, unlike the ties of the other three scales.
TEST(EdgeCrushColumn, ShapeFactorClassBounds) {
    ExpectClasses(EdgeCrushColumn, {{-3, 1},
                                    {5.99, 1},
                                    {6, 1},
                                    {6.5, 1},
                                    {6.51, 2},
                                    {7.49, 2},
                                    {7.5, 3},
                                    {8.5, 3},
                                    {8.51, 4},
                                    {9.5, 5},
                                    {10.5, 5},
                                    {10.51, 6},
                                    {18.5, 13},
                                    {18.51, 14},
                                    {19.49, 14},
                                    {19.5, 15},
                                    {20, 15},
                                    {20.01, 15},
                                    {kNaN, 1}});
}

// From 13.5 on the bounds lie 5 kg apart and ties go to the even row: 18.5 and 23.5 both give 4,
// 28.5 and 33.5 both give 6. The next tie, 38.5, stays in row 7 because that is the last one.
TEST(BurstTearRow, NetMassClassBounds) {
    ExpectClasses(BurstTearRow, {{-1, 1},
                                 {0, 1},
                                 {10, 1},
                                 {10.01, 2},
                                 {13.5, 2},
                                 {13.51, 3},
                                 {18.49, 3},
                                 {18.5, 4},
                                 {23.5, 4},
                                 {23.51, 5},
                                 {28.5, 6},
                                 {33.5, 6},
                                 {33.51, 7},
                                 {38.5, 7},
                                 {39, 7},
                                 {40, 7},
                                 {40.1, 7},
                                 {kNaN, 1}});
}

// Bounds lie 25 apart from 137.5 on, with ties to the even column: 162.5 and 187.5 both give 4.
// Column 1 ends at exactly 125, so 125.1 is already column 2.
TEST(BurstTearColumn, SmallestDimensionClassBounds) {
    ExpectClasses(BurstTearColumn, {{-5, 1},    {125, 1},   {125.1, 2}, {137.5, 2}, {137.6, 3},  {162.4, 3},
                                    {162.5, 4}, {187.5, 4}, {187.6, 5}, {212.5, 6}, {237.5, 6},  {237.6, 7},
                                    {262.5, 8}, {287.5, 8}, {287.6, 9}, {312.4, 9}, {312.5, 10}, {337.5, 10},
                                    {340, 10},  {350, 10},  {351, 10},  {kNaN, 1}});
}

TEST(Lookups, ReadTheCellOfTheirRowAndColumn) {
    // Row 14 begins with 13.5, out of line with its neighbours: it must be read as it stands.
    EXPECT_EQ(LookupEdgeCrush(4000, 6), 13.5);
    // The force of the worked example, 9.81 x 1.85 x 3 x 7 = 381.1185, falls in row 1; the shape
    // factor rounds to 11, which is column 6.
    EXPECT_EQ(LookupEdgeCrush(381.1185, 11.1047619), 2.2);
    EXPECT_EQ(LookupEdgeCrush(5000, 20), 4.9);
    // Burst and crease tear are read with the same row and column: 20 kg gives row 4 and a
    // dimension of 160 gives column 3.
    EXPECT_EQ(LookupBurst(20, 160), 1.3);
    EXPECT_EQ(LookupCreaseTear(20, 160), 10);
    EXPECT_EQ(LookupBurst(40, 350), 0.9);
    // A dimension of 100 lies below the scale and reads column 1, in the last row.
    EXPECT_EQ(LookupCreaseTear(40, 100), 16);
    EXPECT_EQ(LookupBurst(3, 250), 0.7);
    EXPECT_EQ(LookupCreaseTear(3, 250), 4);
}

// The lookups compare with bounds found once; they give the formula's class for every double: here
// each double next to a key or a class's bound, and a million random ones across and beyond the
// scales.
TEST(ClassBounds, GiveTheFormulasClassForEveryDouble) {
    using detail::TScale;
    // Scale and Lookup must name the same scale, since the final comparison pairs them; Low and
    // High only decide where the sample values lie.
    const struct {
        TScale Scale;
        std::size_t (*Lookup)(double);
        double Low;
        double High;
    } scales[] = {
        {TScale::EdgeCrushRow, EdgeCrushRow, EdgeCrushFirstForceKey, EdgeCrushLastForceKey},
        {TScale::EdgeCrushColumn, EdgeCrushColumn, EdgeCrushFirstShapeKey, EdgeCrushLastShapeKey},
        {TScale::BurstTearRow, BurstTearRow, BurstTearFirstMassKey, BurstTearLastMassKey},
        {TScale::BurstTearColumn, BurstTearColumn, 125, 350},
    };
    std::mt19937_64 random(9142);
    for (const auto& s : scales) {
        std::vector<double> values{
            kNaN, -kNaN, std::numeric_limits<double>::infinity(),   -std::numeric_limits<double>::infinity(),
            0.0,  -0.0,  std::numeric_limits<double>::denorm_min(), -1.0};
        // Every class changes somewhere between its neighbours: walk each step of a key's grid in
        // quarters and take the doubles around each point.
        const double step = (s.High - s.Low) / 64;
        // The walk starts and ends four steps outside the keys, so the clamped ends are sampled as
        // well.
        for (double x = s.Low - 4 * step; x <= s.High + 4 * step; x += step / 4) {
            double around = x;
            // Steps back three doubles, so that the seven values stored next are the point itself
            // and three neighbours on either side.
            for (int k = 0; k < 3; ++k) {
                around = std::nextafter(around, -1e300);
            }
            for (int k = 0; k < 7; ++k, around = std::nextafter(around, 1e300)) {
                values.push_back(around);
            }
        }
        // Reaches one full scale width past each end: for 125 to 350 the values run from -100 to
        // 575.
        std::uniform_real_distribution<double> span(s.Low - (s.High - s.Low), s.High + (s.High - s.Low));
        for (int k = 0; k < 250'000; ++k) {
            values.push_back(span(random));
        }
        for (const double value : values) {
            // ASSERT ends the test at the first mismatch, which keeps a shifted bound from
            // printing thousands of failures.
            ASSERT_EQ(s.Lookup(value), detail::ClassByArithmetic(s.Scale, value)) << "value=" << value;
        }
    }
}

} // namespace
} // namespace tarnel

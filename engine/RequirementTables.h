#pragma once

#include "SoftwareExtended.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnel {

// Nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4), in integer arithmetic.
// The caller keeps |x| below 2^62; the lookups only pass small class numbers.
std::int64_t RoundHalfEven(TExtended x);

// Edge crush resistance along the flute, kN/m. Rows: compression force keys 1000, 1250, ... 5000 N;
// columns: shape factor keys 6, 7, ... 20.
inline constexpr double EdgeCrushFirstForceKey = 1000;
inline constexpr double EdgeCrushLastForceKey = 5000;
inline constexpr double EdgeCrushFirstShapeKey = 6;
inline constexpr double EdgeCrushLastShapeKey = 20;
// clang-format off
inline constexpr std::array<std::array<double, 15>, 17> EdgeCrushTable{{
    //  6     7     8     9    10    11    12    13    14    15    16    17    18    19    20
    { 3.3,  2.8,  2.4,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2}, // 1000
    { 4.1,  3.5,  3.1,  2.7,  2.5,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2}, // 1250
    { 4.9,  4.2,  3.8,  3.3,  3,    2.7,  2.5,  2.3,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2,  2.2}, // 1500
    { 5.7,  4.9,  4.3,  3.8,  3.4,  3.1,  2.9,  2.6,  2.5,  2.3,  2.2,  2.2,  2.2,  2.2,  2.2}, // 1750
    { 6.6,  5.6,  4.9,  4.3,  3.9,  3.6,  3.3,  3,    2.8,  2.6,  2.5,  2.3,  2.2,  2.2,  2.2}, // 2000
    { 7.4,  6.3,  5.5,  4.9,  4.4,  4,    3.7,  3.4,  3.2,  3,    2.8,  2.6,  2.5,  2.3,  2.2}, // 2250
    { 8.2,  7,    6.1,  5.5,  4.9,  4.5,  4.1,  3.8,  3.5,  3.3,  3.1,  2.9,  2.7,  2.6,  2.5}, // 2500
    { 9,    7.7,  6.8,  6,    5.4,  4.9,  4.6,  4.2,  3.8,  3.6,  3.4,  3.2,  3,    2.8,  2.7}, // 2750
    { 9.8,  8.4,  7.4,  6.6,  5.8,  5.4,  4.9,  4.6,  4.2,  3.9,  3.7,  3.5,  3.3,  3.1,  3  }, // 3000
    {10.6,  9.1,  8,    7.1,  6.3,  5.8,  5.4,  4.9,  4.6,  4.3,  4,    3.8,  3.6,  3.4,  3.2}, // 3250
    {11.5,  9.8,  8.6,  7.6,  6.8,  6.3,  5.7,  5.3,  4.9,  4.6,  4.3,  4,    3.8,  3.6,  3.4}, // 3500
    {12.3, 10.5,  9.2,  8.2,  7.3,  6.7,  6.1,  5.7,  5.3,  4.9,  4.6,  4.3,  4.1,  3.9,  3.7}, // 3750
    {13.1, 11.2,  9.8,  8.7,  7.7,  7.2,  6.6,  6.1,  5.6,  5.2,  4.9,  4.6,  4.4,  4.1,  3.9}, // 4000
    {13.5, 11.9, 10.4,  9.3,  8.3,  7.6,  7,    6.4,  6,    5.6,  5.2,  4.9,  4.6,  4.4,  4.2}, // 4250
    {14.7, 12.6, 11,    9.8,  8.8,  8,    7.4,  6.8,  6.3,  5.9,  5.5,  5.2,  4.9,  4.6,  4.4}, // 4500
    {15.6, 13.3, 11.6, 10.4,  9.3,  8.5,  7.8,  7.2,  6.7,  6.2,  5.8,  5.5,  5.2,  4.9,  4.7}, // 4750
    {16.4, 14,   12.3, 10.9,  9.8,  8.9,  8.2,  7.6,  7,    6.6,  6.1,  5.8,  5.5,  5.2,  4.9}, // 5000
}};

// Burst resistance, MPa. Rows: net mass classes up to 10, 15, ... 40 kg; columns: smallest inner
// dimension classes up to 125, 150, ... 350 mm.
inline constexpr double BurstTearFirstMassKey = 10;
inline constexpr double BurstTearLastMassKey = 40;
inline constexpr std::array<std::array<double, 10>, 7> BurstTable{{
    {1.1, 0.9, 0.9, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7},
    {1.3, 1.1, 0.9, 0.9, 0.9, 0.7, 0.7, 0.7, 0.7, 0.7},
    {1.5, 1.3, 1.1, 1.1, 0.9, 0.9, 0.9, 0.7, 0.7, 0.7},
    {1.7, 1.5, 1.3, 1.1, 1.1, 0.9, 0.9, 0.9, 0.9, 0.9},
    {2,   1.7, 1.5, 1.3, 1.1, 1.1, 0.9, 0.9, 0.9, 0.9},
    {2,   1.7, 1.5, 1.3, 1.1, 1.1, 1.1, 0.9, 0.9, 0.9},
    {2,   1.7, 1.5, 1.3, 1.3, 1.1, 1.1, 0.9, 0.9, 0.9},
}};

// Specific tear resistance along the creasing line, cross direction, kN/m; indexed like BurstTable.
inline constexpr std::array<std::array<double, 10>, 7> CreaseTearTable{{
    { 8,  6,  6,  4,  4,  4,  4,  4,  4,  4},
    {10,  8,  6,  6,  6,  4,  4,  4,  4,  4},
    {12, 10,  8,  8,  6,  6,  6,  4,  4,  4},
    {14, 12, 10,  8,  8,  6,  6,  6,  6,  6},
    {16, 14, 12, 10,  8,  8,  6,  6,  6,  6},
    {16, 14, 12, 10,  8,  8,  8,  6,  6,  6},
    {16, 14, 12, 10, 10,  8,  8,  6,  6,  6},
}};
// clang-format on

// Row and column numbers, from 1, that the lookups read. Each is clamped into its table, and a NaN
// falls into the first class.
std::size_t EdgeCrushRow(double force);
std::size_t EdgeCrushColumn(double shapeFactor);
std::size_t BurstTearRow(double netMass);
std::size_t BurstTearColumn(double smallestDimension);

namespace detail {
// The class scales the lookups read.
enum class TScale { EdgeCrushRow, EdgeCrushColumn, BurstTearRow, BurstTearColumn };
// A scale's class of `value` as the standard's formula gives it, in the extended type. The lookups
// compare with bounds found from it once and give the same class.
std::size_t ClassByArithmetic(TScale scale, double value);
} // namespace detail

// The lookups never fail.
double LookupEdgeCrush(double force, double shapeFactor);
double LookupBurst(double netMass, double smallestDimension);
double LookupCreaseTear(double netMass, double smallestDimension);
// Both at once: their tables share their classes, found once for the two.
struct TBurstAndCreaseTear {
    double Burst;
    double CreaseTear;
};
TBurstAndCreaseTear LookupBurstAndCreaseTear(double netMass, double smallestDimension);

} // namespace tarnel

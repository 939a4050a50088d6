#include "CalculateBoard.h"
#include "GradeCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace tarnel {
namespace {

TBoxInput Box(double length, double width, double height, double netMass, int storageTerm,
              std::int32_t stackCount, int boardType) {
    return {length,
            width,
            height,
            netMass,
            static_cast<TStorageTerm>(storageTerm),
            stackCount,
            static_cast<TBoardType>(boardType)};
}

struct TExample {
    const char* Name;
    TBoxInput Input;
    double Force, Load, EdgeCrush, Burst, Tear;
    std::u16string Grade;
};

void PrintTo(const TExample& c, std::ostream* os) {
    *os << c.Name;
}

class CalculateBoardExample : public testing::TestWithParam<TExample> {};

TEST_P(CalculateBoardExample, ProducesAllSixResults) {
    const TExample& e = GetParam();
    const TBoardResult r = CalculateBoard(e.Input);
    EXPECT_EQ(r.Fault, TFault::None);
    EXPECT_EQ(r.Produced, 6);
    EXPECT_EQ(r.CompressionForce, e.Force);
    EXPECT_EQ(r.StackLoad, e.Load);
    EXPECT_EQ(r.EdgeCrush, e.EdgeCrush);
    EXPECT_EQ(r.Burst, e.Burst);
    EXPECT_EQ(r.CreaseTear, e.Tear);
    EXPECT_EQ(GradeName(r.Grade), e.Grade);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CalculateBoardExample,
    testing::Values(
        // Exact values, written in hexadecimal: 381.1185 is 0x1.7d1e560418938p+8 and 31.251717
        // 0x1.f4070867ad8e5p+4.
        TExample{"Worked", Box(400, 300, 250, 3, 2, 8, 0), 0x1.7d1e560418938p+8, 0x1.f4070867ad8e5p+4, 2.2,
                 0.7, 4, u"Т-21"},
        TExample{"FiveLayerLarge", Box(600, 400, 300, 12, 0, 10, 1), 0x1.a7cac083126eap+10,
                 0x1.1601eeed8905p+7, 2.6, 0.7, 4, u"П-31"},
        TExample{"ThreeLayerHeavy", Box(380, 280, 160, 20, 1, 12, 0), 0x1.bd20f5c28f5c2p+11,
                 0x1.2401244a6223ep+8, 6.7, 1.3, 10, u"Т-27"},
        TExample{"FiveLayerHeavy", Box(500, 400, 300, 25, 2, 15, 1), 0x1.8cff99999999ap+12,
                 0x1.046e5460aa64cp+9, 7, 0.9, 6, u"П-33"},
        // One box: nothing stands on it, so no force and the first edge crush row.
        TExample{"SingleBox", Box(400, 300, 250, 3, 2, 1, 0), 0, 0, 2.2, 0.7, 4, u"Т-21"},
        // An empty stack count gives a negative force, shown as it is.
        TExample{"NoBoxes", Box(400, 300, 250, 3, 2, 0, 0), -0x1.b390624dd2f1bp+5, -0x1.1dbae03b3e9a7p+2, 2.2,
                 0.7, 4, u"Т-21"},
        TExample{"NegativeMassNoBoxes", Box(400, 300, 250, -3, 2, 0, 0), 0x1.b390624dd2f1bp+5,
                 0x1.1dbae03b3e9a7p+2, 2.2, 0.7, 4, u"Т-21"},
        // Where extended, quad and double precision part: a force a hair below 2875 N (2874.9999999999995)
        // that double arithmetic rounds to 2875, a grade up.
        TExample{"ForceJustBelowARow", Box(764, 1168, 279, 7.5435855252369, 2, 22, 0), 0x1.675ffffffffffp+11,
                 0x1.d77ffffffffffp+7, 3, 0.7, 4, u"Т-22"},
        // F exactly 12.5, rounded half to even; quad precision gives 12.500000000000002 and П-33.
        TExample{"ShapeFactorOnAHalf", Box(441, 455, 1364.303090368498, 16, 2, 35, 1), 0x1.348645a1cac08p+13,
                 0x1.94c8bda9435acp+9, 8.2, 0.7, 4, u"П-34"},
        // 0 + 400 and a product near the top of the double range: double arithmetic faults here.
        TExample{"ZeroLengthHugeMass", Box(0, 400, 400, 1e307, 2, 1, 0), 0, 0, 3.3, 2, 16, u"нет подходящей"},
        // Found by a search against the same formulas in binary128 and in double: each gets another
        // grade there.
        TExample{
            "QuadGradeDiffersA",
            Box(152.92837100705594, 192.48668163619456, 133.25917736543002, 25.415766020865458, 1, 34, 1),
            0x1.a83f90fade28fp+13, 0x1.164e904243e9bp+10, 16.4, 1.7, 14, u"П-37"},
        TExample{"QuadGradeDiffersB",
                 Box(430.4104580851789, 727.56434297787825, 524.59180269081844, 35.698917205121042, 0, 13, 0),
                 0x1.a43f66358e65ap+12, 0x1.13aeb5bcbb9edp+9, 6.1, 0.9, 6, u"Т-26"},
        TExample{
            "DoubleGradeDiffers",
            Box(192.20438100254569, 1042.1828405494043, 248.03557964336471, 30.305022772068149, 0, 79, 1),
            0x1.21dc26c4b727bp+15, 0x1.7c4bd8c08dfedp+11, 7.6, 1.1, 8, u"П-33"}),
    [](const testing::TestParamInfo<TExample>& each) { return std::string(each.param.Name); });

TEST(CalculateBoard, SmallestDimensionIsTheSameWhicheverEqualSideIsTaken) {
    // D = 150 (column 3) through each branch of the comparison.
    for (const TBoxInput& box : {Box(400, 150, 150, 3, 2, 8, 0), Box(150, 400, 150, 3, 2, 8, 0),
                                 Box(150, 150, 400, 3, 2, 8, 0), Box(150, 150, 150, 3, 2, 8, 0)}) {
        const TBoardResult r = CalculateBoard(box);
        EXPECT_EQ(r.Burst, 0.9);
        EXPECT_EQ(r.CreaseTear, 6);
    }
}

TEST(CalculateBoard, StackCountDifferenceDoesNotOverflow) {
    const TBoardResult r =
        CalculateBoard(Box(400, 300, 250, 1, 2, std::numeric_limits<std::int32_t>::min(), 0));
    ASSERT_EQ(r.Produced, 6);
    EXPECT_EQ(r.CompressionForce, -0x1.2260418b7c0c5p+35); // -9.81 x 1.85 x 2147483649
}

struct TFaultCase {
    const char* Name;
    TBoxInput Input;
    TFault Fault;
    int Produced;
};

void PrintTo(const TFaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class CalculateBoardFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(CalculateBoardFault, StopsWithThePartialResults) {
    const TFaultCase& c = GetParam();
    const TBoardResult r = CalculateBoard(c.Input);
    EXPECT_EQ(r.Fault, c.Fault);
    EXPECT_EQ(r.Produced, c.Produced);
    if (r.Produced >= 2) {
        EXPECT_EQ(r.CompressionForce, 0x1.7d1e560418938p+8);
        EXPECT_EQ(r.StackLoad, 0x1.f4070867ad8e5p+4);
    }
    // Results past the fault stay empty.
    EXPECT_EQ(r.EdgeCrush, 0);
    EXPECT_FALSE(r.Grade.has_value());
}

constexpr double kHuge = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Faults, CalculateBoardFault,
    testing::Values(
        TFaultCase{"WidthZero", Box(400, 0, 250, 3, 2, 8, 0), TFault::DivisionByZero, 2},
        TFaultCase{"LengthAndWidthZero", Box(0, 0, 250, 3, 2, 8, 0), TFault::InvalidOperation, 2},
        TFaultCase{"LengthCancelsWidth", Box(300, -300, 250, 3, 2, 8, 0), TFault::DivisionByZero, 2},
        TFaultCase{"HeightZero", Box(400, 300, 0, 3, 2, 8, 0), TFault::DivisionByZero, 2},
        TFaultCase{"AllZero", Box(0, 0, 0, 3, 2, 8, 0), TFault::InvalidOperation, 2},
        TFaultCase{"ForceOverflows", Box(400, 300, 250, 1e307, 2, 8, 0), TFault::Overflow, 0},
        TFaultCase{"ShapeFactorOverflows", Box(kHuge, 1e-300, 250, 3, 2, 8, 0), TFault::Overflow, 2},
        TFaultCase{"InfiniteSidesCancel", Box(kInf, -kInf, 250, 3, 2, 8, 0), TFault::InvalidOperation, 2},
        TFaultCase{"UnknownStorageTerm", Box(400, 300, 250, 3, 3, 8, 0), TFault::InvalidOperation, 0},
        TFaultCase{"NegativeStorageTerm", Box(400, 300, 250, 3, -1, 8, 0), TFault::InvalidOperation, 0},
        TFaultCase{"UnknownBoardType", Box(400, 300, 250, 3, 2, 8, 2), TFault::InvalidOperation, 0}),
    [](const testing::TestParamInfo<TFaultCase>& each) { return std::string(each.param.Name); });

TEST(CalculateBoard, ExtendedIntermediatesDoNotOverflow) {
    // Length x Width = 1e400 only exists in extended precision; the shape factor itself fits a double.
    const TBoardResult r = CalculateBoard(Box(1e200, 1e200, 1, 3, 2, 8, 0));
    EXPECT_EQ(r.Fault, TFault::None);
    EXPECT_EQ(r.Produced, 6);
    EXPECT_EQ(r.EdgeCrush, 2.2); // shape factor far above the last key: column 15
}

TEST(CalculateBoard, LargestForceThatFitsIsNotAnOverflow) {
    // 9.81 x 1.6 x m x 1 just below the double range.
    const TBoardResult r = CalculateBoard(Box(400, 300, 250, kHuge / (9.81 * 1.6) * 0.999999, 0, 2, 0));
    EXPECT_EQ(r.Fault, TFault::None);
    EXPECT_EQ(r.Produced, 6);
}

TEST(FaultMessage, NamesEachFault) {
    EXPECT_EQ(FaultMessage(TFault::None), "");
    EXPECT_EQ(FaultMessage(TFault::DivisionByZero), "Floating point division by zero");
    EXPECT_EQ(FaultMessage(TFault::InvalidOperation), "Invalid floating point operation");
    EXPECT_EQ(FaultMessage(TFault::Overflow), "Floating point overflow");
}

} // namespace
} // namespace tarnel

namespace tarnel {
namespace {

TNotices Notices(std::initializer_list<TNotice> list) {
    TNotices notices;
    for (const TNotice notice : list) {
        notices.Add(notice);
    }
    return notices;
}

TEST(CalculateBoard, NoticesAtEachBoundAndJustPastIt) {
    using enum TNotice;
    // 318.55249745158 kg in two boxes gives exactly 5000 N; the next double above gives the next
    // double above 5000 N.
    const double exactly5000 = 0x1.3e8d707915a8dp+8;
    const double past5000 = 0x1.3e8d707915a8ep+8;
    struct {
        const char* Name;
        TBoxInput Input;
        TNotices Expected;
    } const cases[] = {
        {"plain box", Box(400, 300, 250, 3, 2, 8, 0), {}},
        {"force 5000", Box(400, 300, 250, exactly5000, 0, 2, 0), Notices({MassBeyondTable})},
        {"force above 5000", Box(400, 300, 250, past5000, 0, 2, 0),
         Notices({ForceBeyondTable, MassBeyondTable})},
        {"mass 40", Box(400, 300, 250, 40, 2, 1, 0), {}},
        {"mass above 40", Box(400, 300, 250, std::nextafter(40.0, 50.0), 2, 1, 0),
         Notices({MassBeyondTable})},
        {"zero length", Box(0, 300, 250, 3, 2, 8, 0), Notices({DimensionNotPositive})},
        {"negative width", Box(400, -300, 250, 3, 2, 8, 0), Notices({DimensionNotPositive})},
        {"zero height", Box(400, 300, 0, 3, 2, 8, 0), Notices({DimensionNotPositive})},
        {"negative mass", Box(400, 300, 250, -3, 2, 8, 0), Notices({MassNegative})},
        {"zero mass", Box(400, 300, 250, 0, 2, 8, 0), {}},
        {"stack 0", Box(400, 300, 250, 3, 2, 0, 0), Notices({StackBelowOne})},
        {"stack 1", Box(400, 300, 250, 3, 2, 1, 0), {}},
        {"NaN mass", Box(400, 300, 250, std::numeric_limits<double>::quiet_NaN(), 2, 8, 0), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalculateBoard(c.Input).Notices, c.Expected) << c.Name;
    }
    // The figures stand as computed: a notice changes none of them.
    const TBoardResult negative = CalculateBoard(Box(400, 300, 250, -3, 2, 8, 0));
    EXPECT_EQ(negative.CompressionForce, -CalculateBoard(Box(400, 300, 250, 3, 2, 8, 0)).CompressionForce);
    EXPECT_EQ(negative.Produced, step::Grade);
    // The tables' notices only once their requirement was read; the inputs' always.
    const TBoardResult stopped = CalculateBoard(Box(400, 0, 250, 60, 2, 200, 0));
    EXPECT_EQ(stopped.Produced, step::StackLoad);
    EXPECT_EQ(stopped.Notices, Notices({DimensionNotPositive}));
}

} // namespace
} // namespace tarnel

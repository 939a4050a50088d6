// Whatever state the caller left the floating-point unit in, the engine gives the same bits.
#include "CalculateBoard.h"
#include "ExplainBoard.h"

#include <gtest/gtest.h>

#include "FloatingPointStates.h"

#include <random>
#include <vector>

namespace tarnel {
namespace {

std::vector<TBoxInput> Boxes() {
    std::vector<TBoxInput> boxes{
        {400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
        {600, 400, 300, 12, TStorageTerm::UpTo30Days, 10, TBoardType::FiveLayer},
        {380, 280, 160, 20, TStorageTerm::From31To100Days, 12, TBoardType::ThreeLayer},
        {500, 400, 300, 25, TStorageTerm::NotSpecified, 15, TBoardType::FiveLayer},
    };
    std::mt19937 random(6060);
    std::uniform_real_distribution<double> side(50, 900);
    std::uniform_real_distribution<double> mass(0.1, 45);
    std::uniform_int_distribution<int> stack(0, 100);
    for (int k = 0; k < 3000; ++k) {
        boxes.push_back({side(random), side(random), side(random), mass(random),
                         static_cast<TStorageTerm>(k % 3), stack(random), static_cast<TBoardType>(k % 2)});
    }
    return boxes;
}

std::vector<TBoardResult> CalculateAll(const std::vector<TBoxInput>& boxes) {
    std::vector<TBoardResult> results;
    for (const TBoxInput& box : boxes) {
        results.push_back(CalculateBoard(box));
    }
    return results;
}

void ExpectSame(const std::vector<TBoardResult>& actual, const std::vector<TBoardResult>& expected,
                const char* mode) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        const TBoardResult& a = actual[k];
        const TBoardResult& e = expected[k];
        ASSERT_TRUE(a == e) << mode << ", box " << k;
    }
}

TEST(CalculateBoard, EveryFloatingPointStateGivesTheSameResults) {
    std::vector<TBoxInput> boxes = Boxes();
    // Subnormal inputs, which flush-to-zero or denormals-are-zero would read as 0.
    boxes.push_back({400, 300, 250, 1e-320, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer});
    boxes.push_back({5e-324, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer});
    // Inputs that fault: 0 + 0, a division by zero, a product past the double range.
    boxes.push_back({0, 400, 400, 1e307, TStorageTerm::NotSpecified, 1, TBoardType::ThreeLayer});
    boxes.push_back({0, 0, 400, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer});
    boxes.push_back({400, 300, 0, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer});
    boxes.push_back({400, 300, 250, 1e308, TStorageTerm::NotSpecified, 100, TBoardType::ThreeLayer});
    const std::vector<TBoardResult> expected = CalculateAll(boxes);
    const TBoxInput tiny = boxes[boxes.size() - 6];
    const TStackLimit tinyLimit = LargestStackCount(tiny, GradeCatalogue[0]);
    // Every count stays within the table: not "no limit", as a net mass read as 0 would give.
    EXPECT_EQ(tinyLimit.Kind, TStackLimit::TKind::Count);
    EXPECT_EQ(tinyLimit.Count, 2147483647);
    // The worked example's force: 9.81 x 1.85 x 3 x 7 in extended precision, rounded once.
    EXPECT_EQ(expected[0].CompressionForce, 0x1.7d1e560418938p+8);
    for (const test::TFloatingPointState& state : test::FloatingPointStates()) {
        state.Set();
        const std::vector<TBoardResult> actual = CalculateAll(boxes);
        const TStackLimit limit = LargestStackCount(tiny, GradeCatalogue[0]);
        state.Restore();
        ExpectSame(actual, expected, state.Name.c_str());
        EXPECT_EQ(limit, tinyLimit) << state.Name;
    }
}

} // namespace
} // namespace tarnel

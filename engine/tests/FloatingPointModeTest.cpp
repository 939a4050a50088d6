// The figures need the x87 unit in extended precision and rounding to nearest. Whatever rounding
// mode or precision the caller set, the engine gives the same results, and the caller's setting is
// left as it was.
#include "engine/CalculateBoard.h"
#include "engine/ExplainBoard.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <random>
#include <vector>

#if defined(__GLIBC__) && (defined(__i386__) || defined(__x86_64__))
#include <fpu_control.h>
#define TARNEL_HAS_FPU_CONTROL 1
#endif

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

TEST(CalculateBoard, EveryRoundingModeGivesTheSameResults) {
    const std::vector<TBoxInput> boxes = Boxes();
    const std::vector<TBoardResult> expected = CalculateAll(boxes);
    // The worked example's force, in extended precision then rounded to double once.
    EXPECT_EQ(expected[0].CompressionForce,
              static_cast<double>(9.81L * static_cast<long double>(StorageFactor[2]) * 3 * 7));
    for (const auto& [mode, name] : {std::pair{FE_UPWARD, "upward"}, std::pair{FE_DOWNWARD, "downward"},
                                     std::pair{FE_TOWARDZERO, "toward zero"}}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        const std::vector<TBoardResult> actual = CalculateAll(boxes);
        const int after = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(after, mode) << "the caller's rounding mode was not left as it was";
        ExpectSame(actual, expected, name);
    }
}

TEST(CalculateBoard, DoublePrecisionControlGivesTheSameResults) {
#ifndef TARNEL_HAS_FPU_CONTROL
    GTEST_SKIP() << "needs glibc's x87 control word access";
#else
    const std::vector<TBoxInput> boxes = Boxes();
    const std::vector<TBoardResult> expected = CalculateAll(boxes);
    fpu_control_t original = 0;
    _FPU_GETCW(original);
    const fpu_control_t doublePrecision = (original & ~_FPU_EXTENDED) | _FPU_DOUBLE;
    _FPU_SETCW(doublePrecision);
    const std::vector<TBoardResult> actual = CalculateAll(boxes);
    const TStackLimit limit = LargestStackCount(boxes[0], GradeCatalogue[0]);
    fpu_control_t after = 0;
    _FPU_GETCW(after);
    _FPU_SETCW(original);
    EXPECT_EQ(after, doublePrecision) << "the caller's precision was not left as it was";
    ExpectSame(actual, expected, "53-bit precision");
    EXPECT_EQ(limit.Count, 21);
#endif
}

} // namespace
} // namespace tarnel

/*
 * Checks that grade selection gives the weakest grade of the requested board type that meets the
 * burst, tear and edge crush requirements together. A table of cases runs requirements through
 * SelectBoardGrade and GradeName and compares the resulting names. A separate test walks
 * GradeCatalogue and checks the order of strength within each type.
 */
#include "GradeCatalogue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnel {
namespace {

struct TGradeCase {
    const char* Name;
    TBoardType Type;
    double Burst, Tear, EdgeCrush;
    std::u16string_view Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const TGradeCase& c, std::ostream* os) {
    *os << c.Name;
}

class SelectBoardGradeCase : public testing::TestWithParam<TGradeCase> {};

TEST_P(SelectBoardGradeCase, NamesTheWeakestGradeMeetingEveryRequirement) {
    const TGradeCase& c = GetParam();
    EXPECT_EQ(GradeName(SelectBoardGrade(c.Type, c.Burst, c.Tear, c.EdgeCrush)), c.Expected);
}

constexpr TBoardType kThree = TBoardType::ThreeLayer;
constexpr TBoardType kFive = TBoardType::FiveLayer;

// The closing lambda turns Name into the test's suffix, so names must be unique and hold only
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Rules, SelectBoardGradeCase,
    testing::Values(
        // Requirements equal to a grade's properties are met by that grade.
        TGradeCase{"EqualToWeakest", kThree, 0.7, 4, 2.2, u"Т-21"},
        TGradeCase{"EdgeCrushRulesOutT22", kThree, 0.9, 6, 3.3, u"Т-23"},
        // T-26 has the tear but only 6.2 of the 6.7 edge crush.
        TGradeCase{"EdgeCrushRulesOutT26", kThree, 1.3, 10, 6.7, u"Т-27"},
        TGradeCase{"EdgeCrushRulesOutT24", kThree, 1.1, 8, 4.9, u"Т-25"},
        TGradeCase{"StrongFiveLayer", kFive, 2.0, 16, 16.4, u"П-37"},
        TGradeCase{"WeakFiveLayer", kFive, 0.7, 4, 2.2, u"П-31"},
        TGradeCase{"AllZeroThree", kThree, 0, 0, 0, u"Т-21"},
        TGradeCase{"AllZeroFive", kFive, 0, 0, 0, u"П-31"},
        // Beyond every three-layer grade: no five-layer name is borrowed.
        TGradeCase{"BeyondThreeLayer", kThree, 2.0, 16, 16.4, u"нет подходящей"},
        TGradeCase{"BeyondFiveLayer", kFive, 3, 22, 18, u"нет подходящей"},
        TGradeCase{"OneRequirementBeyond", kThree, 0.1, 12, 0.1, u"нет подходящей"},
        TGradeCase{"UnknownType", static_cast<TBoardType>(7), 0, 0, 0, u"нет подходящей"}),
    [](const testing::TestParamInfo<TGradeCase>& each) { return std::string(each.param.Name); });

// When all three properties rise together, the first grade that meets every requirement is also
// the weakest in each property.
TEST(GradeCatalogue, EachTypeIsInAscendingStrength) {
    for (std::size_t i = 1; i < GradeCatalogue.size(); ++i) {
        // Order holds only within a type, so the pair that straddles the two types is not
        // compared.
        if (i == 7) {
            continue; // first five-layer entry
        }
        EXPECT_LT(GradeCatalogue[i - 1].Burst, GradeCatalogue[i].Burst) << i;
        EXPECT_LT(GradeCatalogue[i - 1].CreaseTear, GradeCatalogue[i].CreaseTear) << i;
        EXPECT_LT(GradeCatalogue[i - 1].EdgeCrush, GradeCatalogue[i].EdgeCrush) << i;
    }
}

} // namespace
} // namespace tarnel

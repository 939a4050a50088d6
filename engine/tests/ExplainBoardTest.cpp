#include "ExplainBoard.h"
#include "CalculateBoard.h"
#include "RequirementTables.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace tarnel {
namespace {

TBoxInput Box(double length, double width, double height, double netMass, std::int32_t stackCount,
              TBoardType type = TBoardType::ThreeLayer) {
    return {length, width, height, netMass, TStorageTerm::NotSpecified, stackCount, type};
}

const TBoardGrade& Grade(std::u16string_view name) {
    for (const TBoardGrade& grade : GradeCatalogue) {
        if (grade.Name == name) {
            return grade;
        }
    }
    throw std::invalid_argument("no such grade");
}

// What CalculateBoard itself says of `grade` with `n` boxes in the stack.
bool Passes(TBoxInput input, const TBoardGrade& grade, std::int32_t n) {
    input.StackCount = n;
    const TBoardResult r = CalculateBoard(input);
    return r.Produced == step::Grade && grade.Burst >= r.Burst && grade.CreaseTear >= r.CreaseTear &&
           grade.EdgeCrush >= r.EdgeCrush;
}

// The limit agrees with CalculateBoard at its edge.
void ExpectLimitHolds(const TBoxInput& input, const TBoardGrade& grade) {
    const TStackLimit limit = LargestStackCount(input, grade);
    switch (limit.Kind) {
    case TStackLimit::TKind::Count:
        if (limit.Count == 0) {
            EXPECT_FALSE(Passes(input, grade, 1));
        } else {
            EXPECT_TRUE(Passes(input, grade, limit.Count)) << limit.Count;
            if (limit.Count < std::numeric_limits<std::int32_t>::max()) {
                EXPECT_FALSE(Passes(input, grade, limit.Count + 1)) << limit.Count;
            }
        }
        break;
    case TStackLimit::TKind::TableLimit: {
        EXPECT_TRUE(Passes(input, grade, limit.Count)) << limit.Count;
        TBoxInput next = input;
        next.StackCount = limit.Count;
        EXPECT_LE(CalculateBoard(next).CompressionForce, 5000);
        next.StackCount = limit.Count + 1;
        EXPECT_GT(CalculateBoard(next).CompressionForce, 5000);
        break;
    }
    case TStackLimit::TKind::NoLimit:
        for (const std::int32_t n : {1, 2, 100, 10000}) {
            EXPECT_TRUE(Passes(input, grade, n)) << n;
        }
        break;
    case TStackLimit::TKind::NotComputable:
        EXPECT_NE(CalculateBoard(input).Fault, TFault::None);
        break;
    }
}

TEST(ExplainBoard, ShowsTheWorkedExample) {
    const TBoardExplanation e = ExplainBoard(Box(400, 300, 250, 3, 8));
    EXPECT_EQ(e.Result.Produced, 6);
    EXPECT_EQ(GradeName(e.Result.Grade), u"Т-21");
    EXPECT_EQ(e.ShapeFactor, 0x1.635a35a35a35ap+3); // 11.104761904761904
    EXPECT_EQ(e.SmallestDimension, 250);
    EXPECT_EQ(e.EdgeCrushRow, 1u);
    EXPECT_EQ(e.EdgeCrushColumn, 6u);
    EXPECT_EQ(e.BurstTearRow, 1u);
    EXPECT_EQ(e.BurstTearColumn, 7u);
    ASSERT_EQ(e.Grades.size(), 7u);
    EXPECT_EQ(e.Grades.front().Grade.Name, u"Т-21");
    EXPECT_EQ(e.Grades.back().Grade.Name, u"Т-27");
    for (const TGradeCheck& check : e.Grades) {
        // Every three-layer grade meets 0.7 MPa, 4 kN/m and 2.2 kN/m; Т-21 with equal values.
        EXPECT_TRUE(check.BurstMeets && check.CreaseTearMeets && check.EdgeCrushMeets);
    }
    // Т-21 holds up to a force of 1125 N (row 2): 9.81 x 1.85 x 3 x 20 = 1088.91.
    EXPECT_EQ(e.Grades[0].LargestStack.Kind, TStackLimit::TKind::Count);
    EXPECT_EQ(e.Grades[0].LargestStack.Count, 21);
}

TEST(ExplainBoard, MarksTheUnmetRequirements) {
    // 380 x 280 x 160, 20 kg, 12 boxes: requirements 1.3 MPa, 10 kN/m, 6.7 kN/m.
    const TBoardExplanation e = ExplainBoard({380, 280, 160, 20, TStorageTerm::From31To100Days, 12});
    ASSERT_EQ(GradeName(e.Result.Grade), u"Т-27");
    const TGradeCheck& t25 = e.Grades[4];
    EXPECT_EQ(t25.Grade.Name, u"Т-25");
    EXPECT_TRUE(t25.BurstMeets);       // 1.3 >= 1.3
    EXPECT_FALSE(t25.CreaseTearMeets); // 9 < 10
    EXPECT_FALSE(t25.EdgeCrushMeets);  // 5.4 < 6.7
    EXPECT_EQ(t25.LargestStack.Kind, TStackLimit::TKind::Count);
    EXPECT_EQ(t25.LargestStack.Count, 0); // tear fails whatever the stack
}

TEST(ExplainBoard, NoSuitableGradeAndFaults) {
    const TBoardExplanation none = ExplainBoard(Box(400, 300, 250, 40, 100));
    EXPECT_EQ(GradeName(none.Result.Grade), u"нет подходящей");
    for (const TGradeCheck& check : none.Grades) {
        EXPECT_FALSE(check.BurstMeets && check.CreaseTearMeets && check.EdgeCrushMeets);
    }
    const TBoardExplanation fault = ExplainBoard(Box(400, 0, 250, 3, 8));
    EXPECT_EQ(fault.Result.Fault, TFault::DivisionByZero);
    EXPECT_EQ(fault.Result.Produced, 2);
    EXPECT_EQ(fault.EdgeCrushRow, 0u);
    ASSERT_EQ(fault.Grades.size(), 7u);
    EXPECT_FALSE(fault.Grades[0].BurstMeets);
    EXPECT_EQ(fault.Grades[0].LargestStack.Kind, TStackLimit::TKind::NotComputable);
    EXPECT_EQ(fault.Grades[0].LargestStack.Fault, TFault::DivisionByZero);
    EXPECT_TRUE(
        ExplainBoard({400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType{7}}).Grades.empty());
}

TEST(ExplainBoard, SaysWhichRequirementNoGradeMeets) {
    struct {
        TBoxInput Input;
        TUnmetRequirements Unmet;
    } const cases[] = {
        // 45 kg, D = 120, 20 boxes: no three-layer grade reaches any of the three.
        {Box(400, 300, 120, 45, 20), {true, true, true}},
        // 40 kg, 100 boxes: the force passes the table's end, so only the edge crush is beyond reach.
        {Box(400, 300, 250, 40, 100), {false, false, true}},
        // A grade suits: nothing is unmet.
        {Box(400, 300, 250, 3, 8), {false, false, false}},
    };
    for (const auto& c : cases) {
        const TBoardExplanation e = ExplainBoard(c.Input);
        EXPECT_EQ(e.UnmetByEveryGrade, c.Unmet) << c.Input.NetMass;
        EXPECT_EQ(e.NoGradeSuits(), c.Unmet.Any()) << c.Input.NetMass;
    }
    // Without requirements there is nothing to be unmet.
    const TBoardExplanation fault = ExplainBoard(Box(400, 0, 250, 3, 8));
    EXPECT_EQ(fault.UnmetByEveryGrade, TUnmetRequirements{});
    EXPECT_FALSE(fault.NoGradeSuits());
}

TEST(ExplainBoard, NamesTheOtherBoardTypesGrade) {
    // 45 kg, D = 120, 20 boxes: no three-layer grade, but a five-layer one.
    const TBoardExplanation three = ExplainBoard(Box(400, 300, 120, 45, 20));
    ASSERT_TRUE(three.NoGradeSuits());
    ASSERT_TRUE(three.OtherTypeGrade.has_value());
    EXPECT_EQ(GradeName(three.OtherTypeGrade), u"П-35");
    EXPECT_EQ(three.OtherTypeGrade,
              ExplainBoard(Box(400, 300, 120, 45, 20, TBoardType::FiveLayer)).Result.Grade);
    EXPECT_EQ(GradeName(ExplainBoard(Box(400, 300, 250, 3, 8, TBoardType::FiveLayer)).OtherTypeGrade),
              u"Т-21");
    EXPECT_FALSE(ExplainBoard(Box(400, 0, 250, 3, 8)).OtherTypeGrade.has_value());
}

TEST(ExplainBoard, TheChosenGradeIsACatalogueEntryOfTheType) {
    for (const TBoardType type : {TBoardType::ThreeLayer, TBoardType::FiveLayer}) {
        const TBoardExplanation e =
            ExplainBoard({380, 280, 160, 20, TStorageTerm::From31To100Days, 12, type});
        ASSERT_TRUE(e.Result.Grade.has_value());
        const TGradeRange range = GradeRangeOf(type);
        EXPECT_GE(*e.Result.Grade, range.First);
        EXPECT_LT(*e.Result.Grade, range.First + range.Count);
        std::size_t chosen = 0;
        for (const TGradeCheck& check : e.Grades) {
            chosen += check.Index == *e.Result.Grade ? 1 : 0;
            EXPECT_EQ(check.Grade, GradeCatalogue[check.Index]);
        }
        EXPECT_EQ(chosen, 1u);
    }
}

TEST(LargestStackCount, AroundTheLimitsOfThreeGrades) {
    const TBoxInput worked = Box(400, 300, 250, 3, 8);
    struct {
        std::u16string_view Grade;
        std::int32_t Count;
    } const cases[] = {
        {u"Т-21", 21}, // column 6 needs 2.7 from row 3 on: P <= 1125 N
        {u"Т-22", 26}, // 3.1 from row 4 on: P < 1375 N
        {u"Т-27", 67}, // 7.2 from row 13 on: P <= 3625 N
    };
    for (const auto& c : cases) {
        const TStackLimit limit = LargestStackCount(worked, Grade(c.Grade));
        EXPECT_EQ(limit.Kind, TStackLimit::TKind::Count);
        EXPECT_EQ(limit.Count, c.Count);
        ExpectLimitHolds(worked, Grade(c.Grade));
    }
}

TEST(LargestStackCount, NoLimitZeroAndNotComputable) {
    // П-37's 17 kN/m meets the last row everywhere, but the table ends at 5000 N: 54.4455 N a box
    // above the first, so 92 boxes (4954.5 N) and not 93 (5009.0 N).
    const TBoxInput five = Box(400, 300, 250, 3, 8, TBoardType::FiveLayer);
    const TStackLimit tableEnd = LargestStackCount(five, Grade(u"П-37"));
    EXPECT_EQ(tableEnd.Kind, TStackLimit::TKind::TableLimit);
    EXPECT_EQ(tableEnd.Count, 92);
    ExpectLimitHolds(five, Grade(u"П-37"));
    // No mass, no force that grows.
    EXPECT_EQ(LargestStackCount(Box(400, 300, 250, 0, 8), Grade(u"Т-21")).Kind, TStackLimit::TKind::NoLimit);
    EXPECT_EQ(LargestStackCount(Box(400, 300, 250, -5, 8), Grade(u"Т-21")).Kind, TStackLimit::TKind::NoLimit);
    // 50 kg needs 1.1 MPa burst in column 7: Т-21's 0.7 never does.
    const TStackLimit zero = LargestStackCount(Box(400, 300, 250, 50, 8), Grade(u"Т-21"));
    EXPECT_EQ(zero.Kind, TStackLimit::TKind::Count);
    EXPECT_EQ(zero.Count, 0);
    const TStackLimit invalid = LargestStackCount(Box(0, 0, 250, 3, 8), Grade(u"Т-21"));
    EXPECT_EQ(invalid.Kind, TStackLimit::TKind::NotComputable);
    EXPECT_EQ(invalid.Fault, TFault::InvalidOperation);
    const TStackLimit overflow =
        LargestStackCount(Box(400, 300, 250, std::numeric_limits<double>::infinity(), 8), Grade(u"Т-21"));
    EXPECT_EQ(overflow.Kind, TStackLimit::TKind::NotComputable);
    // A mass so large that two boxes already overflow the force: one box only (Т-24 meets the 1.1 MPa
    // and 8 kN/m of the heaviest row).
    const TStackLimit huge = LargestStackCount(Box(400, 300, 250, 1e307, 8), Grade(u"Т-24"));
    EXPECT_EQ(huge.Kind, TStackLimit::TKind::Count);
    EXPECT_EQ(huge.Count, 1);
    // So light that the whole 32-bit range passes.
    const TStackLimit light = LargestStackCount(Box(400, 300, 250, 1e-300, 8), Grade(u"Т-21"));
    EXPECT_EQ(light.Count, std::numeric_limits<std::int32_t>::max());
}

TEST(LargestStackCount, AGradeThatPassesAtTheTablesEndStopsThere) {
    // 600 x 400 x 400, 60 kg: Т-27 meets the last row's 7 kN/m in column 6... of its shape, and the
    // count stops where the force leaves the table.
    const TBoxInput heavy = Box(600, 400, 400, 60, 30);
    const TStackLimit limit = LargestStackCount(heavy, Grade(u"Т-27"));
    EXPECT_EQ(limit.Kind, TStackLimit::TKind::TableLimit);
    ExpectLimitHolds(heavy, Grade(u"Т-27"));
}

TEST(LargestStackCount, AgreesWithCalculateBoardOnRandomBoxes) {
    std::mt19937 random(9142);
    std::uniform_real_distribution<double> side(50, 900);
    std::uniform_real_distribution<double> mass(0.1, 45);
    for (int k = 0; k < 300; ++k) {
        const TBoxInput input{side(random),
                              side(random),
                              side(random),
                              mass(random),
                              static_cast<TStorageTerm>(k % 3),
                              1,
                              static_cast<TBoardType>(k % 2)};
        const TGradeRange range = GradeRangeOf(input.BoardType);
        for (const TBoardGrade& grade : std::span(GradeCatalogue).subspan(range.First, range.Count)) {
            ExpectLimitHolds(input, grade);
        }
    }
}

TEST(EdgeCrushTable, RequirementsNeverFallAsTheForceGrows) {
    // The largest stack count rests on this.
    for (std::size_t row = 1; row < EdgeCrushTable.size(); ++row) {
        for (std::size_t column = 0; column < EdgeCrushTable[row].size(); ++column) {
            EXPECT_GE(EdgeCrushTable[row][column], EdgeCrushTable[row - 1][column]) << row << " " << column;
        }
    }
}

} // namespace
} // namespace tarnel

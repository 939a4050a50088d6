/*
 * Checks BalancedLines on headings of one to five words and on an empty text.
 */
#include "BalancedLines.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(BalancedLines, TheLongestLineIsAsShortAsTheLinesAllow) {
    EXPECT_EQ(BalancedLines(u"Торцевое сжатие, кН/м", 3), u"Торцевое\nсжатие,\nкН/м");
    // Breaking after "по" instead of before it would also give a width of 13, set by the last
    // line; the lower mask wins the tie.
    EXPECT_EQ(BalancedLines(u"Разрыв по линии рилевки, кН/м", 3), u"Разрыв\nпо линии\nрилевки, кН/м");
    EXPECT_EQ(BalancedLines(u"Длина, мм", 3), u"Длина,\nмм");
    EXPECT_EQ(BalancedLines(u"Ящиков в штабеле, шт", 2), u"Ящиков в\nштабеле, шт");
    EXPECT_EQ(BalancedLines(u"Время", 3), u"Время");
    EXPECT_EQ(BalancedLines(u"", 3), u"");
}

} // namespace
} // namespace tarnel

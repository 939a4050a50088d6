#include "web/PageCalculator.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::web {
namespace {

TPageEntries Box(std::u16string length, std::u16string width, std::u16string height, std::u16string netMass) {
    TPageEntries entries;
    entries.Length = std::move(length);
    entries.Width = std::move(width);
    entries.Height = std::move(height);
    entries.NetMass = std::move(netMass);
    return entries;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PageCalculator, ResultsInEitherSeparatorAndTheSameAgainInTheOther) {
    TPageCalculator calculator;
    EXPECT_EQ(calculator.Calculate(Box(u"400", u"300", u"250", u"3"), u','),
              R"({"results":["381,1185","31,251717","2,2","0,7","4","Т-21"],"status":"","error":"",)"
              R"("errorField":"","described":true})");
    EXPECT_EQ(calculator.ShownResults(u'.'),
              R"({"results":["381.1185","31.251717","2.2","0.7","4","Т-21"]})");
}

TEST(PageCalculator, AnEntryThatIsNoNumberNamesItsFieldAndKeepsTheLastCalculation) {
    TPageCalculator calculator;
    calculator.Calculate(Box(u"400", u"300", u"250", u"3"), u',');
    EXPECT_EQ(calculator.Calculate(Box(u"400", u"3\"0\n", u"250", u"3"), u','),
              R"({"error":"'3\"0\\n' is not a valid floating point value.","errorField":"width"})");
    EXPECT_EQ(calculator.Calculate(Box(u"400", u"300", u"250", u"3.5"), u','),
              R"({"error":"'3.5' is not a valid floating point value.","errorField":"netMass"})");
    EXPECT_TRUE(Contains(calculator.Describe(false, u',', u"15.12.2026"), R"("Длина, мм","400")"));
}

TEST(PageCalculator, AFaultShowsTheResultsProducedAndDashes) {
    TPageCalculator calculator;
    const std::string answer = calculator.Calculate(Box(u"0", u"0", u"0", u"3"), u',');
    EXPECT_TRUE(Contains(answer, R"("results":["381,1185","31,251717","-","-","-","-"])")) << answer;
    EXPECT_TRUE(Contains(answer, R"("error":"Invalid floating point operation.")")) << answer;
    EXPECT_TRUE(Contains(answer, R"("described":false)")) << answer;
    EXPECT_EQ(calculator.Describe(false, u',', u""), "null");
    EXPECT_TRUE(
        Contains(calculator.Calculate(Box(u"400", u"300", u"250", u"1e308"), u'.'),
                 R"("results":["-","-","-","-","-","-"],"status":"","error":"Floating point overflow.")"));
}

TEST(PageCalculator, ARejectedStackCountIsANoticeAndTheDescriptionSaysWhatChanged) {
    TPageCalculator calculator;
    TPageEntries entries = Box(u"400", u"300", u"250", u"3");
    entries.RejectedStackCount = u"150";
    EXPECT_TRUE(Contains(calculator.Calculate(entries, u','),
                         R"("status":"Число ящиков «150» не принято: использовано 8.")"));
    const std::string described = calculator.Describe(true, u',', u"15.12.2026");
    EXPECT_TRUE(Contains(described, R"(["Замечание","Число ящиков «150» не принято: использовано 8."])"));
    EXPECT_TRUE(
        Contains(described, R"(["Внимание","Исходные данные в окне изменены после этого расчёта."])"));
    EXPECT_TRUE(Contains(described, R"(Дата расчёта: 15.12.2026)"));
    EXPECT_TRUE(Contains(described, R"("text":"Метод\tГОСТ 9142-90\n)"));
}

TEST(PageCalculator, PastedBoxes) {
    EXPECT_EQ(ReadPastedBox(u"Ящик 600х400х300 мм", u',', TPasteTarget::Entry),
              R"({"status":"three","length":"600","width":"400","height":"300"})");
    EXPECT_EQ(ReadPastedBox(u"0.6 x 0.4 x 0.35 м", u'.', TPasteTarget::Form),
              R"({"status":"three","length":"600","width":"400","height":"350"})");
    EXPECT_EQ(ReadPastedBox(u"600,5", u',', TPasteTarget::Entry), R"({"status":"number"})");
    EXPECT_TRUE(Contains(ReadPastedBox(u"600 x 400", u',', TPasteTarget::Form), R"("status":"fewer")"));
    EXPECT_EQ(ReadPastedBox(u"1e999 x 1 x 1", u',', TPasteTarget::Form),
              R"({"status":"overflow","error":"Floating point overflow."})");
}

TEST(PageCalculator, StackCounts) {
    EXPECT_EQ(ReadStackCount(u" 12 "), 12);
    EXPECT_EQ(ReadStackCount(u"-1"), -1);
    EXPECT_EQ(ReadStackCount(u"abc"), -1);
}

} // namespace
} // namespace tarnel::web

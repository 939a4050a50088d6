/*
 * Checks the JSON answers of the page's calculator as text. No calculator is shared between tests:
 * a test makes its own, edits it through the public commands and mostly looks for fragments of the
 * answer, so the order of neighbouring members is fixed along with their values. Most calculators
 * here use the comma, which is why expected numbers read "381,1185".
 */
#include "PageCalculator.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::web {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Sets the three dimensions only; net mass 3, storage term 2 and stack count 8 stay as a new
// calculator has them.
TPageCalculator Typed(std::u16string length, std::u16string width, std::u16string height) {
    TPageCalculator calculator(u',');
    calculator.SetEntry(0, std::move(length));
    calculator.SetEntry(1, std::move(width));
    calculator.SetEntry(2, std::move(height));
    return calculator;
}

TEST(PageCalculator, AnswersEachEditWithTheView) {
    TPageCalculator calculator(u',');
    // The whole view is compared here, so a new member, a moved one or a changed starting value
    // shows at once.
    EXPECT_EQ(calculator.View(),
              R"({"entries":["","","","3"],"storageTerm":2,"stackCount":"8","boardType":0,)"
              R"("results":["0","0","0","0","0","-"],"outOfDate":false,"status":"",)"
              R"("stackCountRefused":false,"described":false,)"
              R"("pallet":{"entries":["","1200","800","144","1800","1"],"choice":0,"fromPallet":false,)"
              R"("thickness":"4"},"estimate":null,"name":""})");
    // In the raw string the backslashes are JSON's own: the quote and the line break typed come
    // back escaped.
    EXPECT_TRUE(Contains(calculator.SetEntry(1, u"3\"0\n"), R"("entries":["","3\"0\n","","3"])"));
    EXPECT_TRUE(Contains(calculator.SetStorageTerm(0), R"("storageTerm":0)"));
    EXPECT_TRUE(Contains(calculator.SetBoardType(1), R"("boardType":1)"));
    EXPECT_TRUE(Contains(calculator.StepStackCount(1), R"("stackCount":"9")"));
    // Not a count, so finishing the edit brings back the 9 that the step above reached from 8.
    calculator.SetStackCountText(u"abc");
    EXPECT_TRUE(Contains(calculator.FinishStackCountEdit(), R"("stackCount":"9")"));
    // Out of range: nothing changes.
    EXPECT_TRUE(Contains(calculator.SetStorageTerm(7), R"("storageTerm":0)"));
    EXPECT_TRUE(Contains(calculator.SetEntry(9, u"1"), R"("entries":["","3\"0\n","","3"])"));
}

TEST(PageCalculator, CalculateNamesTheFieldOfAnEntryError) {
    // With the comma as the mark "3.5" is no number, while the 400 before it is, so the error
    // names the width.
    TPageCalculator calculator = Typed(u"400", u"3.5", u"250");
    EXPECT_TRUE(Contains(
        calculator.Calculate(),
        R"({"error":"'3.5' is not a valid floating point value.",)"
        R"("errorLine":"Ширина: введите число миллиметров, например 400 или 400,5.","errorField":"width",)"));
    calculator.SetEntry(1, u"300");
    const std::string answer = calculator.Calculate();
    EXPECT_TRUE(Contains(answer, R"({"error":"","errorLine":"","errorField":"",)")) << answer;
    EXPECT_TRUE(Contains(answer, R"("results":["381,1185","31,251717","2,2","0,7","4","Т-21"])")) << answer;
    // No Calculate in between: the change of mark alone rewrites the results, and the edit after
    // it marks them out of date.
    EXPECT_TRUE(Contains(calculator.SetDecimalSeparator(u'.'), R"("results":["381.1185",)"));
    EXPECT_TRUE(Contains(calculator.SetEntry(0, u"401"), R"("outOfDate":true,"status":"Исходные данные)"));
}

TEST(PageCalculator, AFaultAnswersItsMessageAndDashes) {
    // Zeros can be read as numbers; it is the calculation that fails, with the first two results
    // given and the other four as dashes. No record is left for Describe.
    TPageCalculator calculator = Typed(u"0", u"0", u"0");
    const std::string answer = calculator.Calculate();
    EXPECT_TRUE(Contains(answer, R"("error":"Invalid floating point operation.")")) << answer;
    EXPECT_TRUE(Contains(answer, R"("results":["381,1185","31,251717","-","-","-","-"])")) << answer;
    EXPECT_EQ(calculator.Describe(u""), "null");
}

TEST(PageCalculator, DescribesTheLastCalculationForCopyTheExplanationAndTheSheet) {
    TPageCalculator calculator = Typed(u"400", u"300", u"250");
    // Above the maximum of 100: the count is refused, the calculation goes on with 8 and the
    // record keeps a notice of it.
    calculator.SetStackCountText(u"150");
    EXPECT_TRUE(Contains(calculator.Calculate(), R"("stackCountRefused":true)"));
    // Edited after the calculation: Describe still gives the length as 400 and adds the warning
    // that the inputs have changed.
    calculator.SetEntry(0, u"401");
    const std::string described = calculator.Describe(u"15.12.2026");
    EXPECT_TRUE(Contains(described, R"("text":"Метод\tГОСТ 9142-90\n)"));
    EXPECT_TRUE(Contains(described, R"("Длина, мм: 400")"));
    EXPECT_TRUE(Contains(
        described, R"("Замечание: Число ящиков «150» не принято: допустимо от 0 до 100, использовано 8.")"));
    EXPECT_TRUE(
        Contains(described, R"(Внимание: Исходные данные на странице изменены после этого расчёта.)"));
    EXPECT_TRUE(Contains(described, R"(Дата расчёта: 15.12.2026)"));
}

TEST(PageCalculator, TheBoxsNameIsInTheViewAndLeadsWhatCopyTakes) {
    TPageCalculator calculator = Typed(u"400", u"300", u"250");
    // Describe needs a calculation. The name is given after it, yet gets into the copied text,
    // between the method and the length, and leaves the results up to date.
    calculator.Calculate();
    const std::string view = calculator.SetName(u"Короб \"Север\"");
    EXPECT_TRUE(Contains(view, R"("name":"Короб \"Север\"")")) << view;
    EXPECT_TRUE(Contains(view, R"("outOfDate":false)"));
    EXPECT_TRUE(Contains(calculator.Describe(u"15.12.2026"),
                         R"("text":"Метод\tГОСТ 9142-90\nИзделие\tКороб \"Север\"\nДлина, мм\t400\n)"));
}

TEST(PageCalculator, PastesThroughTheSession) {
    TPageCalculator calculator(u',');
    EXPECT_TRUE(
        Contains(calculator.Paste(u"Ящик 600х400х300 мм, 12 кг", true),
                 R"({"paste":"fill","message":"","errorLine":"","entries":["600","400","300","12"],)"));
    EXPECT_TRUE(Contains(calculator.View(), R"("status":"Вставлено: 600 × 400 × 300 мм, масса 12 кг.")"));
    // One number counts as typed, two get a hint and three make a box; in the last case 1e999 is
    // too large for a double, and the error names the length it stood for.
    EXPECT_TRUE(Contains(calculator.Paste(u"600,5", true), R"({"paste":"typed")"));
    EXPECT_TRUE(Contains(calculator.Paste(u"600 x 400", false), R"({"paste":"hint","message":"Для вставки)"));
    EXPECT_TRUE(
        Contains(calculator.Paste(u"1e999 x 1 x 1", false),
                 R"({"paste":"error","message":"Floating point overflow.",)"
                 R"("errorLine":"Длина в тексте буфера обмена: число слишком велико; ящик не вставлен.",)"));
}

TEST(PageCalculator, FormTextsComeFromTheTables) {
    const std::string texts = FormTextsJson();
    EXPECT_TRUE(Contains(texts, R"("netMass":"Предельная масса нетто, кг.")"));
    EXPECT_TRUE(Contains(texts, R"("stackCountMinimum":0,"stackCountMaximum":100,)"));
    // The form as it opens, before the module is there to say so.
    EXPECT_TRUE(Contains(texts, R"(,"start":{"entries":["","","","3"],"storageTerm":2,"stackCount":"8",)"));
}

TEST(PageCalculator, ALinksNumberIsTheEntrysReadingInTheFewestDigitsWithTheFullStop) {
    // The mark decides the reading: "12.5" is a number with the full stop and null with the comma.
    // Spaces around a number are allowed, and 4e2 is written out as 400.
    const struct {
        char16_t Separator;
        std::u16string Entry;
        std::string Link;
    } cases[] = {
        {u',', u"385,50", R"("385.5")"},
        {u',', u" 4e2 ", R"("400")"},
        {u',', u"-0,5", R"("-0.5")"},
        {u',', u"0,1", R"("0.1")"},
        {u',', u"1E-7", R"("1E-7")"},
        {u'.', u"12.5", R"("12.5")"},
        {u',', u"12.5", "null"}, // not a number where the comma is the mark
        {u',', u"", "null"},
        {u',', u"30O", "null"},
        {u',', u"1e999", "null"}, // beyond a double
    };
    for (const auto& c : cases) {
        const TPageCalculator calculator(c.Separator);
        EXPECT_EQ(calculator.LinkNumber(c.Entry), c.Link) << c.Link;
    }
}

TEST(PageCalculator, ThePalletGroupWorksTheStackCountOutAndDrawsTheLayer) {
    TPageCalculator calculator = Typed(u"400", u"300", u"250");
    EXPECT_TRUE(Contains(calculator.SetPalletChoice(1),
                         R"("entries":["","1200","1000","144","1800","1"],"choice":1)"));
    // Entry 5 is the number of stacked pallets; six layers on each of two give the stack count 12,
    // in place of the starting 8.
    calculator.SetPalletEntry(5, u"2");
    EXPECT_TRUE(Contains(calculator.SetStackFromPallet(true), R"("fromPallet":true)"));
    const std::string answer = calculator.Calculate();
    // 1200 × 1000 takes eight 408 × 308 boxes, six layers of them, on two pallets.
    EXPECT_TRUE(Contains(answer, R"("stackCount":"12")")) << answer;
    EXPECT_TRUE(Contains(answer, R"("counts":"Ящиков в слое: 8)")) << answer;
    EXPECT_TRUE(Contains(answer, R"("svg":"<svg xmlns='http://www.w3.org/2000/svg' width='300')")) << answer;
    EXPECT_TRUE(Contains(calculator.Describe(u"01.01.2027"), "<svg xmlns=")) << "the sheet draws it inline";
    // A pallet entry it does not take is named as the entries are.
    calculator.SetPalletEntry(4, u"высоко");
    EXPECT_TRUE(Contains(calculator.Calculate(), R"("errorField":"loadHeight")"));
}

} // namespace
} // namespace tarnel::web

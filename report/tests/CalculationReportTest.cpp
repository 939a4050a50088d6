/*
 * Checks the texts, tables and pictures of a calculation against exact Russian wording and
 * numbers. Record runs the real engine, ExplainBoard and then EstimateBox, so most expectations
 * also depend on the standard's tables and McKee's formula, and a change there shows up here. The
 * tests vary one ordinary box, or a heavier one, to reach a notice, a shortfall or a pallet, then
 * read the result through the public report functions. Rows, cells and items are addressed by
 * index, so their order is part of what is checked.
 */
#include "CalculationReport.h"

#include "EstimateReport.h"
#include "ExplainBoard.h"

#include <gtest/gtest.h>

namespace tarnel::report {
namespace {

constexpr auto kOutOfRange = TStackCountRefusal::OutOfRange;

// Builds a whole record as a front end would, with the default thickness for the board type.
// Without a pallet the estimate has no plan, which the tests of empty pictures rely on.
TCalculationRecord Record(TBoxInput input, std::vector<std::u16string> ownNotices = {},
                          std::optional<TPalletInput> pallet = std::nullopt) {
    TBoardExplanation explanation = ExplainBoard(input);
    TBoxEstimate estimate =
        EstimateBox(input, explanation.Result, DefaultBoardThickness(input.BoardType), pallet);
    // Filled by position, so the values must follow the order of TCalculationRecord's fields. The
    // explanation is moved only now, after EstimateBox has read its result. The last value is the
    // empty name.
    return {input, std::move(explanation), std::move(ownNotices),
            false, TInputsPlace::Window,   std::move(estimate),
            {}};
}

// The ordinary case: Т-21 suits it with a margin of 2.54, so it yields no notes. Tests that need a
// notice copy it and change a field or two.
const TBoxInput kBox{400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer};

// The estimate's figures can be followed by hand. With 4 mm board the outer size is 400 + 2 · 4,
// 300 + 2 · 4 and 250 + 4 · 4. The strength is 5.87 · 2.2 · √(4 · 1400) ≈ 966.4 N, and 966.4 /
// 381.1185 ≈ 2.536 gives 2,54. Dividing the rounded 966 instead would give 2,53, so this also
// holds the margin to the unrounded strength.
TEST(CalculationReport, ItemsAsTheClipboardTakesThem) {
    EXPECT_EQ(ItemsAsText(CalculationItems(Record(kBox), u',').All()),
              u"Метод\tГОСТ 9142-90\n"
              u"Длина, мм\t400\nШирина, мм\t300\nВысота, мм\t250\nПредельная масса нетто, кг\t3\n"
              u"Срок хранения продукции\tне оговорен\nТип гофрокартона\tТрехслойный\n"
              u"Число ящиков в штабеле, шт\t8\n"
              u"Усилие сопротивления сжатию ящика, Н\t381,1185\n"
              u"Масса груза, которую может выдержать ящик при штабелировании, кг\t31,251717\n"
              u"Сопротивление торцевому сжатию гофрокартона вдоль гофра, кН/м\t2,2\n"
              u"Сопротивление продавливанию, МПа\t0,7\n"
              u"Удельное сопротивление разрыву по линии рилевки в поперечном направлении кН/м\t4\n"
              u"Марка гофрокартона\tТ-21\n"
              u"Толщина картона, мм\t4\n"
              u"Наружные размеры ящика, мм\t408 × 308 × 266\n"
              u"Прочность ящика при сжатии, Н (оценка по формуле Мак-Ки)\t966\n"
              u"Запас прочности (оценка по формуле Мак-Ки)\t2,54\n");
}

// A net mass of 55 kg goes beyond the tables and leaves three-layer board without a suitable
// grade, so each source of notes contributes to one list.
TEST(CalculationReport, NotesComeAfterTheResultsAndTheInputsChangedLineLast) {
    TBoxInput heavy = kBox;
    heavy.NetMass = 55;
    TCalculationRecord record = Record(heavy, {StackCountRejected(u"150", kOutOfRange, 8, 0, 100)});
    record.InputsChangedSince = true;
    // The size is asserted first because the lines below index up to 4, which would be out of
    // bounds in a shorter list.
    const TLabelledValues notes = CalculationItems(record, u'.').Notes;
    // the force and the mass beyond the tables, the count, the other type's grade, the change
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].Label, u"Замечание");
    EXPECT_EQ(notes[2].Value, u"Число ящиков «150» не принято: допустимо от 0 до 100, использовано 8.");
    EXPECT_EQ(notes[3].Value, u"Трёхслойного картона с такими свойствами нет; пятислойный: П-34.");
    EXPECT_EQ(notes[4].Label + u": " + notes[4].Value, u"Внимание: " + std::u16string(InputsChangedLine));
    // Only the place differs from the check above, so the same record must change its wording and
    // nothing else.
    record.InputsPlace = TInputsPlace::Page;
    EXPECT_EQ(CalculationItems(record, u'.').Notes[4].Value,
              u"Исходные данные на странице изменены после этого расчёта.");
}

TEST(CalculationReport, ARejectedCountIsCutAtTwentyUnitsWithoutSplittingAPair) {
    EXPECT_EQ(StackCountRejected(u"123456789012345678901234", kOutOfRange, 8, 0, 100),
              u"Число ящиков «12345678901234567890» не принято: допустимо от 0 до 100, использовано 8.");
    // The sign after the 19 digits takes two UTF-16 units, the 20th and 21st. A plain cut at 20
    // would leave half of the pair, so the whole sign is dropped and 19 digits remain.
    EXPECT_EQ(StackCountRejected(u"1234567890123456789\U0001F4E6", kOutOfRange, 0, 0, 100),
              u"Число ящиков «1234567890123456789» не принято: допустимо от 0 до 100, использовано 0.");
}

// A direction override in the text would reverse the rest of the line, and a line break would
// break it: both are shown as escapes.
TEST(CalculationReport, ARejectedCountShowsItsControlCharactersRatherThanObeysThem) {
    // A line break gets its short escape, the override its four-digit code; below, a control
    // character under U+0020 without a short form gets two digits.
    EXPECT_EQ(StackCountRejected(u"\u202E05\n1", kOutOfRange, 8, 0, 100),
              u"Число ящиков «\\u202E05\\n1» не принято: допустимо от 0 до 100, использовано 8.");
    EXPECT_EQ(StackCountRejected(u"\u2066\u0007", kOutOfRange, 8, 0, 100),
              u"Число ящиков «\\u2066\\x07» не принято: допустимо от 0 до 100, использовано 8.");
}

// The apostrophe stays as it is: only the four characters the header names become entities.
TEST(CalculationReport, HtmlEscapesEveryText) {
    EXPECT_EQ(HtmlEscaped(u"<b>\"A&B\"</b>'"), u"&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;'");
    EXPECT_EQ(ItemsAsHtml({{u"a<b", u"1&2"}}), u"<table><tr><td>a&lt;b</td><td>1&amp;2</td></tr></table>");
    // The date is the caller's own text, so it must pass through the escaping like the rest.
    const std::u16string sheet = SheetHtml(Record(kBox), u',', u"<15.12.2026>");
    EXPECT_NE(sheet.find(u"Дата расчёта: &lt;15.12.2026&gt;"), std::u16string::npos);
    EXPECT_NE(sheet.find(u"<tr class='chosen'"), std::u16string::npos);
}

// A hundred boxes of 15 kg ask so much that cells fall short, while five-layer board still has a
// grade to mark as chosen.
TEST(CalculationReport, TheGradeTableMarksWhatFallsShortAndTheChosenGrade) {
    TBoxInput five = kBox;
    five.BoardType = TBoardType::FiveLayer;
    five.StackCount = 100;
    five.NetMass = 15;
    const TGradeTable table = GradeTable(Record(five), u',');
    ASSERT_GE(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0].Cells[0].Text, u"Требуется");
    std::size_t chosen = 0;
    for (const TGradeRow& row : table.Rows) {
        chosen += row.Chosen ? 1 : 0;
        for (const TGradeCell& cell : row.Cells) {
            // The flag drives the colour and the arrow is what the reader sees without colour:
            // they must agree in each cell, the requirement row included. The message narrows the
            // UTF-16 text unit by unit, so Cyrillic in it isn't readable.
            EXPECT_EQ(cell.BelowRequirement, cell.Text.ends_with(u" ↓"))
                << std::string(cell.Text.begin(), cell.Text.end());
        }
    }
    EXPECT_EQ(chosen, 1u);
    // Compares only the 19 characters before the grade, leaving the grade itself open.
    EXPECT_EQ(OtherTypeLine(Record(five)).substr(0, 19), u"Трёхслойный картон:");
}

// Past the edge crush table's last row the chosen grade may hold fewer boxes than asked: its stack
// cell is marked as any shortfall, and the verdict says why the grade stands.
TEST(CalculationReport, AStackBeyondTheTableIsMarkedAndExplained) {
    // Eight boxes of 60 kg press with more than 5000 N, the end of the edge crush table. Т-27 is
    // still chosen from the last row although it holds only 5 of the 8.
    const TBoxInput past{600, 400, 300, 60, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer};
    const TCalculationRecord record = Record(past);
    const TGradeTable table = GradeTable(record, u',');
    const TGradeRow& chosen = table.Rows.back();
    // Stops here if the last row isn't the chosen one, since the cells below are read as the
    // chosen grade's. Cell 0 is the grade and cell 4 its stack.
    ASSERT_TRUE(chosen.Chosen);
    EXPECT_EQ(chosen.Cells[0].Text, u"Т-27");
    EXPECT_EQ(chosen.Cells[4].Text, u"5 (предел таблицы) ↓");
    EXPECT_TRUE(chosen.Cells[4].BelowRequirement);
    EXPECT_TRUE(
        VerdictText(record, u',')
            .ends_with(
                u" ниже требуемого. В таблице торцевого сжатия стандарта нет строк для усилия больше 5000 Н: "
                u"марка "
                u"выбрана по последней строке, а штабель больше 5 ящиков лежит за пределами таблицы."));

    // With the 5 boxes the grade does hold, both the mark and the extra sentence must go. This
    // ties them to the shortfall, not to the heavy box.
    TBoxInput within = past;
    within.StackCount = 5;
    EXPECT_FALSE(GradeTable(Record(within), u',').Rows.back().Cells[4].BelowRequirement);
    EXPECT_TRUE(VerdictText(Record(within), u',').ends_with(u" ниже требуемого."));
}

// When no grade of the chosen type suits, the verdict names what no grade gives, and the status
// line points to the other type's grade; with a grade that suits it says neither.
TEST(CalculationReport, NoSuitableGradeIsExplainedAndTheOtherTypeOffered) {
    const std::u16string force =
        u"Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому "
        u"сжатию взято из последней строки.";
    TBoxInput heavy{400, 300, 250, 12, TStorageTerm::NotSpecified, 40, TBoardType::ThreeLayer};
    const std::u16string noGrade = VerdictText(Record(heavy), u',');
    // The expected start runs on into "Марка —" to show that the grade rule still follows the
    // reason, not that the reason replaces it.
    EXPECT_TRUE(noGrade.starts_with(
        u"Нет подходящей марки: ни одна марка этого типа не обеспечивает торцевое сжатие 8,9 кН/м. Марка —"));
    EXPECT_EQ(StatusLine(Record(heavy)),
              force + u" Трёхслойного картона с такими свойствами нет; пятислойный: П-34.");
    // Copy and the sheet say it too.
    EXPECT_EQ(CalculationItems(Record(heavy), u',').Notes.back().Value,
              u"Трёхслойного картона с такими свойствами нет; пятислойный: П-34.");

    // The same load on five-layer board finds П-34, so the reason and the suggestion both
    // disappear. The force notice stays, as it depends on the load and not on the board type.
    heavy.BoardType = TBoardType::FiveLayer;
    EXPECT_TRUE(VerdictText(Record(heavy), u',').starts_with(u"Марка — самая слабая марка"));
    // McKee's П-34 holds 5.87 · 10 · √(7 · 1400) ≈ 5811 N of the 8493 N: its notice follows.
    const std::u16string weak =
        u"Запас прочности марки П-34 меньше 1: ящик может не выдержать штабель (оценка по "
        u"формуле Мак-Ки, вне ГОСТ 9142-90).";
    // 5811 / 8493 ≈ 0.68, below 1, so the margin's notice comes after the engine's: a grade that
    // suits the standard can still fall short by McKee.
    EXPECT_EQ(StatusLine(Record(heavy)), force + u" " + weak);
    EXPECT_EQ(CalculationItems(Record(heavy), u',').Notes.back().Value, weak);
}

// The name holds quotes and angle brackets on purpose: the items and the summary carry it
// unchanged, and only the sheet, being HTML, writes the brackets as entities.
TEST(CalculationReport, TheBoxsNameLeadsTheInputsOfCopyAndTheSheet) {
    TCalculationRecord record = Record(kBox);
    record.Name = u"Ящик «Заря» <арт. 17>";
    const TLabelledValues inputs = CalculationItems(record, u',').Inputs;
    EXPECT_EQ(inputs.front().Label + u"\t" + inputs.front().Value, u"Изделие\tЯщик «Заря» <арт. 17>");
    EXPECT_EQ(DetailsSummary(record, u',').front(), u"Изделие: Ящик «Заря» <арт. 17>");
    EXPECT_NE(SheetHtml(record, u',', u"01.01.2027").find(u"Ящик «Заря» &lt;арт. 17&gt;"),
              std::u16string::npos);
    EXPECT_EQ(CalculationItems(Record(kBox), u',').Inputs.front().Label, u"Длина, мм"); // no name, no line
}

TEST(EstimateReport, APalletAddsItsLayerAndCounts) {
    // Only the number of stacked pallets is set; the 1200 × 800 deck comes from TPalletInput's
    // defaults.
    TPalletInput pallet;
    pallet.PalletsStacked = 2;
    const TCalculationRecord record = Record(kBox, {}, pallet);
    const TLabelledValues items = CalculationItems(record, u',').Estimate;
    // Thickness, outer size, strength and margin, then four for the pallet, so the pallet's items
    // begin at index 4. The last is 6 boxes in a layer · 6 layers = 36, for one pallet and not for
    // the two stacked.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[4].Label + u": " + items[4].Value, u"Поддон, мм: 1200 × 800");
    EXPECT_EQ(items[5].Value, u"6 (пять блоков «мельницей»)");
    EXPECT_EQ(items[6].Value, u"6");
    EXPECT_EQ(items[7].Value, u"36");
    // The picture: the deck and one rectangle and one line for each box.
    const std::u16string svg = LayerSvg(record.Estimate, 302);
    // 300 pixels inside the border for 1200 mm give a scale of 0.25, so the height is 800 · 0.25 +
    // 2 = 202.
    EXPECT_TRUE(svg.starts_with(u"<svg xmlns='http://www.w3.org/2000/svg' width='302' height='202'"));
    std::size_t rects = 0;
    // Each search starts one past the last find, or it would return the same rectangle for ever.
    for (std::size_t at = svg.find(u"<rect"); at != std::u16string::npos; at = svg.find(u"<rect", at + 1)) {
        ++rects;
    }
    // The deck and the six boxes of the layer.
    EXPECT_EQ(rects, 7u);
    // The sheet names its picture by default rather than drawing it inline; 240 × 160 keeps the
    // deck's 3 : 2 proportions.
    EXPECT_TRUE(SheetHtml(record, u',', u"01.01.2027")
                    .find(u"<img src='pallet-layer.png' width='240' height='160'>") != std::u16string::npos);
    EXPECT_TRUE(LayerSvg(Record(kBox).Estimate, 302).empty());
}

TEST(EstimateReport, TheGradeTableGivesEveryGradesStrengthAndMarksAMarginBelowOne) {
    const TGradeTable table = GradeTable(Record(kBox), u',');
    ASSERT_EQ(table.Header.size(), 6u);
    EXPECT_EQ(table.Header[5], u"Прочность (Н), оценка по формуле Мак-Ки");
    EXPECT_EQ(table.Rows[0].Cells[5].Text, u"381,1185"); // the force it must resist
    // Row 0 is the requirement, so row 1 is the first grade, Т-21. Its cell gives the strength
    // with the margin in brackets.
    EXPECT_EQ(table.Rows[1].Cells[5].Text, u"966 (2,54)");
    EXPECT_FALSE(table.Rows[1].Cells[5].BelowRequirement);
    // Forty boxes of 12 kg: 8493 N, beyond even Т-27's 3075 N.
    const TGradeTable heavy =
        GradeTable(Record({400, 300, 250, 12, TStorageTerm::NotSpecified, 40, TBoardType::ThreeLayer}), u',');
    // Row 7 is Т-27: 3075 / 8493 ≈ 0.36, below 1, so the margin alone marks the cell.
    EXPECT_EQ(heavy.Rows[7].Cells[5].Text, u"3075 (0,36) ↓");
    EXPECT_TRUE(heavy.Rows[7].Cells[5].BelowRequirement);
}

// The plan is filled by hand, without the engine, since the notice only reads it. The stack count
// must therefore agree with the layers and pallets given: 6 · 2 = 12.
TEST(EstimateReport, SaysWhereTheStackCountCameFrom) {
    TPalletPlan plan;
    plan.Outer = {408, 308, 266};
    plan.Layers = 6;
    plan.StackCount = 12;
    EXPECT_EQ(
        PalletStackNotice(plan, 2, true, 100, u','),
        u"Число ящиков в штабеле по поддону: 12 (6 слоёв × 2 поддона); собственная масса верхних поддонов "
        u"в формуле ГОСТ 9142-90 не учтена.");
    // 21 · 5 = 105 passes the maximum of 100, so the count is not taken. These numbers also check
    // the Russian word forms: 21 takes the singular "слой" where 6 took "слоёв", and 5 takes
    // "поддонов" where 2 took "поддона".
    plan.Layers = 21;
    plan.StackCount = 105;
    EXPECT_EQ(PalletStackNotice(plan, 5, false, 100, u','),
              u"Число ящиков по поддону 105 (21 слой × 5 поддонов) больше 100: число ящиков в штабеле не "
              u"изменено.");
    // No layers means the box is higher than the load allows. The notice then names the height, in
    // the user's decimal format, and neither the count nor the maximum.
    plan.Outer.Height = 1700.5;
    plan.Layers = 0;
    plan.StackCount = 0;
    EXPECT_EQ(PalletStackNotice(plan, 1, false, 100, u','),
              u"Ящик наружной высотой 1700,5 мм не помещается в высоту пакета: число ящиков в штабеле не "
              u"изменено.");
}

} // namespace
} // namespace tarnel::report

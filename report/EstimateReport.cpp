#include "EstimateReport.h"

#include "CalculationReport.h"
#include "GradeCatalogue.h"
#include "NumberText.h"
#include "PalletTexts.h"
#include "RussianPlural.h"

#include <cmath>
#include <string>

namespace tarnel::report {

namespace {

std::u16string CountText(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::u16string Together(std::initializer_list<std::u16string_view> parts) {
    std::u16string text;
    for (const std::u16string_view part : parts) {
        text += part;
    }
    return text;
}

// Pixels for SVG, to a tenth.
std::u16string Pixels(double value) {
    return FormatGeneral(std::round(value * 10) / 10, u'.');
}

} // namespace

std::u16string StrengthText(const std::optional<double>& strength, char16_t separator) {
    return strength ? FormatGeneral(std::round(*strength), separator) : u"—";
}

std::u16string MarginText(const std::optional<double>& margin, char16_t separator) {
    return margin ? FormatGeneral(std::round(*margin * 100) / 100, separator) : u"—";
}

std::u16string OuterSizeText(const TOuterSize& outer, char16_t separator) {
    return Together({FormatGeneral(outer.Length, separator), u" × ", FormatGeneral(outer.Width, separator),
                     u" × ", FormatGeneral(outer.Height, separator)});
}

std::u16string_view PatternText(TLayerPattern pattern) {
    switch (pattern) {
    case TLayerPattern::None:
        break;
    case TLayerPattern::Uniform:
        return u"все одинаково, рядами";
    case TLayerPattern::Guillotine:
        return u"блоками вдоль и поперёк";
    case TLayerPattern::FiveBlock:
        return u"пять блоков «мельницей»";
    }
    return u"не помещается без свеса";
}

std::vector<TLabelledValue> EstimateItems(const TCalculationRecord& record, char16_t separator) {
    const TBoxEstimate& e = record.Estimate;
    if (e.Grades.empty()) {
        return {}; // not estimated
    }
    std::vector<TLabelledValue> items{
        {std::u16string(texts::PalletEntries[0].Label), FormatGeneral(e.BoardThickness, separator)},
        {std::u16string(texts::OuterSizeLabel), OuterSizeText(e.Outer, separator)}};
    if (const TGradeStrength* chosen = e.Of(record.Explanation.Result.Grade)) {
        items.push_back({std::u16string(texts::StrengthLabel), StrengthText(chosen->Strength, separator)});
        items.push_back({std::u16string(texts::MarginLabel), MarginText(chosen->Margin, separator)});
    }
    if (e.Pallet && e.PalletGiven) {
        const TPalletPlan& plan = *e.Pallet;
        const TPalletSize deck = e.PalletGiven->Pallet;
        items.push_back(
            {std::u16string(texts::PalletLabel), Together({FormatGeneral(deck.Length, separator), u" × ",
                                                           FormatGeneral(deck.Width, separator)})});
        items.push_back(
            {std::u16string(texts::PerLayerLabel),
             Together({CountText(plan.Layer.Count), u" (", PatternText(plan.Layer.Pattern), u")"})});
        items.push_back({std::u16string(texts::LayersLabel), CountText(plan.Layers)});
        items.push_back({std::u16string(texts::PerPalletLabel), CountText(plan.BoxesPerPallet)});
    }
    return items;
}

std::u16string EstimateLine(const TBoxEstimate& estimate, char16_t separator) {
    if (estimate.Grades.empty()) {
        return {};
    }
    std::u16string line;
    if (const TGradeStrength* chosen = estimate.Of(estimate.ChosenGrade)) {
        line = Together({u"Оценка по формуле Мак-Ки: прочность ", StrengthText(chosen->Strength, separator),
                         u" Н, запас ", MarginText(chosen->Margin, separator), u"; наружные"});
    } else {
        line = u"Наружные";
    }
    return Together({line, u" размеры ", OuterSizeText(estimate.Outer, separator), u" мм"});
}

std::u16string EstimateSentence(const TBoxEstimate& estimate, char16_t separator) {
    std::u16string sentence =
        Together({u"толщина картона ", FormatGeneral(estimate.BoardThickness, separator), u" мм. ",
                  EstimateLine(estimate, separator), u"."});
    if (estimate.Pallet && estimate.PalletGiven) {
        const TPalletSize deck = estimate.PalletGiven->Pallet;
        sentence +=
            Together({u" Поддон ", FormatGeneral(deck.Length, separator), u" × ",
                      FormatGeneral(deck.Width, separator), u" мм. ", PalletCountsLine(estimate), u"."});
    }
    return sentence;
}

std::u16string PalletCountsLine(const TBoxEstimate& estimate) {
    if (!estimate.Pallet) {
        return {};
    }
    const TPalletPlan& plan = *estimate.Pallet;
    return Together({u"Ящиков в слое: ", CountText(plan.Layer.Count), u" (", PatternText(plan.Layer.Pattern),
                     u"); слоёв: ", CountText(plan.Layers), u"; на поддоне: ",
                     CountText(plan.BoxesPerPallet)});
}

std::u16string MarginNotice(const TBoxEstimate& estimate) {
    const TGradeStrength* chosen = estimate.Of(estimate.ChosenGrade);
    if (chosen == nullptr || !chosen->Margin || !(*chosen->Margin < 1)) {
        return {};
    }
    return Together({u"Запас прочности марки ", GradeName(chosen->Grade),
                     u" меньше 1: ящик может не выдержать штабель (", texts::McKeeMark,
                     u", вне ГОСТ 9142-90)."});
}

std::u16string PalletStackNotice(const TPalletPlan& plan, std::int32_t palletsStacked, bool taken,
                                 int maximum, char16_t separator) {
    if (plan.Layers == 0) {
        return Together({u"Ящик наружной высотой ", FormatGeneral(plan.Outer.Height, separator),
                         u" мм не помещается в высоту пакета: число ящиков в штабеле не изменено."});
    }
    const std::u16string made =
        Together({CountText(plan.Layers), u" ", texts::PluralForm(plan.Layers, u"слой", u"слоя", u"слоёв"),
                  u" × ", CountText(palletsStacked), u" ",
                  texts::PluralForm(palletsStacked, u"поддон", u"поддона", u"поддонов")});
    if (!taken) {
        return Together({u"Число ящиков по поддону ", CountText(plan.StackCount), u" (", made, u") больше ",
                         CountText(maximum), u": число ящиков в штабеле не изменено."});
    }
    return Together({u"Число ящиков в штабеле по поддону: ", CountText(plan.StackCount), u" (", made,
                     u"); собственная масса верхних поддонов в формуле ГОСТ 9142-90 не учтена."});
}

std::u16string LayerSvg(const TBoxEstimate& estimate, int width) {
    if (!estimate.Pallet || !estimate.PalletGiven) {
        return {};
    }
    const TPalletSize deck = estimate.PalletGiven->Pallet;
    const double scale = (width - 2) / deck.Length;
    const double height = deck.Width * scale + 2;
    std::u16string svg =
        Together({u"<svg xmlns='http://www.w3.org/2000/svg' width='", CountText(width), u"' height='",
                  Pixels(height), u"' viewBox='0 0 ", CountText(width), u" ", Pixels(height),
                  u"' role='img'><rect x='1' y='1' width='", Pixels(deck.Length * scale), u"' height='",
                  Pixels(deck.Width * scale), u"' fill='#e8d9b8' stroke='#7a5c2e' stroke-width='1'/>"});
    for (const TPlacedBox& box : estimate.Pallet->Layer.Boxes) {
        const double x = 1 + box.X * scale;
        const double y = 1 + box.Y * scale;
        const double w = box.AlongLength * scale;
        const double h = box.AlongWidth * scale;
        svg += Together({u"<rect x='", Pixels(x), u"' y='", Pixels(y), u"' width='", Pixels(w), u"' height='",
                         Pixels(h), box.Turned ? u"' fill='#c9a66b'" : u"' fill='#d9bc85'",
                         u" stroke='#5a4320' stroke-width='1'/>"});
        // The line along the box's length: which way round it lies.
        const bool alongX = !box.Turned;
        svg += Together({u"<line x1='", Pixels(alongX ? x + w * 0.2 : x + w / 2), u"' y1='",
                         Pixels(alongX ? y + h / 2 : y + h * 0.2), u"' x2='",
                         Pixels(alongX ? x + w * 0.8 : x + w / 2), u"' y2='",
                         Pixels(alongX ? y + h / 2 : y + h * 0.8), u"' stroke='#5a4320' stroke-width='1'/>"});
    }
    return svg + u"</svg>";
}

} // namespace tarnel::report

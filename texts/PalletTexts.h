#pragma once

#include "Concat.h"
#include "FormTexts.h"
#include "PalletLoad.h"
#include "Quantities.h"
#include "RussianPlural.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The pallet group's words, and those of the figures it and McKee's estimate add to a calculation,
// for every view.
namespace tarnel::texts {

inline constexpr std::u16string_view ByPallet = u"По поддону…";
inline constexpr std::u16string_view PalletGroup = u"Поддон и штабель";
inline constexpr std::u16string_view StackFromPallet = u"Число ящиков по поддону";
inline constexpr std::u16string_view PalletChoice = u"Поддон, мм";
inline constexpr std::u16string_view OtherPallet = u"Другой";
// The pallet group's own texts by the names the page gives them.
inline constexpr std::array<TNamedText, 4> NamedPalletTexts{{
    {"byPallet", ByPallet},
    {"palletGroup", PalletGroup},
    {"stackFromPallet", StackFromPallet},
    {"palletChoice", PalletChoice},
}};
inline constexpr std::u16string_view McKeeMark = u"оценка по формуле Мак-Ки";

// The group's entries: label, short label, example value.
struct TPalletEntryTexts {
    std::u16string_view Label;
    std::u16string_view Short;
    std::u16string_view Example;
};
inline constexpr std::array<TPalletEntryTexts, 6> PalletEntries{{
    {u"Толщина картона, мм", u"Толщина картона", u"4"},
    {u"Длина поддона, мм", u"Длина поддона", u"1200"},
    {u"Ширина поддона, мм", u"Ширина поддона", u"800"},
    {u"Высота поддона, мм", u"Высота поддона", u"144"},
    {u"Высота пакета с поддоном, мм", u"Высота пакета", u"1800"},
    {u"Поддонов в штабеле, шт", u"Поддонов в штабеле", u"1"},
}};

// The figures, as the results' list names them.
inline constexpr std::u16string_view OuterSizeLabel = u"Наружные размеры ящика, мм";
inline constexpr std::u16string_view StrengthLabel =
    u"Прочность ящика при сжатии, Н (оценка по формуле Мак-Ки)";
inline constexpr std::u16string_view MarginLabel = u"Запас прочности (оценка по формуле Мак-Ки)";
inline constexpr std::u16string_view PalletLabel = u"Поддон, мм";
inline constexpr std::u16string_view PerLayerLabel = u"Ящиков в слое, шт";
inline constexpr std::u16string_view LayersLabel = u"Слоёв на поддоне";
inline constexpr std::u16string_view PerPalletLabel = u"Ящиков на поддоне, шт";
inline constexpr std::u16string_view StrengthColumn = u"Прочность (Н), оценка по формуле Мак-Ки";

// How the layer is laid out, in words.
inline std::u16string_view LayerPatternWords(TLayerPattern pattern) {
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

// The sentences, from their figures written out ("966", "2,54", "408 × 308 × 266").

// The line under the results, with the chosen grade's figures or, where it has none, the outer size
// alone.
inline std::u16string EstimateLineWords(std::u16string_view strength, std::u16string_view margin,
                                        std::u16string_view outer) {
    return Concat({u"Оценка по формуле Мак-Ки: прочность ", strength, u" Н, запас ", margin,
                   u"; наружные размеры ", outer, u" мм"});
}
inline std::u16string OuterSizeLineWords(std::u16string_view outer) {
    return Concat({u"Наружные размеры ", outer, u" мм"});
}

// The sheet's sentence: the board's thickness, then the estimate's line; with a pallet, a second one.
inline std::u16string ThicknessSentence(std::u16string_view thickness, std::u16string_view estimateLine) {
    return Concat({u"толщина картона ", thickness, u" мм. ", estimateLine, u"."});
}
inline std::u16string PalletSentence(std::u16string_view deck, std::u16string_view counts) {
    return Concat({u"Поддон ", deck, u" мм. ", counts, u"."});
}

// "Ящиков в слое: 6 (все одинаково, рядами); слоёв: 6; на поддоне: 36".
inline std::u16string PalletCountsWords(long long perLayer, TLayerPattern pattern, long long layers,
                                        long long perPallet) {
    return Concat({u"Ящиков в слое: ", Integer(perLayer), u" (", LayerPatternWords(pattern), u"); слоёв: ",
                   Integer(layers), u"; на поддоне: ", Integer(perPallet)});
}

// The notice of a chosen grade whose margin is below 1.
inline std::u16string MarginBelowOneNotice(std::u16string_view grade) {
    return Concat({u"Запас прочности марки ", grade, u" меньше 1: ящик может не выдержать штабель (",
                   McKeeMark, u", вне ГОСТ 9142-90)."});
}

// What a stack count from the pallet says: the box too high for the load, the count over the
// maximum, or the count taken; `made` is what made it ("6 слоёв × 2 поддона").
inline std::u16string TooHighForLoadNotice(std::u16string_view outerHeight) {
    return Concat({u"Ящик наружной высотой ", outerHeight,
                   u" мм не помещается в высоту пакета: число ящиков в штабеле не изменено."});
}
inline std::u16string LayersByPallets(long long layers, long long pallets) {
    return Concat({Integer(layers), u" ", PluralForm(layers, u"слой", u"слоя", u"слоёв"), u" × ",
                   Integer(pallets), u" ", PluralForm(pallets, u"поддон", u"поддона", u"поддонов")});
}
inline std::u16string StackCountOverNotice(long long count, std::u16string_view made, long long maximum) {
    return Concat({u"Число ящиков по поддону ", Integer(count), u" (", made, u") больше ", Integer(maximum),
                   u": число ящиков в штабеле не изменено."});
}
inline std::u16string StackCountTakenNotice(long long count, std::u16string_view made) {
    return Concat({u"Число ящиков в штабеле по поддону: ", Integer(count), u" (", made,
                   u"); собственная масса верхних поддонов в формуле ГОСТ 9142-90 не учтена."});
}
// The columns of CSV lists a pallet adds, in the order a row reads them; each is also read by the
// label the window gives its entry ("Высота поддона, мм").
inline constexpr std::array<TColumnTexts, 5> PalletInputColumnTexts{{
    {PalletEntries[0].Label, "board_thickness", "толщина картона"},
    {PalletChoice, "pallet", "поддон"},
    {PalletEntries[3].Label, "pallet_height", "высота поддона"},
    {PalletEntries[4].Label, "load_height", "высота пакета"},
    {PalletEntries[5].Label, "pallets_stacked", "поддонов в штабеле"},
}};
// The columns a list that has any of those gets after the notice.
inline constexpr std::array<TColumnTexts, 8> PalletResultColumnTexts{{
    {u"", "outer_length", "наружная длина"},
    {u"", "outer_width", "наружная ширина"},
    {u"", "outer_height", "наружная высота"},
    {u"", "boxes_per_layer", "ящиков в слое"},
    {u"", "layers", "слоёв"},
    {u"", "boxes_per_pallet", "ящиков на поддоне"},
    {u"", "bct_estimate", "прочность по Мак-Ки"},
    {u"", "bct_margin", "запас прочности"},
}};

} // namespace tarnel::texts

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The pallet group's words, and those of the figures it and McKee's estimate add to a calculation,
// for every view.
namespace tarnel::texts {

inline constexpr std::u16string_view ByPallet = u"По поддону…";
inline constexpr std::u16string_view PalletGroup = u"Поддон и штабель";
inline constexpr std::u16string_view StackFromPallet = u"Число ящиков по поддону";
inline constexpr std::u16string_view PalletChoice = u"Поддон, мм";
inline constexpr std::u16string_view OtherPallet = u"Другой";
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

} // namespace tarnel::texts

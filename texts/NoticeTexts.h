#pragma once

#include "BoardTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What each notice of a calculation says, at the index of its TNotice value.
inline constexpr std::array<std::u16string_view, NoticeCount> NoticeTexts{
    u"Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому сжатию взято из "
    u"последней строки.",
    u"Масса нетто больше 40 кг — за пределами таблицы; требования к продавливанию и разрыву взяты из "
    u"последней строки.",
    u"Размеры ящика должны быть больше нуля.",
    u"Масса нетто отрицательна.",
    u"Число ящиков в штабеле меньше 1: усилие не имеет смысла.",
};

// What a stack count typed and not taken needs, before its range ("допустимо от 0 до 100"): a
// whole number within the range, or a whole number at all ("12,5").
inline constexpr std::u16string_view StackCountOutOfRange = u"допустимо";
inline constexpr std::u16string_view StackCountNotWhole = u"введите целое число";

// The texts of the notices that are set, in order.
inline std::vector<std::u16string_view> NoticeTextsOf(TNotices notices) {
    std::vector<std::u16string_view> texts;
    for (std::size_t k = 0; k < NoticeCount; ++k) {
        if (notices.Has(static_cast<TNotice>(k))) {
            texts.push_back(NoticeTexts[k]);
        }
    }
    return texts;
}

// Adds one sentence to a line of notices, as the status bar, the journal and tarnel-batch's notice
// column write them: one space between sentences. In UTF-16 or, for tarnel-batch, UTF-8.
template <typename Char> void AppendNotice(std::basic_string<Char>& line, std::basic_string_view<Char> text) {
    if (text.empty()) {
        return;
    }
    if (!line.empty()) {
        line += Char(' ');
    }
    line += text;
}

} // namespace tarnel

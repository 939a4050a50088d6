#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What each notice of a calculation says, at the bit position of its TNotice value.
inline constexpr std::array<std::u16string_view, 5> NoticeTexts{
    u"Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому сжатию взято из "
    u"последней строки.",
    u"Масса нетто больше 40 кг — за пределами таблицы; требования к продавливанию и разрыву взяты из "
    u"последней строки.",
    u"Размеры ящика должны быть больше нуля.",
    u"Масса нетто отрицательна.",
    u"Число ящиков в штабеле меньше 1: усилие не имеет смысла.",
};

// The texts of the notices whose bits are set, in order.
inline std::vector<std::u16string_view> NoticeTextsOf(std::uint32_t bits) {
    std::vector<std::u16string_view> texts;
    for (std::size_t k = 0; k < NoticeTexts.size(); ++k) {
        if ((bits >> k & 1u) != 0) {
            texts.push_back(NoticeTexts[k]);
        }
    }
    return texts;
}

// The same texts joined by a space; empty for none.
inline std::u16string JoinedNoticeTexts(std::uint32_t bits) {
    std::u16string text;
    for (const std::u16string_view notice : NoticeTextsOf(bits)) {
        text += text.empty() ? u"" : u" ";
        text += notice;
    }
    return text;
}

} // namespace tarnel

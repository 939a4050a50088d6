#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// The texts of the notices whose bits are set, in order, joined by a space; empty for none.
inline std::u16string JoinedNoticeTexts(std::uint32_t bits) {
    std::u16string text;
    for (std::size_t k = 0; k < NoticeTexts.size(); ++k) {
        if ((bits >> k & 1u) != 0) {
            text += text.empty() ? u"" : u" ";
            text += NoticeTexts[k];
        }
    }
    return text;
}

} // namespace tarnel

#pragma once

#include <array>
#include <string_view>

// The texts of the two choices, as the window lists them and tarnel-batch reads and describes
// them, each at the index of its TStorageTerm or TBoardType value.
namespace tarnel {

inline constexpr std::array<std::u16string_view, 3> StorageTermTexts{u"до 30 дней", u"31-100 дней",
                                                                     u"не оговорен"};

inline constexpr std::array<std::u16string_view, 2> BoardTypeTexts{u"Трехслойный", u"Пятислойный"};

} // namespace tarnel

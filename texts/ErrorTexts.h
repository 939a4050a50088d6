#pragma once

#include "Concat.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The Russian lines put above a calculator's message, so that whoever reads it knows what to
// change: the entry and what to type into it, or the inputs that cause a fault.
namespace tarnel::texts {

// What to type into the four entries, in the order the form reads them.
struct TEntryNumberWords {
    std::u16string_view Units; // in the genitive plural, as "число миллиметров" needs
    std::u16string_view Whole; // an example of a typical value
};
inline constexpr std::array<TEntryNumberWords, 4> EntryNumberWords{{
    {u"миллиметров", u"600"},
    {u"миллиметров", u"400"},
    {u"миллиметров", u"300"},
    {u"килограммов", u"12"},
}};

// "Длина: введите число миллиметров, например 600 или 600,5."; `tooLarge` for a number beyond the
// double range.
inline std::u16string EntryNumberLine(std::u16string_view entry, bool tooLarge,
                                      const TEntryNumberWords& words, char16_t decimalSeparator) {
    return Concat({entry, tooLarge ? u": число слишком велико; введите число " : u": введите число ",
                   words.Units, u", например ", words.Whole, u" или ", words.Whole,
                   std::u16string(1, decimalSeparator), u"5."});
}

// A number of the clipboard's text beyond the double range, named by its entry.
inline std::u16string PasteTooLargeLine(std::u16string_view entry) {
    return Concat({entry, u" в тексте буфера обмена: число слишком велико; ящик не вставлен."});
}

// The faults, by the inputs that cause them.
inline constexpr std::u16string_view ShapeFactorUndefined = u": коэффициент формы не определён.";
inline constexpr std::u16string_view LengthAndWidthZero = u"Длина и ширина равны нулю";
inline constexpr std::u16string_view WidthZero = u"Ширина равна нулю";
inline constexpr std::u16string_view LengthPlusWidthZero = u"Сумма длины и ширины равна нулю";
inline constexpr std::u16string_view HeightZero = u"Высота равна нулю";
inline constexpr std::u16string_view ForceOverflows =
    u"Усилие сжатия выходит за пределы чисел: проверьте массу нетто и число ящиков.";
inline constexpr std::u16string_view StackLoadOverflows =
    u"Масса груза выходит за пределы чисел: проверьте массу нетто и число ящиков.";
inline constexpr std::u16string_view ShapeFactorOverflows =
    u"Коэффициент формы выходит за пределы чисел: проверьте соотношение длины, ширины и высоты.";

// The pallet group's entries: a count of pallets, or millimetres, zero taken or not.
inline std::u16string PalletCountLine(std::u16string_view entry, std::u16string_view example) {
    return Concat({entry, u": введите целое число от 1, например ", example, u"."});
}
inline std::u16string PalletMillimetresLine(std::u16string_view entry, bool zeroTaken,
                                            std::u16string_view example, char16_t decimalSeparator) {
    return Concat({entry,
                   zeroTaken ? u": введите число миллиметров не меньше нуля, например "
                             : u": введите число миллиметров больше нуля, например ",
                   example, u" или ", example, std::u16string(1, decimalSeparator), u"5."});
}

} // namespace tarnel::texts

#include "ErrorLines.h"

#include "CalculatorSession.h"
#include "Quantities.h"

#include <array>
#include <string_view>

namespace tarnel::session {

namespace {

// The entries in the order of TEntry, which is that of the quantities they name.
static_assert(static_cast<std::size_t>(TEntry::NetMass) ==
              static_cast<std::size_t>(texts::TQuantity::NetMass));
struct TEntryWords {
    std::u16string_view Units; // in the genitive plural, as "число миллиметров" needs
    std::u16string_view Whole; // an example of a typical value
};

constexpr std::array<TEntryWords, EntryCount> kEntries{{
    {u"миллиметров", u"600"},
    {u"миллиметров", u"400"},
    {u"миллиметров", u"300"},
    {u"килограммов", u"12"},
}};

static_assert(static_cast<std::size_t>(TBoxField::NetMass) ==
              static_cast<std::size_t>(texts::TQuantity::NetMass));

constexpr std::u16string_view kShapeFactorUndefined = u": коэффициент формы не определён.";

} // namespace

std::u16string EntryErrorLine(TEntry entry, TNumberStatus status, char16_t decimalSeparator) {
    const TEntryWords& words = kEntries[static_cast<std::size_t>(entry)];
    std::u16string line(texts::Quantity(static_cast<texts::TQuantity>(entry)).Short);
    line +=
        status == TNumberStatus::Overflow ? u": число слишком велико; введите число " : u": введите число ";
    line.append(words.Units).append(u", например ").append(words.Whole).append(u" или ").append(words.Whole);
    line.append(1, decimalSeparator).append(u"5.");
    return line;
}

std::u16string PasteOverflowLine(TBoxField field) {
    return std::u16string(texts::Quantity(static_cast<texts::TQuantity>(field)).Short)
        .append(u" в тексте буфера обмена: число слишком велико; ящик не вставлен.");
}

std::u16string FaultLine(const TBoxInput& input, const TBoardResult& result) {
    switch (result.Fault) {
    case TFault::None:
        return {};
    case TFault::InvalidOperation:
        return std::u16string(u"Длина и ширина равны нулю").append(kShapeFactorUndefined);
    case TFault::DivisionByZero:
        if (input.Width == 0) {
            return std::u16string(u"Ширина равна нулю").append(kShapeFactorUndefined);
        }
        if (input.Length == -input.Width) {
            return std::u16string(u"Сумма длины и ширины равна нулю").append(kShapeFactorUndefined);
        }
        return std::u16string(u"Высота равна нулю").append(kShapeFactorUndefined);
    case TFault::Overflow:
        break;
    }
    if (result.Produced < step::StackLoad) {
        return result.Produced < step::CompressionForce
                   ? u"Усилие сжатия выходит за пределы чисел: проверьте массу нетто и число ящиков."
                   : u"Масса груза выходит за пределы чисел: проверьте массу нетто и число ящиков.";
    }
    return u"Коэффициент формы выходит за пределы чисел: проверьте соотношение длины, ширины и высоты.";
}

} // namespace tarnel::session

#pragma once

#include "Concat.h"

#include <string>
#include <string_view>

// The words of a calculation's description (Copy, the details, the sheet): labels, the grade
// table's, the reasoning's and the verdict's sentences, with their figures already written out.
namespace tarnel::texts {

// The largest stack a grade holds, where it is not a plain count.
inline constexpr std::u16string_view StackLimitAtTableEdge = u" (предел таблицы)";
inline constexpr std::u16string_view StackLimitNone = u"без ограничения";
inline constexpr std::u16string_view StackLimitUnknown = u"не определяется";

inline constexpr std::u16string_view MethodLabel = u"Метод";
inline constexpr std::u16string_view MethodValue = u"ГОСТ 9142-90";
inline constexpr std::u16string_view NoteLabel = u"Замечание";
inline constexpr std::u16string_view AttentionLabel = u"Внимание";

// A stack count typed and not taken: what was typed (quoted), what it needs and the count used.
inline std::u16string StackCountRejectedWords(std::u16string_view quoted, std::u16string_view needs,
                                              long long minimum, long long maximum, long long used) {
    return Concat({u"Число ящиков «", quoted, u"» не принято: ", needs, u" от ", Integer(minimum), u" до ",
                   Integer(maximum), u", использовано ", Integer(used), u"."});
}

// The grade table's stack column and its first row.
inline constexpr std::u16string_view LargestStackColumn = u"Наибольшее число ящиков в штабеле";
inline constexpr std::u16string_view RequiredRow = u"Требуется";

// Where in the requirement tables the figures were read.
inline std::u16string ShapeFactorReasoning(std::u16string_view shapeFactor, std::u16string_view row,
                                           std::u16string_view column) {
    return Concat({u"Коэффициент формы F = ", shapeFactor, u"; торцевое сжатие: строка ", row,
                   u" (по усилию), столбец ", column, u" (по F)"});
}
inline std::u16string SmallestDimensionReasoning(std::u16string_view dimension, std::u16string_view row,
                                                 std::u16string_view column) {
    return Concat({u"Наименьший размер D = ", dimension, u" мм; продавливание и разрыв: строка ", row,
                   u" (по массе), столбец ", column, u" (по D)"});
}

// The other type's grade: as a line, and as the suggestion when this type has none.
inline std::u16string OtherTypeWords(bool threeLayer, std::u16string_view grade) {
    return Concat({threeLayer ? u"Пятислойный" : u"Трёхслойный", u" картон: ", grade});
}
inline std::u16string OtherTypeSuggestionWords(bool threeLayer, std::u16string_view grade) {
    return Concat({threeLayer ? u"Трёхслойного" : u"Пятислойного", u" картона с такими свойствами нет; ",
                   threeLayer ? u"пятислойный" : u"трёхслойный", u": ", grade, u"."});
}

// No grade qualifies: every requirement is met by some grade but none meets all three, or the
// requirements (named) that no grade of the type meets.
inline constexpr std::u16string_view NoGradeMeetsAllThree =
    u"Нет подходящей марки: каждое требование выполняет какая-то марка, но ни одна — все три "
    u"сразу.";
inline constexpr std::u16string_view UnmetBurst = u"продавливание ";
inline constexpr std::u16string_view UnmetCreaseTear = u"разрыв по линии рилевки ";
inline constexpr std::u16string_view UnmetEdgeCrush = u"торцевое сжатие ";
inline std::u16string NoGradeMeets(std::u16string_view unmet) {
    return Concat({u"Нет подходящей марки: ни одна марка этого типа не обеспечивает ", unmet, u"."});
}

// The chosen grade's stack limit is the edge crush table's end, below the count asked for.
inline std::u16string PastTheTableWords(std::u16string_view lastForce, long long count,
                                        std::u16string_view boxes) {
    return Concat({u" В таблице торцевого сжатия стандарта нет строк для усилия больше ", lastForce,
                   u" Н: марка выбрана по последней строке, а штабель больше ", Integer(count), u" ", boxes,
                   u" лежит за пределами таблицы."});
}
// After больше: "больше 21 ящика", "больше 5 ящиков".
inline constexpr std::u16string_view BoxesOne = u"ящика";
inline constexpr std::u16string_view BoxesFew = u"ящиков";
inline constexpr std::u16string_view BoxesMany = u"ящиков";

// The selection rule, then what the mark of a cell below its requirement means.
inline std::u16string RuleWithSign(std::u16string_view rule, std::u16string_view sign) {
    return Concat({rule, u" Знак ", sign, u" — ниже требуемого."});
}

// The sheet's headings and its last line.
inline constexpr std::u16string_view SheetDate = u"Дата расчёта: ";
inline constexpr std::u16string_view SheetInputs = u"Исходные данные";
inline constexpr std::u16string_view SheetResults = u"Результаты";
inline constexpr std::u16string_view SheetBeyondStandard = u"Вне ГОСТ 9142-90:";
inline constexpr std::u16string_view SheetMadeBy = u" — расчёт гофрокартона по ГОСТ 9142-90";

} // namespace tarnel::texts

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The calculation's inputs and results as every view names them: the form's label, a short label
// for tables and lines, the unit, and the column names of CSV lists (English, and the Russian ones
// tarnel-batch reads and writes).
namespace tarnel::texts {

enum class TQuantity : std::size_t {
    // the inputs, in the order the form reads them
    Length,
    Width,
    Height,
    NetMass,
    StorageTerm,
    StackCount,
    BoardType,
    // the results, in the order they are produced
    CompressionForce,
    StackLoad,
    EdgeCrush,
    Burst,
    CreaseTear,
    Grade,
};

struct TQuantityTexts {
    std::u16string_view Label; // as the form shows it, unit and all
    std::u16string_view Short; // without the unit
    std::u16string_view Unit;  // empty for the choices and the grade
    std::string_view CsvName;
    std::array<std::string_view, 2> RussianCsvNames; // the first is the one written; empty: none
};

inline constexpr std::array<TQuantityTexts, 13> Quantities{{
    {u"Длина", u"Длина", u"мм", "length", {"длина"}},
    {u"Ширина", u"Ширина", u"мм", "width", {"ширина"}},
    {u"Высота", u"Высота", u"мм", "height", {"высота"}},
    {u"Предельная масса нетто, кг.", u"Масса нетто", u"кг", "net_mass", {"масса", "масса нетто"}},
    {u"Срок хранения продукции", u"Срок хранения", u"", "storage_term", {"срок", "срок хранения"}},
    {u"Число ящиков в штабеле, шт", u"Ящиков в штабеле", u"шт", "stack_count", {"число ящиков", "штабель"}},
    {u"Тип гофрокартона", u"Тип картона", u"", "board_type", {"тип картона", "тип"}},
    {u"Усилие сопротивления сжатию ящика, Н", u"Усилие сжатия", u"Н", "compression_force", {"усилие сжатия"}},
    {u"Масса груза, которую может выдержать ящик при штабелировании, кг",
     u"Масса груза",
     u"кг",
     "stack_load",
     {"масса груза"}},
    {u"Сопротивление торцевому сжатию гофрокартона вдоль гофра, кН/м",
     u"Торцевое сжатие",
     u"кН/м",
     "edge_crush",
     {"торцевое сжатие"}},
    {u"Сопротивление продавливанию, МПа", u"Продавливание", u"МПа", "burst", {"продавливание"}},
    {u"Удельное сопротивление разрыву по линии рилевки в поперечном направлении кН/м",
     u"Разрыв по линии рилевки",
     u"кН/м",
     "crease_tear",
     {"разрыв"}},
    {u"Марка гофрокартона", u"Марка", u"", "grade", {"марка"}},
}};

// The columns a list's row and a journal entry have after the results: the error that stopped the
// calculation and its notices.
struct TColumnTexts {
    std::u16string_view Label; // as the journal heads it; empty where it has no such column
    std::string_view CsvName;  // in English
    std::string_view RussianCsvName;
};
inline constexpr TColumnTexts ErrorColumnTexts{u"", "error", "ошибка"};
inline constexpr TColumnTexts NoticeColumnTexts{u"Замечания", "notice", "замечание"};

inline constexpr std::size_t InputQuantityCount = 7;
inline constexpr std::size_t ResultQuantityCount = 6;

inline constexpr const TQuantityTexts& Quantity(TQuantity quantity) {
    return Quantities[static_cast<std::size_t>(quantity)];
}

// The result quantity produced at `index` (0 the force ... 5 the grade).
inline constexpr TQuantity ResultQuantity(std::size_t index) {
    return static_cast<TQuantity>(InputQuantityCount + index);
}

// "Масса нетто, кг": the short label and its unit, for column headers.
inline std::u16string ShortWithUnit(TQuantity quantity) {
    const TQuantityTexts& q = Quantity(quantity);
    std::u16string text(q.Short);
    if (!q.Unit.empty()) {
        text.append(u", ").append(q.Unit);
    }
    return text;
}

} // namespace tarnel::texts

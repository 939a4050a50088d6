#pragma once

#include "Concat.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The form's texts other than the quantities' labels (texts/Quantities.h), shared by the window and
// the web page, and repeated by the other views of a calculation (copy, details, the sheet).
namespace tarnel::texts {
inline constexpr std::u16string_view Title = u"Определение характеристик гофрокартона по ГОСТ 9142-90";
inline constexpr std::u16string_view Dimensions = u"Внутренние размеры гофроящика, мм";
inline constexpr std::u16string_view Calculate = u"Расчет";
inline constexpr std::u16string_view Close = u"Закрыть";
inline constexpr std::u16string_view PasteBox = u"Вставить ящик из буфера";
inline constexpr std::u16string_view PasteHint =
    u"Для вставки размеров ящика в буфере должен быть текст формата: длина х ширина х высота";
inline constexpr std::u16string_view InputsChanged = u"Исходные данные изменены — нажмите Расчет (F9).";
// The name the user gives a calculation (a product, a customer, an article): its entry's label and
// its column.
inline constexpr std::u16string_view NameCaption = u"Изделие";
inline constexpr std::u16string_view HeaderPicture = u"ГОСТ 9142-90. Ящики из гофрированного картона";
// The commands the window and the page both offer, and the title of what the second one shows.
inline constexpr std::u16string_view CopyResults = u"Копировать результаты";
inline constexpr std::u16string_view GradeReasoning = u"Обоснование марки";
// A grade table's cell whose value falls short of the requirement.
inline constexpr std::u16string_view BelowRequirement = u"Ниже требуемого";
// What a screen reader hears of the grade table: its name, and the words that follow a cell below
// its requirement and the chosen grade's name.
inline constexpr std::u16string_view GradeTableName = u"Марки гофрокартона и требования";
inline constexpr std::u16string_view BelowRequirementSpoken = u"ниже требуемого";
inline constexpr std::u16string_view ChosenGradeSpoken = u"выбранная марка";

// The form's texts by the names the page gives them (its labels are filled from these before its
// module has compiled).
struct TNamedText {
    std::string_view Name;
    std::u16string_view Text;
};
inline constexpr std::array<TNamedText, 13> NamedFormTexts{{
    {"title", Title},
    {"header", HeaderPicture},
    {"dimensions", Dimensions},
    {"calculate", Calculate},
    {"inputsChanged", InputsChanged},
    {"pasteHint", PasteHint},
    {"copyResults", CopyResults},
    {"gradeReasoning", GradeReasoning},
    {"belowRequirement", BelowRequirement},
    {"name", NameCaption},
    {"gradeTable", GradeTableName},
    {"belowSpoken", BelowRequirementSpoken},
    {"chosenSpoken", ChosenGradeSpoken},
}};

// What a paste took, from its figures written out: "Вставлено: 600 × 400 × 300 мм, масса 12 кг."
inline std::u16string PastedWords(std::u16string_view length, std::u16string_view width,
                                  std::u16string_view height, const std::optional<std::u16string>& netMass) {
    std::u16string line = Concat({u"Вставлено: ", length, u" × ", width, u" × ", height, u" мм"});
    if (netMass) {
        line += Concat({u", масса ", *netMass, u" кг"});
    }
    return line + u".";
}

// The notice of a calculation the journal could not keep, with the journal's reason.
inline std::u16string NotKeptNotice(std::u16string_view reason) {
    return Concat({u"Расчёт не записан в журнал: ", reason, u"."});
}
// Why the Paste box command found no clipboard to read, above the system's own message.
inline constexpr std::u16string_view ClipboardUnavailable = u"Буфер обмена недоступен, ящик не вставлен.";
// Printing that failed, with why; the printer's own failure; a module of the program (printing, the
// workbook export) that is not the one this window was built with.
inline std::u16string NotPrinted(std::u16string_view cause) {
    return Concat({u"Расчёт не напечатан: ", cause});
}
inline constexpr std::u16string_view PrinterFailed = u"принтер сообщил об ошибке";
inline std::u16string NoFolderFor(std::u16string_view file) {
    return Concat({u"нет папки для файла ", file});
}
inline std::u16string ModuleOfOtherVersion(std::u16string_view module, long long version) {
    return Concat({u"модуль ", module, u" другой версии (нужна версия ", Integer(version), u")"});
}
// A file the user chose that could not be written: its path, then the system's own words.
inline std::u16string FileNotSaved(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"Файл ", file, u" не сохранён: ", detail});
}
// Печать where the system has no printer (as under Wine, or a desktop with none set up).
inline constexpr std::u16string_view NoPrinter =
    u"Расчёт не напечатан: в системе не установлен ни один принтер. Его можно сохранить в PDF (Ctrl+S).";
} // namespace tarnel::texts

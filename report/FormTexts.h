/*
 * Defines the form's Russian wording as compile-time UTF-16 views over string literals, so the
 * texts live as long as the program and cost no allocation until a caller copies one. The session
 * copies its out-of-date status from here, while the labels caption the inputs, the six results
 * and the commands.
 */
#pragma once

#include <string_view>

// The form's texts, shared by the window and the web page, and repeated by the other views of a
// calculation (copy, details, the sheet).
namespace tarnel::texts {
inline constexpr std::u16string_view Title = u"Определение характеристик гофрокартона по ГОСТ 9142-90";
inline constexpr std::u16string_view Dimensions = u"Внутренние размеры гофроящика, мм";
inline constexpr std::u16string_view Length = u"Длина";
inline constexpr std::u16string_view Width = u"Ширина";
inline constexpr std::u16string_view Height = u"Высота";
// The copied items carry this label without the final full stop, so the two texts do not compare
// equal.
inline constexpr std::u16string_view NetMass = u"Предельная масса нетто, кг.";
inline constexpr std::u16string_view StorageTerm = u"Срок хранения продукции";
inline constexpr std::u16string_view StackCount = u"Число ящиков в штабеле, шт";
inline constexpr std::u16string_view BoardType = u"Тип гофрокартона";
inline constexpr std::u16string_view CompressionForce = u"Усилие сопротивления сжатию ящика, Н";
inline constexpr std::u16string_view StackLoad =
    u"Масса груза, которую может выдержать ящик при штабелировании, кг";
inline constexpr std::u16string_view EdgeCrush =
    u"Сопротивление торцевому сжатию гофрокартона вдоль гофра, кН/м";
inline constexpr std::u16string_view Burst = u"Сопротивление продавливанию, МПа";
inline constexpr std::u16string_view CreaseTear =
    u"Удельное сопротивление разрыву по линии рилевки в поперечном направлении кН/м";
inline constexpr std::u16string_view Grade = u"Марка гофрокартона";
// InputsChanged quotes this caption, so a new wording here has to be repeated there.
inline constexpr std::u16string_view Calculate = u"Расчет";
inline constexpr std::u16string_view Close = u"Закрыть";
inline constexpr std::u16string_view PasteBox = u"Вставить ящик из буфера";
// The order named here is the order in which the session's Paste fills its first three entries.
inline constexpr std::u16string_view PasteHint =
    u"Для вставки размеров ящика в буфере должен быть текст формата: длина х ширина х высота";
inline constexpr std::u16string_view InputsChanged = u"Исходные данные изменены — нажмите Расчет (F9).";
inline constexpr std::u16string_view HeaderPicture = u"ГОСТ 9142-90. Ящики из гофрированного картона";
} // namespace tarnel::texts

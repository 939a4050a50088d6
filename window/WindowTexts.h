/*
 * Holds the Russian captions of the inputs and results as shared constants, so that each view
 * using them shows the same wording.
 */
#pragma once

#include <QString>

// The window's own texts that other views of a calculation (copy, details, the sheet) repeat.
namespace WindowTexts {
// The three dimensions carry no unit, unlike NetMass, so a view that needs the millimetres has to
// show them itself.
inline const QString Length = QStringLiteral("Длина");
inline const QString Width = QStringLiteral("Ширина");
inline const QString Height = QStringLiteral("Высота");
inline const QString NetMass = QStringLiteral("Предельная масса нетто, кг.");
inline const QString StorageTerm = QStringLiteral("Срок хранения продукции");
inline const QString StackCount = QStringLiteral("Число ящиков в штабеле, шт");
inline const QString BoardType = QStringLiteral("Тип гофрокартона");
// From here on come the results, in the order of the Results table in WindowLayout.h. Units are
// part of the text, so values go beside them as bare numbers.
inline const QString CompressionForce = QStringLiteral("Усилие сопротивления сжатию ящика, Н");
inline const QString StackLoad =
    QStringLiteral("Масса груза, которую может выдержать ящик при штабелировании, кг");
inline const QString EdgeCrush =
    QStringLiteral("Сопротивление торцевому сжатию гофрокартона вдоль гофра, кН/м");
inline const QString Burst = QStringLiteral("Сопротивление продавливанию, МПа");
inline const QString CreaseTear =
    QStringLiteral("Удельное сопротивление разрыву по линии рилевки в поперечном направлении кН/м");
inline const QString Grade = QStringLiteral("Марка гофрокартона");
} // namespace WindowTexts

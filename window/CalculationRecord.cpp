#include "window/CalculationRecord.h"

#include "numtext/NumberText.h"
#include "window/QtText.h"
#include "window/WindowTexts.h"

#include <QStringList>

namespace tarnel::window {

namespace {

QString Number(double value, char16_t separator) {
    return ToQString(tarnel::FormatGeneral(value, separator));
}

QString StackLimitText(const tarnel::TStackLimit& limit) {
    switch (limit.Kind) {
    case tarnel::TStackLimit::TKind::Count:
        return QString::number(limit.Count);
    case tarnel::TStackLimit::TKind::NoLimit:
        return QStringLiteral("без ограничения");
    case tarnel::TStackLimit::TKind::NotComputable:
        break;
    }
    return QStringLiteral("не определяется");
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

QList<TLabelledValue> CalculationItems(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoxInput& in = record.Input;
    const tarnel::TBoardResult& r = record.Explanation.Result;
    return {
        {QStringLiteral("Метод"), QStringLiteral("ГОСТ 9142-90")},
        {ToQString(texts::Length) + QStringLiteral(", мм"), Number(in.Length, separator)},
        {ToQString(texts::Width) + QStringLiteral(", мм"), Number(in.Width, separator)},
        {ToQString(texts::Height) + QStringLiteral(", мм"), Number(in.Height, separator)},
        {ToQString(texts::NetMass).chopped(1),
         Number(in.NetMass, separator)}, // without the label's full stop
        {ToQString(texts::StorageTerm), record.StorageTermText},
        {ToQString(texts::BoardType), record.BoardTypeText},
        {ToQString(texts::StackCount), QString::number(in.StackCount)},
        {ToQString(texts::CompressionForce), Number(r.CompressionForce, separator)},
        {ToQString(texts::StackLoad), Number(r.StackLoad, separator)},
        {ToQString(texts::EdgeCrush), Number(r.EdgeCrush, separator)},
        {ToQString(texts::Burst), Number(r.Burst, separator)},
        {ToQString(texts::CreaseTear), Number(r.CreaseTear, separator)},
        {ToQString(texts::Grade), ToQString(r.GradeName)},
    };
}

QString ItemsAsText(const QList<TLabelledValue>& items) {
    QString text;
    for (const TLabelledValue& item : items) {
        text += item.Label + u'\t' + item.Value + u'\n';
    }
    return text;
}

QString ItemsAsHtml(const QList<TLabelledValue>& items) {
    QString html = QStringLiteral("<table>");
    for (const TLabelledValue& item : items) {
        html +=
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Escaped(item.Label), Escaped(item.Value));
    }
    return html + QStringLiteral("</table>");
}

TGradeTable GradeTable(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardResult& r = record.Explanation.Result;
    TGradeTable table;
    table.Header = QStringList{QStringLiteral("Марка"), QStringLiteral("Продавливание (МПа)"),
                               QStringLiteral("Разрыв по линии рилевки (кН/м)"),
                               QStringLiteral("Торцевое сжатие (кН/м)"),
                               QStringLiteral("Наибольшее число ящиков в штабеле")};
    table.Rows.append(TGradeRow{{{QStringLiteral("Требуется")},
                                 {Number(r.Burst, separator)},
                                 {Number(r.CreaseTear, separator)},
                                 {Number(r.EdgeCrush, separator)},
                                 {QString::number(record.Input.StackCount)}},
                                false});
    for (const tarnel::TGradeCheck& check : record.Explanation.Grades) {
        const auto property = [&](double value, bool meets) {
            return TGradeCell{meets ? Number(value, separator) : Number(value, separator) + u' ' + kBelowSign,
                              !meets};
        };
        const QString name = ToQString(check.Grade.Name);
        table.Rows.append(TGradeRow{{{name},
                                     property(check.Grade.Burst, check.BurstMeets),
                                     property(check.Grade.CreaseTear, check.CreaseTearMeets),
                                     property(check.Grade.EdgeCrush, check.EdgeCrushMeets),
                                     {StackLimitText(check.LargestStack)}},
                                    name == ToQString(r.GradeName)});
    }
    return table;
}

QStringList ReasoningLines(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardExplanation& e = record.Explanation;
    return {
        QStringLiteral("Коэффициент формы F = %1; торцевое сжатие: строка %2 (по усилию), столбец %3 (по F)")
            .arg(Number(e.ShapeFactor, separator))
            .arg(e.EdgeCrushRow)
            .arg(e.EdgeCrushColumn),
        QStringLiteral(
            "Наименьший размер D = %1 мм; продавливание и разрыв: строка %2 (по массе), столбец %3 "
            "(по D)")
            .arg(Number(e.SmallestDimension, separator))
            .arg(e.BurstTearRow)
            .arg(e.BurstTearColumn),
    };
}

QString GradeRuleSentence() {
    return QStringLiteral(
        "Марка — самая слабая марка выбранного типа, у которой продавливание, разрыв по линии "
        "рилевки и торцевое сжатие не ниже требуемых.");
}

QString NoSuitableGradeSentence(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardExplanation& e = record.Explanation;
    bool burst = false;
    bool tear = false;
    bool edgeCrush = false;
    for (const tarnel::TGradeCheck& check : e.Grades) {
        burst = burst || check.BurstMeets;
        tear = tear || check.CreaseTearMeets;
        edgeCrush = edgeCrush || check.EdgeCrushMeets;
    }
    QStringList unmet;
    if (!burst) {
        unmet << QStringLiteral("продавливание %1 МПа").arg(Number(e.Result.Burst, separator));
    }
    if (!tear) {
        unmet
            << QStringLiteral("разрыв по линии рилевки %1 кН/м").arg(Number(e.Result.CreaseTear, separator));
    }
    if (!edgeCrush) {
        unmet << QStringLiteral("торцевое сжатие %1 кН/м").arg(Number(e.Result.EdgeCrush, separator));
    }
    if (unmet.isEmpty()) {
        return QStringLiteral(
            "Нет подходящей марки: каждое требование выполняет какая-то марка, но ни одна — "
            "все три сразу.");
    }
    return QStringLiteral("Нет подходящей марки: ни одна марка этого типа не обеспечивает %1.")
        .arg(unmet.join(QStringLiteral(", ")));
}

} // namespace tarnel::window

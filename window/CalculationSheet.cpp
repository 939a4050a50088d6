#include "window/CalculationSheet.h"

#include "engine/GradeCatalogue.h"
#include "numtext/NumberText.h"
#include "window/QtText.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace tarnel::window {

namespace {

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString ItemsTable(const QList<TLabelledValue>& items) {
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='2'>");
    for (const TLabelledValue& item : items) {
        html += QStringLiteral("<tr><td width='75%'>%1</td><td><b>%2</b></td></tr>")
                    .arg(Escaped(item.Label), Escaped(item.Value));
    }
    return html + QStringLiteral("</table>");
}

QString GradesTable(const TGradeTable& table) {
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>");
    for (const QString& title : table.Header) {
        html += QStringLiteral("<th>%1</th>").arg(Escaped(title));
    }
    html += QStringLiteral("</tr>");
    for (const TGradeRow& row : table.Rows) {
        html += row.Chosen ? QStringLiteral("<tr style='font-weight:bold; background-color:#D8E8FF'>")
                           : QStringLiteral("<tr>");
        for (const TGradeCell& cell : row.Cells) {
            html += (cell.BelowRequirement ? QStringLiteral("<td align='center' bgcolor='#F8D0D0'>%1</td>")
                                           : QStringLiteral("<td align='center'>%1</td>"))
                        .arg(Escaped(cell.Text));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> CalculationSheet(const TCalculationRecord& record, char16_t separator,
                                                const QDate& date) {
    const QList<TLabelledValue> items = CalculationItems(record, separator);
    QString html = QStringLiteral("<h2>%1</h2><p>Дата расчёта: %2</p>")
                       .arg(Escaped(kMethodTitle), date.toString(QStringLiteral("dd.MM.yyyy")));
    html += QStringLiteral("<h3>Исходные данные</h3>") + ItemsTable(items.mid(1, 7));
    html += QStringLiteral("<h3>Результаты</h3>") + ItemsTable(items.mid(8));
    html += QStringLiteral("<h3>Обоснование марки</h3><p>%1</p>")
                .arg(Escaped(ReasoningLines(record, separator).join(QStringLiteral("; "))));
    html += GradesTable(GradeTable(record, separator));
    QString rule = GradeRuleSentence() + QStringLiteral(" Знак %1 — ниже требуемого.").arg(kBelowSign);
    if (record.Explanation.Result.GradeName == tarnel::NoSuitableGradeName) {
        rule = NoSuitableGradeSentence(record, separator) + u' ' + rule;
    }
    html += QStringLiteral("<p>%1</p>").arg(Escaped(rule));
    html += QStringLiteral("<p style='color:#555555'>tarnel %1 — расчёт гофрокартона по ГОСТ 9142-90</p>")
                .arg(QStringLiteral(TARNEL_VERSION));

    auto sheet = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.5);
    sheet->setDefaultFont(font);
    sheet->setHtml(html);
    return sheet;
}

QString SheetFileName(const TCalculationRecord& record, char16_t separator) {
    const auto number = [separator](double value) {
        return ToQString(tarnel::FormatGeneral(value, separator));
    };
    return QStringLiteral("Расчет %1x%2x%3.pdf")
        .arg(number(record.Input.Length), number(record.Input.Width), number(record.Input.Height));
}

QString SaveSheetAsPdf(QTextDocument& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(kMethodTitle);
        writer.setCreator(QStringLiteral("tarnel " TARNEL_VERSION));
        sheet.print(&writer);
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace tarnel::window

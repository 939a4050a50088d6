#include "window/CalculationSheet.h"
#include "common/Version.h"

#include "window/QtText.h"
#include "window/SheetPage.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace tarnel::window {

namespace {

QString GradesTable(const TGradeTable& table) {
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>");
    for (const QString& title : table.Header) {
        html += QStringLiteral("<th>%1</th>").arg(title.toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    for (const TGradeRow& row : table.Rows) {
        html += row.Chosen ? QStringLiteral("<tr style='font-weight:bold; background-color:%1'>")
                                 .arg(kChosenColour.name())
                           : QStringLiteral("<tr>");
        for (const TGradeCell& cell : row.Cells) {
            html +=
                (cell.BelowRequirement
                     ? QStringLiteral("<td align='center' style='white-space:nowrap' bgcolor='%1'>%2</td>")
                           .arg(kBelowColour.name())
                     : QStringLiteral("<td align='center' style='white-space:nowrap'>%1</td>"))
                    .arg(cell.Text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> CalculationSheet(const TCalculationRecord& record, char16_t separator,
                                                const QDate& date) {
    const TCalculationItems items = CalculationItems(record, separator);
    QString html = QStringLiteral("<h2>%1</h2><p>Дата расчёта: %2</p>")
                       .arg(kMethodTitle.toHtmlEscaped(), date.toString(QStringLiteral("dd.MM.yyyy")));
    html += QStringLiteral("<h3>Исходные данные</h3>") + ItemsAsHtml(items.Inputs, TTableStyle::Sheet);
    html += QStringLiteral("<h3>Результаты</h3>") + ItemsAsHtml(items.Results, TTableStyle::Sheet);
    for (const TLabelledValue& note : items.Notes) {
        html += QStringLiteral("<p><b>%1:</b> %2</p>")
                    .arg(note.Label.toHtmlEscaped(), note.Value.toHtmlEscaped());
    }
    html += QStringLiteral("<h3>Обоснование марки</h3><p>%1</p>")
                .arg(ReasoningLines(record, separator).join(QStringLiteral("; ")).toHtmlEscaped());
    html += GradesTable(GradeTable(record, separator));
    html += QStringLiteral("<p>%1</p>").arg(OtherTypeLine(record).toHtmlEscaped());
    html += QStringLiteral("<p>%1</p>").arg(VerdictText(record, separator).toHtmlEscaped());
    html += QStringLiteral("<p style='color:#555555'>tarnel %1 — расчёт гофрокартона по ГОСТ 9142-90</p>")
                .arg(QStringLiteral(TARNEL_VERSION));

    auto sheet = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.5);
    sheet->setDefaultFont(font);
    // Paragraphs and headings closer than Qt's defaults, so that the longest sheet (five-layer
    // grades, both tables' notices) stays on one page.
    sheet->setDefaultStyleSheet(QStringLiteral("p { margin-top: 3px; margin-bottom: 3px; } "
                                               "h3 { margin-top: 8px; margin-bottom: 3px; }"));
    sheet->setHtml(html);
    return sheet;
}

QString SheetFileName(const TCalculationRecord& record, char16_t separator) {
    return QStringLiteral("Расчет %1x%2x%3.pdf")
        .arg(FormatNumber(record.Input.Length, separator), FormatNumber(record.Input.Width, separator),
             FormatNumber(record.Input.Height, separator));
}

QString SaveSheetAsPdf(QTextDocument& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        SetSheetPage(writer);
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

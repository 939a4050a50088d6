#include "CalculationSheet.h"
#include "Version.h"

#include "EstimateReport.h"
#include "LayerPicture.h"
#include "QtText.h"
#include "SavedFile.h"
#include "print/SheetPage.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace tarnel::window {

std::unique_ptr<QTextDocument> CalculationSheet(const report::TCalculationRecord& record, char16_t separator,
                                                const QDate& date) {
    const QString html = ToQString(
        report::SheetHtml(record, separator, Utf16View(date.toString(QStringLiteral("dd.MM.yyyy")))));

    auto sheet = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.5);
    sheet->setDefaultFont(font);
    // Paragraphs and headings closer than Qt's defaults, so that the longest sheet (five-layer
    // grades, both tables' notices) stays on one page.
    sheet->setDefaultStyleSheet(QStringLiteral("p { margin-top: 3px; margin-bottom: 3px; } "
                                               "h3 { margin-top: 8px; margin-bottom: 3px; }"));
    // The layer's picture, drawn as the window draws it, at print resolution.
    const QImage layer = LayerImage(record.Estimate, 320, 4);
    if (!layer.isNull()) {
        sheet->addResource(QTextDocument::ImageResource, QUrl(ToQString(report::LayerPictureName)), layer);
    }
    sheet->setHtml(html);
    return sheet;
}

QString SheetFileName(const report::TCalculationRecord& record, char16_t separator) {
    return QStringLiteral("Расчёт %1x%2x%3.pdf")
        .arg(FormatNumber(record.Input.Length, separator), FormatNumber(record.Input.Width, separator),
             FormatNumber(record.Input.Height, separator));
}

QString SaveSheetAsPdf(QTextDocument& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    // Drawn in memory (a sheet is some tens of kilobytes), then written unbuffered, so that a write
    // that fails says why rather than leave a short file in place.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        SetSheetPage(writer);
        writer.setTitle(ToQString(report::MethodTitle));
        writer.setCreator(QStringLiteral("tarnel " TARNEL_VERSION));
        sheet.print(&writer);
    }
    if (!WriteAll(file, pdf.data().constData(), pdf.data().size()) || !file.commit()) {
        return WriteFailure(file, path);
    }
    return {};
}

} // namespace tarnel::window

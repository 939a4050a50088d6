/*
 * The constructor builds the widgets once, empty, and Show() fills them anew from a calculation
 * record at each call. Show() puts in the summary, then the table cells with their colours and
 * spoken descriptions, then the verdict; only then does it measure the content, size the dialog
 * and open it. The measuring relies on what the constructor set: the fixed row height and the
 * order of the items in the layout.
 */
#include "DetailsDialog.h"

#include "BalancedLines.h"
#include "FormTexts.h"
#include "GradeColours.h"
#include "QtText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnel::window {

TDetailsDialog::TDetailsDialog(QWidget* parent)
    : QDialog(parent), m_summary(new QLabel(this)), m_grades(new QTableWidget(this)),
      m_verdict(new QLabel(this)) {
    setObjectName(QStringLiteral("DetailsDialog"));
    setWindowTitle(ToQString(texts::GradeReasoning));
    setModal(true);
    setSizeGripEnabled(true);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict->setWordWrap(true);
    m_grades->setAccessibleName(ToQString(texts::GradeTableName));
    m_grades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grades->verticalHeader()->hide();
    // One height for every row, from the dialog's font: 24 pixels for a font 16 high. Show()
    // multiplies it by the row count to get the table's height, so rows sized separately would
    // make that sum wrong.
    m_grades->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_grades->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grades->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(ToQString(texts::Close));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The table whole where the screen allows, the summary above it scrolling instead: the
    // requirements and the chosen grade are what the dialog is for.
    auto* summaryArea = new QScrollArea(this);
    summaryArea->setWidget(m_summary);
    summaryArea->setWidgetResizable(true);
    summaryArea->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryArea, 1);
    // No stretch factor, unlike the summary area, so spare height goes to the summary. Show()
    // finds the buttons as layout item 3, counting from 0, and counts three gaps between the
    // items: an item added here changes both.
    layout->addWidget(m_grades);
    layout->addWidget(m_verdict);
    layout->addWidget(buttons);
}

void TDetailsDialog::Show(const report::TCalculationRecord& record, char16_t separator) {
    QStringList summary;
    for (const std::u16string& line : DetailsSummary(record, separator)) {
        summary << ToQString(line);
    }
    m_summary->setText(summary.join(u'\n'));

    const report::TGradeTable table = GradeTable(record, separator);
    m_grades->clear();
    m_grades->setColumnCount(static_cast<int>(table.Header.size()));
    m_grades->setRowCount(static_cast<int>(table.Rows.size()));
    QStringList header;
    for (const std::u16string& title : table.Header) {
        header << ToQString(BalancedLines(title, 3)); // wrapped, never cut, at any scale
    }
    m_grades->setHorizontalHeaderLabels(header);
    for (int row = 0; row < m_grades->rowCount(); ++row) {
        const report::TGradeRow& gradeRow = table.Rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(gradeRow.Cells.size()); ++column) {
            const report::TGradeCell& cell = gradeRow.Cells[static_cast<std::size_t>(column)];
            auto* item = new QTableWidgetItem(ToQString(cell.Text));
            // The shortfall colour wins: a cell below the requirement keeps it even in the chosen
            // row. The two texts tell the same to a screen reader and under the mouse pointer.
            if (cell.BelowRequirement) {
                item->setBackground(kBelowColour);
                item->setData(Qt::AccessibleDescriptionRole, ToQString(texts::BelowRequirementSpoken));
                item->setToolTip(ToQString(texts::BelowRequirement));
            } else if (gradeRow.Chosen) {
                item->setBackground(kChosenColour);
            }
            if (gradeRow.Chosen || row == 0) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            // Set after the shortfall's description and under the same role, so in the first
            // column of the chosen row this text replaces it.
            if (gradeRow.Chosen && column == 0) {
                item->setData(Qt::AccessibleDescriptionRole, ToQString(texts::ChosenGradeSpoken));
            }
            m_grades->setItem(row, column, item);
        }
    }
    m_verdict->setText(ToQString(VerdictText(record, separator)));
    // As large as the content, at most the screen's working area; the table scrolls past that.
    m_grades->resizeColumnsToContents();
    const int tableHeight = m_grades->horizontalHeader()->sizeHint().height() +
                            m_grades->rowCount() * m_grades->verticalHeader()->defaultSectionSize() +
                            2 * m_grades->frameWidth();
    const int tableWidth = m_grades->horizontalHeader()->length() + 2 * m_grades->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    const int width = tableWidth + margins.left() + margins.right();
    const int textWidth = tableWidth;
    const int spacing = layout()->spacing() * 3;
    const int height = margins.top() + margins.bottom() + spacing + m_summary->heightForWidth(textWidth) +
                       tableHeight + m_verdict->heightForWidth(textWidth) +
                       layout()->itemAt(3)->sizeHint().height(); // the buttons
    const QSize available = (screen() != nullptr ? screen()->availableGeometry().size() : QSize(1024, 768)) -
                            QSize(32, 64); // the window frame
    m_grades->setMaximumHeight(tableHeight);
    // With 1040 usable pixels on the screen, the available height is 976, so the table keeps at
    // least 488, or its whole height if that is less. Between the two limits the layout may shrink
    // it.
    m_grades->setMinimumHeight(std::min(tableHeight, available.height() / 2));
    // The lower bound is applied last, so 320 by 240 holds even where the screen offers less.
    resize(QSize(width, height).boundedTo(available).expandedTo(QSize(320, 240)));
    // Returns at once instead of waiting for the dialog to close, so the scrolling below happens
    // with it already shown.
    open();
    // The chosen grade in view, whatever the scale leaves room for.
    for (int row = 0; row < m_grades->rowCount(); ++row) {
        if (table.Rows[static_cast<std::size_t>(row)].Chosen) {
            m_grades->scrollToItem(m_grades->item(row, 0));
        }
    }
}

} // namespace tarnel::window

#include "moc_DetailsDialog.cpp"

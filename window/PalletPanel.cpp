/*
 * Builds the pallet group as a three-column grid: labels, inputs, and a layer view with its
 * counts. A running row number places the inputs from top to bottom, and its final value decides
 * how many rows the right column spans, so the inputs must be added before the view. The widgets
 * belong to the group and the group to the given parent; the returned panel only points to them.
 * No signals are connected and no entry values are filled in here.
 */
#include "PalletPanel.h"

#include "LayerPicture.h"
#include "PalletTexts.h"
#include "QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarnel::window {

TPalletPanel MakePalletPanel(QWidget* parent, int width) {
    using session::TPalletEntry;
    TPalletPanel panel;
    panel.Group = new QGroupBox(ToQString(texts::PalletGroup), parent);
    panel.Group->setObjectName(QStringLiteral("PalletGroup"));
    auto* grid = new QGridLayout(panel.Group);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The enum value serves as the index into both the panel's entries and their texts, and as the
    // object name's suffix, so the three must keep the same order.
    const auto entry = [&](TPalletEntry id) {
        auto* made = new QLineEdit(panel.Group);
        made->setObjectName(QStringLiteral("PalletEntry%1").arg(static_cast<int>(id)));
        made->setFixedWidth(57);
        made->setAccessibleName(ToQString(texts::PalletEntries[static_cast<std::size_t>(id)].Label));
        panel.Entries[static_cast<std::size_t>(id)] = made;
        return made;
    };
    const auto label = [&](std::u16string_view text, QWidget* buddy) {
        auto* made = new QLabel(ToQString(text), panel.Group);
        made->setBuddy(buddy);
        return made;
    };
    int row = 0;
    const auto add = [&](TPalletEntry id) {
        QLineEdit* made = entry(id);
        grid->addWidget(label(texts::PalletEntries[static_cast<std::size_t>(id)].Label, made), row, 0);
        grid->addWidget(made, row, 1);
        ++row;
    };
    add(TPalletEntry::BoardThickness);
    panel.PalletList = new QComboBox(panel.Group);
    panel.PalletList->setObjectName(QStringLiteral("PalletList"));
    panel.PalletList->setAccessibleName(ToQString(texts::PalletChoice));
    for (const TStandardPallet& pallet : StandardPallets) {
        panel.PalletList->addItem(ToQString(pallet.Name));
    }
    // Added after the standard pallets, so a list index below their count is also an index into
    // StandardPallets, and the index equal to that count means another pallet.
    panel.PalletList->addItem(ToQString(texts::OtherPallet));
    grid->addWidget(label(texts::PalletChoice, panel.PalletList), row, 0);
    grid->addWidget(panel.PalletList, row, 1);
    ++row;
    // Length × width on one row, as a pallet is named.
    auto* size = new QHBoxLayout;
    size->setSpacing(4);
    QLineEdit* length = entry(TPalletEntry::PalletLength);
    size->addWidget(length);
    size->addWidget(new QLabel(QStringLiteral("×"), panel.Group));
    size->addWidget(entry(TPalletEntry::PalletWidth));
    size->addStretch(1);
    // The label's buddy is the length entry alone; the width entry is still identified by the
    // accessible name that the helper sets.
    grid->addWidget(label(u"Длина × ширина поддона, мм", length), row, 0);
    grid->addLayout(size, row, 1);
    ++row;
    add(TPalletEntry::PalletHeight);
    add(TPalletEntry::LoadHeight);
    add(TPalletEntry::PalletsStacked);
    panel.StackFromPallet = new QCheckBox(ToQString(texts::StackFromPallet), panel.Group);
    panel.StackFromPallet->setObjectName(QStringLiteral("StackFromPallet"));
    grid->addWidget(panel.StackFromPallet, row, 0, 1, 2);
    ++row;

    // The layer over the rows of entries, its counts beside the last two.
    panel.Layer = new TLayerView(panel.Group);
    panel.Layer->setObjectName(QStringLiteral("PalletLayer"));
    panel.Layer->setAccessibleName(QStringLiteral("Слой ящиков на поддоне, вид сверху"));
    panel.Layer->setMinimumSize(200, 100);
    // Seven rows are filled by now, so row is 7: the view spans rows 0 to 4, and the counts start
    // at row 5 and span 2, beside the stacked-pallets entry and the check box. Another input row
    // would lengthen the view by one.
    grid->addWidget(panel.Layer, 0, 2, row - 2, 1);
    panel.LayerCounts = new QLabel(panel.Group);
    panel.LayerCounts->setObjectName(QStringLiteral("PalletCounts"));
    panel.LayerCounts->setWordWrap(true);
    panel.LayerCounts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel.LayerCounts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(panel.LayerCounts, row - 2, 2, 2, 1);
    // The third column takes the spare width, so the layer view grows with the fixed group width.
    grid->setColumnStretch(2, 1);
    panel.Group->setFixedWidth(width);
    // Hidden explicitly, so that showing the parent does not show the group too; it appears only
    // once it is itself shown.
    panel.Group->hide();
    return panel;
}

} // namespace tarnel::window

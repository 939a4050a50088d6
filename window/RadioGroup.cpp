#include "RadioGroup.h"

#include <QRadioButton>

namespace tarnel::window {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        // Tab reaches only the checked item; the arrow keys move between the items.
        item->setFocusPolicy(Qt::ClickFocus);
        connect(item, &QRadioButton::toggled, item,
                [item](bool checked) { item->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
        m_items.append(item);
    }
}

int TRadioGroup::ItemIndex() const {
    for (int k = 0; k < m_items.size(); ++k) {
        if (m_items[k]->isChecked()) {
            return k;
        }
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    m_items.at(index)->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent*) {
    // The items share the area below the caption equally, as in a one-column radio group.
    const int top = 15;
    const int itemHeight = m_items.isEmpty() ? 0 : (height() - top - 3) / static_cast<int>(m_items.size());
    for (int k = 0; k < m_items.size(); ++k) {
        m_items[k]->setGeometry(8, top + k * itemHeight, width() - 12, itemHeight);
    }
}

} // namespace tarnel::window

#include "moc_RadioGroup.cpp"

#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace tarnel::window {

// A captioned group of radio buttons in one column, read by the index of the checked one.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // -1 when no item is checked.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return m_items.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QRadioButton*> m_items;
};

} // namespace tarnel::window

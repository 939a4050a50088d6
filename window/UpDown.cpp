#include "window/UpDown.h"

#include "numtext/WholeNumber.h"
#include "window/QtText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace tarnel::window {

TUpDown::TUpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_minimum(minimum), m_maximum(maximum), m_position(minimum),
      m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    // Like a spin box: text that is not a valid count is put back when editing ends.
    connect(m_associate, &QLineEdit::editingFinished, this, [this] { TakeTypedPosition(); });
    m_associate->installEventFilter(this);
    SetPosition(minimum);
}

int TUpDown::TakeTypedPosition() {
    const std::optional<std::int32_t> typed = ReadWholeNumber(Utf16View(m_associate->text()));
    const bool valid = typed && *typed >= m_minimum && *typed <= m_maximum;
    if (valid && *typed != m_position) {
        m_position = *typed;
        m_rejected.reset();
    }
    // Written plainly ("9", not "9 " or "0009"), so that the box shows the count in use.
    const QString shown = QString::number(m_position);
    if (m_associate->text() != shown) {
        if (!valid) {
            m_rejected = m_associate->text();
        }
        m_associate->setText(shown);
    }
    return m_position;
}

std::optional<QString> TUpDown::TakeRejectedText() {
    return std::exchange(m_rejected, std::nullopt);
}

void TUpDown::SetPosition(int position) {
    m_position = std::clamp(position, m_minimum, m_maximum);
    m_rejected.reset();
    m_associate->setText(QString::number(m_position));
}

void TUpDown::Step(int steps) {
    SetPosition(TakeTypedPosition() + steps);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_associate && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::wheelEvent(QWheelEvent* event) {
    // A notch up or down steps once, as the buttons do; a touchpad's small deltas add up to one.
    m_wheel += event->angleDelta().y();
    while (m_wheel >= 120 || m_wheel <= -120) {
        Step(m_wheel > 0 ? 1 : -1);
        m_wheel += m_wheel > 0 ? -120 : 120;
    }
    event->accept();
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

} // namespace tarnel::window

/*
 * Turns clicks, arrow keys and wheel movement into Stepped signals of 1 or -1, leaving the text in
 * the box to whoever receives them. The constructor puts an event filter on the box, which handles
 * the arrow keys itself and hands the wheel to wheelEvent, so the box and the buttons share one
 * wheel remainder.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace tarnel::window {

TUpDown::TUpDown(QLineEdit* associate, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // Keeps the keyboard focus in the box while a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    connect(m_up, &QToolButton::clicked, this, [this] { emit Stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
    m_associate->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_associate && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Returning true ends the event here, so the box does not handle it as well.
        return true;
    }
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit Stepped(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::wheelEvent(QWheelEvent* event) {
    // A notch up or down steps once, as the buttons do; a touchpad's small deltas add up to one.
    m_wheel += event->angleDelta().y();
    // Three deltas of 50 make 150: one step goes out and 30 waits for the next event.
    while (m_wheel >= 120 || m_wheel <= -120) {
        emit Stepped(m_wheel > 0 ? 1 : -1);
        m_wheel += m_wheel > 0 ? -120 : 120;
    }
    event->accept();
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

} // namespace tarnel::window

#include "moc_UpDown.cpp"

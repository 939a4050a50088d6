#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tarnel::window {

// Spin buttons beside an edit box. They keep no count of their own: a click, an arrow key in the
// box or the mouse wheel asks for a step, and whoever owns the count writes it into the box.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, QWidget* parent);

    // Asks for the count to be set, as the buttons ask for a step.
    void SetPosition(int position) { emit PositionSet(position); }

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void Stepped(int steps);
    void PositionSet(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLineEdit* m_associate;
    int m_wheel = 0; // eighths of a degree not yet stepped
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace tarnel::window

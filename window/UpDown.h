#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace tarnel::window {

// Spin buttons bound to an edit box that shows their position. The position is read back from the
// edit box: a whole number within the range is taken, anything else is replaced by the last valid
// position, and the box is rewritten plainly, so it never shows a count other than the one in use.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent);

    // Takes up what the edit box holds now: a valid count becomes the position; anything else is
    // replaced by the position in use, and the box is rewritten plainly. Returns the position.
    int TakeTypedPosition();
    int Position() const { return m_position; }
    // What the edit box held when it was last put back, until a valid count or a new position
    // replaces it; the call clears it.
    std::optional<QString> TakeRejectedText();
    void SetPosition(int position);
    // One step up or down from the current position, stopping at the ends of the range.
    void Step(int steps);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLineEdit* m_associate;
    int m_minimum;
    int m_maximum;
    int m_position;
    std::optional<QString> m_rejected;
    int m_wheel = 0; // eighths of a degree not yet stepped
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace tarnel::window

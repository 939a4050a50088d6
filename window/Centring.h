#pragma once

#include <QScreen>
#include <QWidget>

namespace tarnel::window {

// Moves `window`, frame included, to the centre of the working area of `screen` (none: stays put).
inline void CentreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace tarnel::window

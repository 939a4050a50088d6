#pragma once

#include <QObject>

namespace tarnel::window {

// The Cyrillic letter on the key that types `latin` in the US layout (ЙЦУКЕН over QWERTY: 'h' is
// 'р'); `latin` itself when it is not on a letter key.
QChar CyrillicOnKey(QChar latin);

// Makes the Russian mnemonics work in the Latin layout too: a user with a us,ru keyboard in its us
// group presses Alt and the key that bears the underlined letter, or in an open menu the key alone.
// Qt matches the letter a key types, so such a key press is passed on as the Cyrillic letter of its
// key. Installed on the application; it acts in the active window.
class TLatinMnemonics : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarnel::window

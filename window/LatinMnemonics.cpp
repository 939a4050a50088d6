#include "LatinMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <string_view>

namespace tarnel::window {

namespace {

// The keys of the US layout that bear letters, and what the Russian layout types on each.
constexpr std::u16string_view kLatin = u"qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr std::u16string_view kCyrillic = u"йцукенгшщзхъфывапролджэячсмитьбюё";

// The letter after the '&' of a mnemonic text, in lower case, or none.
QChar MnemonicLetter(const QString& text) {
    for (qsizetype k = 0; k + 1 < text.size(); ++k) {
        if (text[k] == u'&') {
            if (text[k + 1] != u'&') {
                return text[k + 1].toLower();
            }
            ++k;
        }
    }
    return {};
}

// Alt and a letter in the active window: the menu, the label's buddy or the button it names.
bool ActivateMnemonic(QChar letter) {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) {
        return false;
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            if (title->isVisible() && title->isEnabled() && MnemonicLetter(title->text()) == letter) {
                bar->setActiveAction(title);
                return true;
            }
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && label->buddy() != nullptr && MnemonicLetter(label->text()) == letter) {
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && MnemonicLetter(button->text()) == letter) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
    }
    return false;
}

// Whether an item of the open menu has the Latin letter itself as its mnemonic ("О &Qt").
bool MenuHasLetter(const QMenu* menu, QChar letter) {
    for (const QAction* action : menu->actions()) {
        if (MnemonicLetter(action->text()) == letter) {
            return true;
        }
    }
    return false;
}

} // namespace

QChar CyrillicOnKey(QChar latin) {
    const std::size_t at = kLatin.find(latin.toLower().unicode());
    return at == std::u16string_view::npos ? latin : QChar(kCyrillic[at]);
}

bool TLatinMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (text.size() != 1) {
        return false;
    }
    const QChar latin = text[0].toLower();
    const QChar cyrillic = CyrillicOnKey(latin);
    if (cyrillic == latin) {
        return false; // not a Latin letter key: the Russian layout, or no letter at all
    }
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if ((modifiers & ~(Qt::ShiftModifier | Qt::AltModifier)) != 0 || MenuHasLetter(menu, latin)) {
            return false;
        }
        QKeyEvent translated(QEvent::KeyPress, 0, key->modifiers(), QString(cyrillic));
        QCoreApplication::sendEvent(menu, &translated);
        return true;
    }
    // Alt and the key, wherever the focus is: acted on only when a Russian mnemonic of the active
    // window has the key's Cyrillic letter, so that nothing else that takes Alt+letter loses it.
    if (modifiers == Qt::AltModifier) {
        return ActivateMnemonic(cyrillic);
    }
    return false;
}

} // namespace tarnel::window

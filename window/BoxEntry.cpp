#include "BoxEntry.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace tarnel::window {

TBoxEntry::TBoxEntry(std::function<bool(const QString&)> pasteBox, QWidget* parent)
    : QLineEdit(parent), m_pasteBox(std::move(pasteBox)) {}

void TBoxEntry::PasteOrFillBox() {
    if (isReadOnly() || !m_pasteBox(QGuiApplication::clipboard()->text())) {
        paste();
    }
}

void TBoxEntry::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteOrFillBox();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TBoxEntry::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard menu's own Paste, rewired to the paste that knows boxes.
    if (QAction* pasteAction = StandardPasteAction(*menu)) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, &TBoxEntry::PasteOrFillBox);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QAction* StandardPasteAction(const QMenu& menu) {
    // Named "edit-paste" by newer Qt; known by its text, in the language of the menu, before that.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QStringLiteral("edit-paste") ||
            action->text().section(u'\t', 0, 0) == pasteText) {
            return action;
        }
    }
    return nullptr;
}

} // namespace tarnel::window

#include "moc_BoxEntry.cpp"

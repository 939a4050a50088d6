#pragma once

#include <QLineEdit>

#include <functional>

class QAction;
class QMenu;

namespace tarnel::window {

// An entry for one box dimension. A paste (Ctrl+V, Shift+Insert or the entry's own menu) is first
// offered to `pasteBox`, which takes it when the text names a whole box ("600х400х300") rather than
// one number; anything else pastes as in any entry.
class TBoxEntry : public QLineEdit {
    Q_OBJECT
public:
    TBoxEntry(std::function<bool(const QString&)> pasteBox, QWidget* parent);

    // The paste of this entry, with the box offered first.
    void PasteOrFillBox();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<bool(const QString&)> m_pasteBox;
};

// The Paste item of an entry's standard context menu, or null.
QAction* StandardPasteAction(const QMenu& menu);

} // namespace tarnel::window

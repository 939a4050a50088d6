#pragma once

#include "window/MainWindow.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

using tarnel::window::MainWindow;

// What a message box showed before the fixture answered it.
struct TMessageSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    QString OwnerName;
    bool ClosedByEscape = false;
};

// A fresh, shown and active window for each test, and a watcher that answers every modal box with
// Esc (or its first button, should Esc not close it), so that no test can hang on one.
class TWindowFixture : public QObject {
    Q_OBJECT
public:
    TWindowFixture();
    ~TWindowFixture() override;

    // Shows a new window; `decimalSeparator` as MainWindow takes it.
    MainWindow& Open(std::function<char16_t()> decimalSeparator = {});
    MainWindow& Window() { return *m_window; }
    void Close();

    // The boxes answered since the last call, oldest first.
    QList<TMessageSeen> TakeMessages();

    // Puts data on the X11 clipboard from another process (xclip) and waits until this one sees it.
    static bool SetClipboard(const QByteArray& data, const QString& target = {});

private:
    void AnswerModalBox();

    std::unique_ptr<MainWindow> m_window;
    QTimer m_watcher;
    QList<TMessageSeen> m_seen;
    QPointer<QMessageBox> m_pendingEscape; // answered with Esc, not closed yet
};

#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

TWindowFixture::TWindowFixture() {
    m_watcher.setInterval(20);
    connect(&m_watcher, &QTimer::timeout, this, &TWindowFixture::AnswerModalBox);
    m_watcher.start();
}

TWindowFixture::~TWindowFixture() = default;

MainWindow& TWindowFixture::Open(std::function<char16_t()> decimalSeparator) {
    m_window = std::make_unique<MainWindow>(std::move(decimalSeparator));
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get())) {
        qWarning("the window did not become active");
    }
    m_seen.clear();
    return *m_window;
}

void TWindowFixture::Close() {
    m_window.reset();
}

QList<TMessageSeen> TWindowFixture::TakeMessages() {
    QList<TMessageSeen> seen;
    seen.swap(m_seen);
    return seen;
}

void TWindowFixture::AnswerModalBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        m_pendingEscape = nullptr;
        return;
    }
    if (box == m_pendingEscape) {
        // Esc did not close it: press its first button and note that.
        if (!m_seen.isEmpty()) {
            m_seen.back().ClosedByEscape = false;
        }
        box->buttons().constFirst()->click();
        m_pendingEscape = nullptr;
        return;
    }
    TMessageSeen seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
        seen.Buttons.append(button->text().remove(u'&'));
    }
    seen.OwnerName = box->parentWidget() != nullptr ? box->parentWidget()->objectName() : QString();
    seen.ClosedByEscape = true;
    m_seen.append(seen);
    m_pendingEscape = box;
    QTest::keyClick(box, Qt::Key_Escape);
}

bool TWindowFixture::SetClipboard(const QByteArray& data, const QString& target) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QSignalSpy changed(clipboard, &QClipboard::changed);
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")};
    if (!target.isEmpty()) {
        arguments << QStringLiteral("-t") << target;
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted()) {
        return false;
    }
    xclip.write(data);
    xclip.closeWriteChannel();
    // xclip forks to keep serving the selection; the parent ends once it owns it.
    if (!xclip.waitForFinished(10000) || xclip.exitCode() != 0) {
        return false;
    }
    return changed.wait(5000) || changed.count() > 0;
}

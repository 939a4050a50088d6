/*
 * Drives a real MainWindow through Qt's event loop and records the message boxes it raises. A
 * timer polls for a modal box, copies its contents to a list and closes it, so a test step blocked
 * inside a box returns by itself and the test then reads the list. On Unix the clipboard is filled
 * and read through xclip, so its data crosses a process boundary. The test-case steps build on
 * this: they enter numbers with the locale's decimal mark, click and compare the recorded boxes.
 * Open comes before any step that touches the window.
 */
#include "WindowFixture.h"

#include "DecimalSeparator.h"
#include "ErrorDisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <utility>

#include <clocale>

using namespace tarnel::window;

// Replaces every comma, not just the first: with '.' as `separator`, "1,5" becomes "1.5".
QString Local(QString text, char16_t separator) {
    return text.replace(u',', QChar(separator));
}

TWindowFixture::TWindowFixture() {
    // A box's own nested event loop still fires this timer, which is how a box gets answered while
    // the test's call is blocked in it.
    m_watcher.setInterval(20);
    connect(&m_watcher, &QTimer::timeout, this, &TWindowFixture::AnswerModalBox);
    m_watcher.start();
}

TWindowFixture::~TWindowFixture() = default;

MainWindow& TWindowFixture::Open(std::function<char16_t()> decimalSeparator,
                                 std::unique_ptr<tarnel::window::TJournal> journal) {
    m_window.reset(); // one window at a time
    m_window = std::make_unique<MainWindow>(std::move(decimalSeparator), std::move(journal));
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get())) {
        // Keys and focus go nowhere in a window that is not active: every check after would mislead.
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    }
    // Drops boxes recorded before the window was ready, so the next TakeMessages starts from here.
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

// Handles a box in one tick when a planned answer fits it. Otherwise the first tick records it and
// sends Esc, and the next presses its first button if it is still there.
void TWindowFixture::AnswerModalBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        // Without this, a box object hidden and shown again would count as one that had already
        // ignored Esc.
        m_pendingEscape = nullptr;
        return;
    }
    if (box == m_pendingEscape) {
        // Esc did not close it: press its first button and note that.
        if (!m_seen.isEmpty()) {
            // The newest entry is this box's, added on the tick that sent Esc; the list is empty
            // if it was taken in between.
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
    seen.IconPixels = box->iconPixmap().size();
    for (QAbstractButton* button : box->buttons()) {
        // Removes the shortcut marker, so "&OK" is recorded as "OK".
        seen.Buttons.append(button->text().remove(u'&'));
    }
    seen.OwnerName = box->parentWidget() != nullptr ? box->parentWidget()->objectName() : QString();
    // A box lacking the planned button gets Esc, and the plan stays for a later box.
    if (m_nextAnswer != QMessageBox::NoButton && box->button(m_nextAnswer) != nullptr) {
        m_seen.append(seen);
        if (const std::function<void()> whileOpen = std::exchange(m_whileOpen, {})) {
            m_watcher.stop(); // `whileOpen` may wait for events, this box's among them
            whileOpen();
            m_watcher.start();
        }
        // The plan is cleared before the click, so a box opened by the click does not inherit it.
        box->button(std::exchange(m_nextAnswer, QMessageBox::NoButton))->click();
        return;
    }
    // Assumed for now; the next tick corrects it if the box is still open.
    seen.ClosedByEscape = true;
    m_seen.append(seen);
    m_pendingEscape = box;
    QTest::keyClick(box, Qt::Key_Escape);
}

bool TWindowFixture::SetClipboard(const QByteArray& data, const QString& target) {
    QClipboard* clipboard = QGuiApplication::clipboard();
#ifdef _WIN32
    // No xclip: the clipboard is Windows' own, set through Qt as another program would set it.
    auto* mime = new QMimeData;
    if (target.isEmpty()) {
        mime->setText(QString::fromUtf8(data));
    } else if (target == QStringLiteral("image/png")) {
        // Passed as a decoded image, so that Qt can offer it in Windows' own picture formats.
        mime->setImageData(QImage::fromData(data, "PNG"));
    } else {
        mime->setData(target, data);
    }
    // The clipboard takes ownership of `mime`.
    clipboard->setMimeData(mime);
    return true;
#else
    // Set up before xclip starts, so that an early change is counted too.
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
    // xclip reads its input to the end, so it would wait for more if the channel stayed open.
    xclip.closeWriteChannel();
    // xclip forks to keep serving the selection; the parent ends once it owns it.
    if (!xclip.waitForFinished(10000) || xclip.exitCode() != 0) {
        return false;
    }
    // The count covers a change that was delivered before this wait began.
    return changed.wait(5000) || changed.count() > 0;
#endif
}

QStringList TWindowFixture::ResultTexts() const {
    QStringList texts;
    for (const QLabel* label : m_window->Controls().ResultValues) {
        texts << label->text();
    }
    return texts;
}

bool TWindowFixture::SetClipboardPicture(const QColor& colour) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return SetClipboard(png, QStringLiteral("image/png"));
}

QByteArray ReadClipboard(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    // This process owns the clipboard, so it must keep serving it while xclip reads.
    QDeadlineTimer deadline(10000);
    // Waiting with waitForFinished would block the event loop that has to answer xclip's request.
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    return xclip.readAllStandardOutput();
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString LoadedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    return QString::fromUtf8(maps.readAll());
}

void TWindowTestCase::initTestCase() {
    m_separator = SystemDecimalSeparator();
    const QByteArray expected = qgetenv("TARNEL_TEST_DECIMAL_SEPARATOR");
    if (!expected.isEmpty()) {
        QCOMPARE(QString(QChar(m_separator)), QString::fromUtf8(expected));
#ifndef _WIN32
        // The C library is in that locale too, not left in "C" for want of it (Qt sets it on Unix;
        // on Windows the C library stays in "C" and the window reads Qt's locale alone).
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), expected);
#endif
    }
}

void TWindowTestCase::Enter(const QString& length, const QString& width, const QString& height,
                            const QString& mass) {
    const TMainWindowControls& c = m_fixture.Window().Controls();
    c.LengthEntry->setText(Local(length, m_separator));
    c.WidthEntry->setText(Local(width, m_separator));
    c.HeightEntry->setText(Local(height, m_separator));
    c.NetMassEntry->setText(Local(mass, m_separator));
}

QStringList TWindowTestCase::DimensionTexts() const {
    const TMainWindowControls& c = m_fixture.Window().Controls();
    return {c.LengthEntry->text(), c.WidthEntry->text(), c.HeightEntry->text()};
}

// The click returns only after the watcher has closed a box that blocks it, so that box is already
// in the list.
QList<TMessageSeen> TWindowTestCase::Calculate() {
    QTest::mouseClick(m_fixture.Window().Controls().CalculateButton, Qt::LeftButton);
    return m_fixture.TakeMessages();
}

void TWindowTestCase::ExpectErrorBox(const QList<TMessageSeen>& seen, const QString& text,
                                     const QString& line) {
    // A failed QCOMPARE returns from this function, so `seen[0]` below is reached only with
    // exactly one box.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(seen[0].Text, line.isEmpty() ? text : line + u'\n' + text);
    QCOMPARE(seen[0].Icon, QMessageBox::Critical);
    QCOMPARE(seen[0].Buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen[0].OwnerName, QStringLiteral("FTarnel"));
    QVERIFY(m_fixture.Window().isVisible());
}

#include "moc_WindowFixture.cpp"

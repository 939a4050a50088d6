#pragma once

#include "MainWindow.h"
#include "QtTranslation.h"
#include "WindowStyle.h"

#include <QApplication>
#include <QColor>
#include <QTest>

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// Texts in the tests are written with ',' for the decimal mark; this puts in `separator`.
QString Local(QString text, char16_t separator);
// What another program reads from the X11 clipboard as `target`.
QByteArray ReadClipboard(const QString& target);
// What a program writes to its standard output.
QString Run(const QString& program, const QStringList& arguments);
// The shared objects this process has loaded, as /proc lists them.
QString LoadedLibraries();

using tarnel::window::MainWindow;

// What a message box showed before the fixture answered it.
struct TMessageSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QSize IconPixels; // of the picture shown in the icon's place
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

    // Shows a new window; `decimalSeparator` and `journal` as MainWindow takes them.
    MainWindow& Open(std::function<char16_t()> decimalSeparator = {},
                     std::unique_ptr<tarnel::window::TJournal> journal = {});
    MainWindow& Window() const { return *m_window; }
    void Close();

    // Answers the next box with `button` instead of Esc, running `whileOpen` first (with the box
    // still open) when one is given.
    void AnswerNextBoxWith(QMessageBox::StandardButton button, std::function<void()> whileOpen = {}) {
        m_nextAnswer = button;
        m_whileOpen = std::move(whileOpen);
    }

    // The boxes answered since the last call, oldest first.
    QList<TMessageSeen> TakeMessages();

    // The six result labels' texts, in the order of the results.
    QStringList ResultTexts() const;

    // Puts data on the X11 clipboard from another process (xclip) and waits until this one sees it.
    static bool SetClipboard(const QByteArray& data, const QString& target = {});
    // Puts a small PNG picture, and no text, on the clipboard.
    static bool SetClipboardPicture(const QColor& colour);

private:
    void AnswerModalBox();

    std::unique_ptr<MainWindow> m_window;
    QTimer m_watcher;
    QList<TMessageSeen> m_seen;
    QPointer<QMessageBox> m_pendingEscape; // answered with Esc, not closed yet
    QMessageBox::StandardButton m_nextAnswer = QMessageBox::NoButton;
    std::function<void()> m_whileOpen;
};

// The base of the window's feature tests: a fresh window for each test under the locale's decimal
// separator (checked against TARNEL_TEST_DECIMAL_SEPARATOR), and the steps most tests take.
class TWindowTestCase : public QObject {
    Q_OBJECT

protected:
    TWindowFixture m_fixture;
    char16_t m_separator = u'.';

    QStringList ResultTexts() const { return m_fixture.ResultTexts(); }
    // What Длина, Ширина and Высота show.
    QStringList DimensionTexts() const;
    // Types the four numbers, written with ',' for the decimal mark.
    void Enter(const QString& length, const QString& width, const QString& height, const QString& mass);
    // Clicks Calculate and returns the boxes it showed.
    QList<TMessageSeen> Calculate();
    // Checks that `seen` is the application's one error box with `text`, and the window still open.
    // One error box with `text`, and with `line` above it when one is given.
    void ExpectErrorBox(const QList<TMessageSeen>& seen, const QString& text, const QString& line = {});

private slots:
    void initTestCase();
    void init() { m_fixture.Open(); }
    void cleanup() { m_fixture.Close(); }
};

// The main of one window test program.
#define TARNEL_WINDOW_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char* argv[]) {                                                                       \
        QApplication application(argc, argv);                                                                \
        tarnel::window::InstallWindowStyle();                                                                \
        tarnel::window::InstallQtTranslation(application);                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

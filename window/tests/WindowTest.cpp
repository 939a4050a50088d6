/*
 * Drives the main window with keys, clicks, menu actions and the clipboard, and checks what it
 * shows, copies, saves and prints. Qt Test calls init and cleanup around each test and each data
 * row, so every row starts from a new window with the default texts. The fixture records and
 * answers message boxes while a test is blocked in them, and the test collects the records
 * afterwards. Tables of results are written with a decimal comma and converted to the locale's
 * separator before comparing, so one table serves both kinds of locale. The clipboard and PDF
 * tests need xclip and the poppler command line tools.
 */
#include "WindowFixture.h"
#include "common/Version.h"

#include "engine/CalculateBoard.h"
#include "numtext/NumberText.h"
#include "window/BoxEntry.h"
#include "window/CalculationSheet.h"
#include "window/DecimalSeparator.h"
#include "window/DetailsDialog.h"
#include "window/ErrorDisplay.h"
#include "window/PrintModule.h"
#include "window/QtText.h"
#include "window/QtTranslation.h"
#include "window/RadioGroup.h"
#include "window/UpDown.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <clocale>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace tarnel::window;

namespace {

// Texts below are written with ',' for the decimal mark; this puts in the window's own.
QString Local(QString text, char16_t separator) {
    // Replaces every comma in the text: under a point "1,3" becomes "1.3", under a comma it stays
    // as it is. A text with commas that are not decimal marks must therefore not pass through
    // here.
    return text.replace(u',', QChar(separator));
}

QString Formatted(double value, char16_t separator) {
    // Uses the program's own formatter, so a comparison with this result shows that the window and
    // the formatter agree. The digits themselves are pinned by the tests that compare with literal
    // texts.
    return ToQString(tarnel::FormatGeneral(value, separator));
}

} // namespace

// What another program reads from the X11 clipboard as `target`.
QByteArray ReadClipboard(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    // This process owns the clipboard, so it must keep serving it while xclip reads.
    QDeadlineTimer deadline(10000);
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    // After the deadline this returns whatever has arrived so far, so an unanswered request ends
    // as a failed comparison and not as a hang.
    return xclip.readAllStandardOutput();
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started leaves the output empty, so the caller notices it as
    // missing text; the exit code is not looked at.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Works where /proc exists. The text is a snapshot of the files mapped at this moment, each with
// its path, so it has to be read again after anything that may load a library.
QString LoadedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    return QString::fromUtf8(maps.readAll());
}

// The tests share only the fixture and the separator. The separator is found once for the run,
// while the window is replaced for each test, so a test must fetch its window anew and not keep a
// reference for another test.
class TWindowTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture m_fixture;
    // Holds this value only until initTestCase runs, which Qt Test does before the first data
    // function and the first test.
    char16_t m_separator = u'.';

    // The order is that of the expected lists: force, stack load, edge crush, burst, crease tear,
    // grade. The grade must stay last, because one test reads it with last().
    QList<QLabel*> ResultLabels() {
        MainWindow& w = m_fixture.Window();
        return {w.Controls().ForceValue(), w.Controls().StackLoadValue(),  w.Controls().EdgeCrushValue(),
                w.Controls().BurstValue(), w.Controls().CreaseTearValue(), w.Controls().GradeValue()};
    }
    QStringList ResultTexts() {
        QStringList texts;
        for (const QLabel* label : ResultLabels()) {
            texts << label->text();
        }
        return texts;
    }
    // setText sends no key events and is not held back by a validator, so tests can put in words
    // such as "old" and padded numbers such as " 400,0 ".
    void Enter(const QString& length, const QString& width, const QString& height, const QString& mass) {
        MainWindow& w = m_fixture.Window();
        w.Controls().LengthEntry->setText(Local(length, m_separator));
        w.Controls().WidthEntry->setText(Local(width, m_separator));
        w.Controls().HeightEntry->setText(Local(height, m_separator));
        w.Controls().NetMassEntry->setText(Local(mass, m_separator));
    }
    // Clicks Calculate and returns the boxes it showed.
    QList<TMessageSeen> Calculate() {
        // The click is handled before mouseClick returns, including a box run inside the handler,
        // which the fixture's timer answers. Taking the messages empties the record, so the next
        // call returns only newer boxes.
        QTest::mouseClick(m_fixture.Window().Controls().CalculateButton, Qt::LeftButton);
        return m_fixture.TakeMessages();
    }
    void ExpectErrorBox(const QList<TMessageSeen>& seen, const QString& text) {
        // Must come first, since the lines below index seen[0]. On failure the macros return from
        // this helper only; the test is marked as failed, but its remaining lines still run.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
        QCOMPARE(seen[0].Text, text);
        QCOMPARE(seen[0].Icon, QMessageBox::Critical);
        QCOMPARE(seen[0].Buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen[0].OwnerName, QStringLiteral("FTarnel"));
        QVERIFY(m_fixture.Window().isVisible());
    }

private slots:
    void initTestCase() {
        m_separator = SystemDecimalSeparator();
        const QByteArray expected = qgetenv("TARNEL_TEST_DECIMAL_SEPARATOR");
        // The variable states which separator the run is meant to have. If the wanted locale is
        // not installed, the process may fall back to a point, and a run meant for the comma would
        // then test the wrong case without a sign. When the variable is unset, the separator found
        // is accepted.
        if (!expected.isEmpty()) {
            QCOMPARE(QString(QChar(m_separator)), QString::fromUtf8(expected));
            // The C library is in that locale too, not left in "C" for want of it.
            QCOMPARE(QByteArray(std::localeconv()->decimal_point), expected);
        }
    }
    void init() { m_fixture.Open(); }
    void cleanup() { m_fixture.Close(); }

    void startsWithTheDefaults() {
        MainWindow& w = m_fixture.Window();
        QCOMPARE(w.windowTitle(), QStringLiteral("Определение характеристик гофрокартона по ГОСТ 9142-90"));
        QCOMPARE(w.size(), QSize(564, 351));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.DecimalSeparator(), m_separator);
        for (QLineEdit* edit :
             {w.Controls().LengthEntry, w.Controls().WidthEntry, w.Controls().HeightEntry}) {
            QVERIFY(edit->text().isEmpty());
        }
        QCOMPARE(w.Controls().NetMassEntry->text(), QStringLiteral("3"));
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        // The spin control holds its own number beside the entry's text. Both have to start at 8,
        // because this number is what comes back when a typed count is refused.
        QCOMPARE(w.Controls().StackCountSpin->Position(), 8);
        // Index 2 is the "не оговорен" term, so the data rows with storage term 2 use the default.
        QCOMPARE(w.Controls().StorageTermList->currentIndex(), 2);
        QCOMPARE(w.Controls().StorageTermList->currentText(), QStringLiteral("не оговорен"));
        QVERIFY(!w.Controls().StorageTermList->isEditable());
        QCOMPARE(w.Controls().BoardTypeGroup->ItemIndex(), 0);
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
        // With no default button, Return in an entry presses nothing; enterDoesNotCalculate
        // depends on this.
        QVERIFY(!w.Controls().CalculateButton->isDefault() && !w.Controls().CalculateButton->autoDefault());
        QVERIFY(!w.Controls().CloseButton->isDefault() && !w.Controls().CloseButton->autoDefault());
        // The picture is drawn at the size shown, and at twice it for scaled screens.
        QCOMPARE(QImageReader(QStringLiteral(":/images/header.jpg")).size(), QSize(548, 138));
        QCOMPARE(QImageReader(QStringLiteral(":/images/header@2x.jpg")).size(), QSize(1096, 276));
        QCOMPARE(QImageReader(QStringLiteral(":/images/header.jpg")).format(), QByteArray("jpeg"));
        // Polled, because the pixmap may reach its final size only after the window has been
        // shown.
        QTRY_COMPARE(w.Controls().HeaderPicture->pixmap().size(), QSize(548, 138));
        // Compares a list, so both the set of sizes and their ascending order count.
        QCOMPARE(w.windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}}));
    }

    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("Image1") << "Image1" << QRect(8, 8, 548, 138);
        QTest::newRow("Edit1") << "Edit1" << QRect(8, 184, 57, 21);
        QTest::newRow("Edit2") << "Edit2" << QRect(72, 184, 57, 21);
        QTest::newRow("Edit3") << "Edit3" << QRect(136, 184, 57, 21);
        QTest::newRow("Edit4") << "Edit4" << QRect(216, 184, 41, 21);
        QTest::newRow("ComboBox1") << "ComboBox1" << QRect(8, 224, 129, 21);
        QTest::newRow("Edit5") << "Edit5" << QRect(160, 224, 57, 21);
        // The spin control touches its entry: Edit5 starts at x 160 and is 57 wide, so UpDown1
        // begins at 217. If one of the two is moved, the other row has to change with it.
        QTest::newRow("UpDown1") << "UpDown1" << QRect(217, 224, 16, 21);
        QTest::newRow("Button1") << "Button1" << QRect(480, 152, 75, 25);
        QTest::newRow("Button2") << "Button2" << QRect(480, 184, 75, 25);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(362, 152, 112, 53);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // findChild looks the control up by object name and searches nested children too. The
        // geometry compared below is relative to the control's own parent.
        const auto* control = m_fixture.Window().findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), rect);
    }

    // Checks the labels under the font actually in use, since a wider font can cut a text off or
    // push a label into its neighbour although every position is right. Only direct children of
    // the window are examined, so texts inside the radio group are left out.
    void labelsAreWholeAndOverlapNothing() {
        MainWindow& w = m_fixture.Window();
        const QList<QWidget*> controls = w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (const QLabel* label : w.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The picture is no text label, so it has no text width to check. It still takes part
            // below as a control that the other labels must not overlap.
            if (label == w.Controls().HeaderPicture) {
                continue;
            }
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            QVERIFY2(w.rect().contains(label->geometry()), qPrintable(label->objectName()));
            for (const QWidget* other : controls) {
                if (other != label && other->isVisible()) {
                    // Rectangles that only touch do not intersect, so a label may end exactly
                    // where the next control begins. Hidden controls are passed over, as they
                    // cover nothing.
                    QVERIFY2(!label->geometry().intersects(other->geometry()),
                             qPrintable(label->objectName() + " overlaps " + other->objectName()));
                }
            }
        }
    }

    // Only the corner is pinned here, because a label's width follows from its text and font;
    // labelsAreWholeAndOverlapNothing looks at the widths.
    void labelsTopLeftAsLaidOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("topLeft");
        const QList<std::pair<const char*, QPoint>> labels{
            {"Label1", {8, 152}},    {"Label2", {8, 168}},  {"Label3", {72, 168}},   {"Label4", {136, 168}},
            {"Label5", {216, 152}},  {"Label6", {8, 208}},  {"Label7", {160, 208}},  {"Label8", {8, 248}},
            {"Label10", {464, 248}}, {"Label9", {8, 264}},  {"Label11", {464, 264}}, {"Label12", {8, 280}},
            {"Label14", {464, 280}}, {"Label13", {8, 296}}, {"Label15", {464, 296}}, {"Label16", {8, 312}},
            {"Label17", {464, 312}}, {"Label18", {8, 328}}, {"Label19", {464, 328}}};
        for (const auto& [name, topLeft] : labels) {
            QTest::newRow(name) << QString::fromLatin1(name) << topLeft;
        }
    }
    void labelsTopLeftAsLaidOut() {
        QFETCH(QString, name);
        QFETCH(QPoint, topLeft);
        const auto* label = m_fixture.Window().findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->pos(), topLeft);
    }

    void calculateShowsTheResults_data() {
        QTest::addColumn<QStringList>("entries"); // length, width, height, mass
        QTest::addColumn<int>("storageTerm");
        QTest::addColumn<int>("stackCount");
        QTest::addColumn<int>("boardType");
        QTest::addColumn<QStringList>("shown");
        // In these rows the force equals 9.81 x mass x (count - 1) x a factor that goes with the
        // storage term: 1.6 for index 0, 1.65 for 1 and 1.85 for 2. Here that is 9.81 x 3 x 7 x
        // 1.85 = 381.1185. The second figure is 0.082 times the first, here 31.251717. This helps
        // when working out a new row.
        QTest::newRow("worked example") << QStringList{"400", "300", "250", "3"} << 2 << 8 << 0
                                        << QStringList{"381,1185", "31,251717", "2,2", "0,7", "4", "Т-21"};
        QTest::newRow("five-layer 600") << QStringList{"600", "400", "300", "12"} << 0 << 10 << 1
                                        << QStringList{"1695,168", "139,003776", "2,6", "0,7", "4", "П-31"};
        QTest::newRow("three-layer 380") << QStringList{"380", "280", "160", "20"} << 1 << 12 << 0
                                         << QStringList{"3561,03", "292,00446", "6,7", "1,3", "10", "Т-27"};
        QTest::newRow("five-layer 500") << QStringList{"500", "400", "300", "25"} << 2 << 15 << 1
                                        << QStringList{"6351,975", "520,86195", "7", "0,9", "6", "П-33"};
        // Spaces around a number, an exponent and a decimal mark must all be read: "3e2" is 300
        // and "2,5" is two and a half. A stack of one box has nothing above it, so the count minus
        // one is 0 and the first two results are 0.
        QTest::newRow("decimal entries") << QStringList{" 400,0 ", "3e2", "250", "2,5"} << 2 << 1 << 0
                                         << QStringList{"0", "0", "2,2", "0,7", "4", "Т-21"};
    }
    void calculateShowsTheResults() {
        QFETCH(QStringList, entries);
        QFETCH(int, storageTerm);
        QFETCH(int, stackCount);
        QFETCH(int, boardType);
        QFETCH(QStringList, shown);
        MainWindow& w = m_fixture.Window();
        Enter(entries[0], entries[1], entries[2], entries[3]);
        w.Controls().StorageTermList->setCurrentIndex(storageTerm);
        w.Controls().StackCountSpin->SetPosition(stackCount);
        w.Controls().BoardTypeGroup->SetItemIndex(boardType);
        // An empty list proves that the calculation ran through without showing any box.
        QVERIFY(Calculate().isEmpty());
        QStringList expected;
        for (const QString& text : shown) {
            expected << Local(text, m_separator);
        }
        QCOMPARE(ResultTexts(), expected);
        // The same entries again give the same labels.
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(ResultTexts(), expected);
    }

    // Each failure after a full calculation of a 400 x 400 x 400 box of 25 kg (Т-26): the results
    // the failed calculation produced, "-" for those it did not, and every label kept when no
    // calculation ran because an entry could not be read.
    void aFailureLeavesNoEarlierResult_data() {
        QTest::addColumn<QStringList>("entries"); // length, width, height, mass
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("labels");
        // What the first calculation of the test leaves in the labels, with the default count of 8
        // and the default term: 9.81 x 25 x 7 x 1.85 = 3175.9875. A row that expects this list
        // expects that nothing was touched.
        const QStringList earlier{"3175,9875", "260,430975", "5,7", "0,9", "6", "Т-26"};
        // The first two results do not depend on the dimensions, so they are already there when
        // the zero width stops the calculation; they equal those of the 400 x 300 x 250 example
        // because mass, count and term are the same.
        QTest::newRow("division by zero")
            << QStringList{"400", "0", "250", "3"} << "Floating point division by zero."
            << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // Zero length with zero width is told apart from a zero width alone: 0/0 is an invalid
        // operation in floating point, while a nonzero number divided by zero is a division by
        // zero.
        QTest::newRow("invalid operation")
            << QStringList{"0", "0", "250", "3"} << "Invalid floating point operation."
            << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // 1e307 can still be read as a number, but 9.81 x 1e307 x 7 x 1.85 is about 1.3e309,
        // beyond the largest double of about 1.8e308. The very first result fails, so every label
        // shows "-".
        QTest::newRow("force overflows")
            << QStringList{"400", "300", "250", "1e307"} << "Floating point overflow."
            << QStringList{"-", "-", "-", "-", "-", "-"};
        // The length lies just below the largest double, so the entry itself is accepted and the
        // overflow comes later, after the first two results have been produced.
        QTest::newRow("shape factor overflows")
            << QStringList{"1,79769313486231e308", "1e-300", "250", "3"} << "Floating point overflow."
            << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // Has the same message as the two rows above but another outcome: 1e400 does not fit a
        // double, so reading the entry fails, no calculation starts and the earlier labels stay.
        QTest::newRow("entry overflows")
            << QStringList{"400", "1e400", "250", "3"} << "Floating point overflow." << earlier;
        // Three entries are empty, yet only one box appears: reading stops at the first entry that
        // fails.
        QTest::newRow("entry empty") << QStringList{"", "", "", "3"}
                                     << "'' is not a valid floating point value." << earlier;
        // The letter inside the number is a Cyrillic one, and the message must quote the entry
        // exactly as it stands.
        QTest::newRow("entry not a number") << QStringList{"500", "300", "25х0", "3"}
                                            << "'25х0' is not a valid floating point value." << earlier;
    }
    void aFailureLeavesNoEarlierResult() {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QStringList, labels);
        Enter("400", "400", "400", "25");
        QVERIFY(Calculate().isEmpty());
        // Makes sure that the labels are filled before the failing calculation. Otherwise a "-"
        // could be left from the start and would prove nothing.
        QCOMPARE(ResultTexts().last(), QStringLiteral("Т-26"));
        Enter(entries[0], entries[1], entries[2], entries[3]);
        ExpectErrorBox(Calculate(), message);
        QStringList expected;
        for (const QString& text : labels) {
            expected << Local(text, m_separator);
        }
        QCOMPARE(ResultTexts(), expected);
    }

    // The dimensions are empty in a new window, so a click fails while reading them. Before any
    // calculation the kept labels are the start texts, with "0" for the numbers and not "-".
    void atStartAnEmptyEntryKeepsTheStartTexts() {
        ExpectErrorBox(Calculate(), QStringLiteral("'' is not a valid floating point value."));
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
    }

    void stackCountOutsideTheRangeIsPutBack_data() {
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("used");
        // The typed number is above the range, whose ends 0 and 100 are accepted in rows below, so
        // the 8 held by the spin control comes back.
        QTest::newRow("150") << 0 << "150"
                             << "8";
        QTest::newRow("word") << 0 << "штабель"
                              << "8";
        // One step up moves the held number from 8 to 9. Getting 9 back shows that a refused text
        // is replaced by the last valid count and not by the default.
        QTest::newRow("after spin") << 1 << "-3"
                                    << "9";
        QTest::newRow("valid 100") << 0 << "100"
                                   << "100";
        QTest::newRow("valid 0") << 0 << "0"
                                 << "0";
        // An accepted text is rewritten in its plain form as well: "0000" becomes "0", and " 012 "
        // below becomes "12".
        QTest::newRow("leading zeros") << 0 << "0000"
                                       << "0";
        QTest::newRow("padded 9") << 0 << "9 "
                                  << "9";
        QTest::newRow("padded 12") << 0 << " 012 "
                                   << "12";
    }
    void stackCountOutsideTheRangeIsPutBack() {
        QFETCH(int, stepsBefore);
        QFETCH(QString, typed);
        QFETCH(QString, used);
        MainWindow& w = m_fixture.Window();
        for (int k = 0; k < stepsBefore; ++k) {
            QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton);
        }
        Enter("400", "300", "250", "3");
        w.Controls().StackCountEntry->setText(typed);
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(w.Controls().StackCountEntry->text(), used);
        // Built with the corrected count and not the typed one, so the comparison shows that the
        // calculation itself used the count put back, beyond the entry merely displaying it. The
        // term and board type match the window's defaults, which this test leaves alone.
        tarnel::TBoxInput input{400,
                                300,
                                250,
                                3,
                                tarnel::TStorageTerm::NotSpecified,
                                used.toInt(),
                                tarnel::TBoardType::ThreeLayer};
        QCOMPARE(w.Controls().ForceValue()->text(),
                 Formatted(tarnel::CalculateBoard(input).CompressionForce, m_separator));
    }

    // The correction of the count does not depend on the other entries: the empty length stops the
    // calculation, and 8 must be back all the same.
    void stackCountIsPutBackEvenWhenAnEntryFails() {
        MainWindow& w = m_fixture.Window();
        w.Controls().StackCountEntry->setText(QStringLiteral("150"));
        ExpectErrorBox(Calculate(), QStringLiteral("'' is not a valid floating point value."));
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
    }

    void spinButtonsAndArrowKeysStepWithinTheRange() {
        MainWindow& w = m_fixture.Window();
        // Focus goes to the entry, and the keys are sent there too, so this covers arrow keys
        // typed in the text box and not on the spin control. The count goes from 8 to 9, down
        // twice to 7, and a click on the up button brings it back to 8.
        w.Controls().StackCountEntry->setFocus();
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Up);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("9"));
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Down);
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Down);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("7"));
        QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        // At the upper end both ways of stepping up are tried, a click and a key. A wrapping
        // control would show a low number here; the lower end is tried in the same way below.
        w.Controls().StackCountSpin->SetPosition(100);
        QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton);
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Up);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("100")); // no wrap-around
        w.Controls().StackCountSpin->SetPosition(0);
        QTest::mouseClick(w.Controls().StackCountSpin->DownButton(), Qt::LeftButton);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("0"));
    }

    void tabCyclesInTheLaidOutOrder() {
        MainWindow& w = m_fixture.Window();
        // Selects the second radio button, so that its text in the recorded order proves that Tab
        // stops at the checked button and not simply at the first.
        w.Controls().BoardTypeGroup->SetItemIndex(1);
        w.Controls().LengthEntry->setFocus();
        // Waits for the focus to arrive, because the loop below sends its first key to whatever
        // widget has it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Controls().LengthEntry));
        QStringList order;
        // There are nine stops, so nine presses lead back to the start: Edit1 itself is recorded
        // last.
        for (int k = 0; k < 9; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget* focus = QApplication::focusWidget();
            const auto* radio = qobject_cast<const QRadioButton*>(focus);
            // Radio buttons are recorded by their text, which tells them apart and shows which one
            // was reached.
            order << (radio != nullptr ? radio->text() : focus->objectName());
        }
        // Only the checked radio button takes part, then the cycle starts again.
        QCOMPARE(order, (QStringList{"Edit2", "Edit3", "Edit4", "ComboBox1", "Edit5", "Button1", "Button2",
                                     "Пятислойный", "Edit1"}));
    }

    void enterDoesNotCalculate() {
        MainWindow& w = m_fixture.Window();
        // The entries are valid on purpose: had a key started a calculation, it would have
        // succeeded and replaced the start texts compared below.
        Enter("400", "300", "250", "3");
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_Return);
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_Escape);
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
        QVERIFY(w.isVisible());
    }

    // The window asks the given function for its separator, and the lambda reads a local variable,
    // so the test can change the locale's answer while the window is open. The expected text is
    // written out with a comma and not passed through Local, since the separator here is
    // independent of the run's locale.
    void localeChangeTakesTheNewSeparator() {
        char16_t separator = u'.';
        // Replaces the window that init opened, so the reference has to be taken from this call.
        MainWindow& w = m_fixture.Open([&separator] { return separator; });
        Enter("400", "300", "250", "3");
        separator = u',';
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers the event before it returns, so the new separator is in force on the
        // next line. With the point still in force, "300,0" could not be read and a box would
        // appear.
        QApplication::sendEvent(&w, &change);
        w.Controls().WidthEntry->setText(QStringLiteral("300,0"));
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(w.Controls().ForceValue()->text(), QStringLiteral("381,1185"));
    }

    // An entry takes its caption as the accessible name. A result takes it as the description
    // only, because a name set on the label would be read out in place of the value.
    void accessibleNamesFollowTheLabels() {
        MainWindow& w = m_fixture.Window();
        QCOMPARE(w.Controls().LengthEntry->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::Length)->text());
        QCOMPARE(w.Controls().WidthEntry->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::Width)->text());
        QCOMPARE(w.Controls().HeightEntry->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::Height)->text());
        QCOMPARE(w.Controls().NetMassEntry->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::NetMass)->text());
        QCOMPARE(w.Controls().StackCountEntry->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::StackCount)->text());
        QCOMPARE(w.Controls().StorageTermList->accessibleName(),
                 w.Controls().Caption(form::TCaptionId::StorageTerm)->text());
        QCOMPARE(w.Controls().ForceValue()->accessibleDescription(),
                 w.Controls().Caption(form::TCaptionId::CompressionForce)->text());
        QCOMPARE(w.Controls().GradeValue()->accessibleDescription(),
                 w.Controls().Caption(form::TCaptionId::Grade)->text());
        QVERIFY(w.Controls().ForceValue()->accessibleName().isEmpty()); // so its name is the value shown
    }

    void contextMenuOpensOutsideTheEditBoxes() {
        MainWindow& w = m_fixture.Window();
        QCOMPARE(w.Controls().ContextMenu->actions().first(), w.Controls().PasteBoxAction);
        QCOMPARE(w.Controls().PasteBoxAction->text(), QStringLiteral("Вставить ящик из буфера"));
        // The event is built by hand with both a local and a global position, so the test does not
        // depend on a simulated click producing it.
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 w.Controls().LengthEntry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().LengthEntry, &onEdit);
        QVERIFY(!w.Controls().ContextMenu->isVisible());
        // The entry opens a menu of its own. That popup has to go first, or it would stay in front
        // of the rest of the test.
        if (QWidget* editMenu = QApplication::activePopupWidget()) {
            editMenu->close();
        }
        QTest::mouseClick(w.Controls().Caption(form::TCaptionId::StackLoad), Qt::RightButton);
        QContextMenuEvent onLabel(
            QContextMenuEvent::Mouse, QPoint(5, 5),
            w.Controls().Caption(form::TCaptionId::StackLoad)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().Caption(form::TCaptionId::StackLoad), &onLabel);
        // Polled, because the menu may become visible only after the event has been handled.
        QTRY_VERIFY(w.Controls().ContextMenu->isVisible());
        w.Controls().ContextMenu->close();
    }

    void pasteFillsTheDimensions_data() {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("valuesUnderComma"); // where the comma separator reads otherwise
        const QList<double> box{300, 200, 150};
        QTest::newRow("300x200x150") << QByteArray("300x200x150") << box << box;
        // A point is read as a decimal mark under both separators, so the two lists are the same.
        QTest::newRow("decimal") << QByteArray("250.5x200x100") << QList<double>{250.5, 200, 100}
                                 << QList<double>{250.5, 200, 100};
        QTest::newRow("cyrillic") << QByteArray("300 х 200 х 150 мм") << box << box;
        QTest::newRow("words first") << QByteArray("Ящик 600х400х300 мм") << QList<double>{600, 400, 300}
                                     << QList<double>{600, 400, 300};
        QTest::newRow("named") << QByteArray("L=600 W=400 H=300") << QList<double>{600, 400, 300}
                               << QList<double>{600, 400, 300};
        // The comma after 300 is followed by a space and so belongs to no number, even under a
        // comma locale. The mass is a fourth number and is ignored.
        QTest::newRow("box and mass") << QByteArray("Размер 600х400х300, масса 12 кг")
                                      << QList<double>{600, 400, 300} << QList<double>{600, 400, 300};
        QTest::newRow("Box prefix") << QByteArray("Box 300x200x150") << box << box;
        QTest::newRow("tab first") << QByteArray("\t300x200x150") << box << box;
        // The comma is a decimal mark only where the locale says so. Under a point it merely
        // separates, giving 600, 5, 400 and 300, of which the first three are taken; under a comma
        // the text holds 600.5, 400 and 300.
        QTest::newRow("decimal comma")
            << QByteArray("600,5х400х300") << QList<double>{600, 5, 400} << QList<double>{600.5, 400, 300};
        // The escape takes exactly four hex digits, so the digits after it are text: "1", a
        // no-break space, "200". The space groups thousands, and the number is 1200.
        QTest::newRow("no-break space") << QByteArray("1\u00A0200х400х300") << QList<double>{1200, 400, 300}
                                        << QList<double>{1200, 400, 300};
        // A minus counts as a sign only at the start of the text here; after an "x" it is taken as
        // part of the separator, which gives -300, 200 and 150.
        QTest::newRow("signs") << QByteArray("-300x-200x-150") << QList<double>{-300, 200, 150}
                               << QList<double>{-300, 200, 150};
    }
    void pasteFillsTheDimensions() {
        QFETCH(QByteArray, clipboard);
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, valuesUnderComma);
        const QList<double> expected = m_separator == u',' ? valuesUnderComma : values;
        MainWindow& w = m_fixture.Window();
        // Returns once this process has noticed the new clipboard contents; triggering the action
        // earlier could paste the contents left by a previous test.
        QVERIFY(TWindowFixture::SetClipboard(clipboard));
        w.Controls().PasteBoxAction->trigger();
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        const QList<QLineEdit*> boxes{w.Controls().LengthEntry, w.Controls().WidthEntry,
                                      w.Controls().HeightEntry};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(boxes[k]->text(), Formatted(expected[k], m_separator));
            // What was pasted reads back as the same number.
            QCOMPARE(tarnel::ParseLocaleNumber(Utf16View(boxes[k]->text()), m_separator).Value, expected[k]);
        }
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"})); // nothing is calculated
    }

    void pasteOfFewerThanThreeNumbersShowsTheHint_data() {
        QTest::addColumn<QByteArray>("clipboard");
        for (const char* text : {"", "abc", "300", "300x200", ".5", "-300"}) {
            // The first text is empty and would give the row no name, so it gets one of its own.
            QTest::newRow(*text != 0 ? text : "empty") << QByteArray(text);
        }
    }
    void pasteOfFewerThanThreeNumbersShowsTheHint() {
        QFETCH(QByteArray, clipboard);
        MainWindow& w = m_fixture.Window();
        // Gives the dimensions known texts, so that the comparison at the end shows whether the
        // refused paste has written to any of them.
        Enter("1", "2", "3", "4");
        QVERIFY(TWindowFixture::SetClipboard(clipboard));
        w.Controls().PasteBoxAction->trigger();
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("Information"));
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"1", "2", "3"}));
    }

    // Differs from the row with an empty text: here the clipboard offers a picture and no text
    // format at all. The same hint must appear, and the dimensions must stay as they were.
    void pasteWithoutTextShowsTheHint() {
        MainWindow& w = m_fixture.Window();
        w.Controls().LengthEntry->setText(QStringLiteral("1"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QVERIFY(TWindowFixture::SetClipboard(png, QStringLiteral("image/png")));
        w.Controls().PasteBoxAction->trigger();
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("Information"));
        QCOMPARE(seen[0].Icon, QMessageBox::Information);
        QCOMPARE(seen[0].Text,
                 QStringLiteral("Для вставки размеров ящика в буфере должен быть текст формата: "
                                "длина х ширина х высота"));
        QCOMPARE(seen[0].Buttons, QStringList{QStringLiteral("OK")});
        // A box with only an OK button must still close on Esc; the fixture takes this flag back
        // when it has to press the button itself.
        QVERIFY(seen[0].ClosedByEscape);
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"1", "", ""}));
    }

    void pasteOverflowChangesNoBox() {
        MainWindow& w = m_fixture.Window();
        Enter("old", "old", "old", "3");
        // The first and third numbers are valid and only the middle one is too large. If the
        // numbers were written as they were read, the length would already show 300; the old texts
        // prove that all three are read before any entry is changed.
        QVERIFY(TWindowFixture::SetClipboard("300x1e400x150"));
        w.Controls().PasteBoxAction->trigger();
        ExpectErrorBox(m_fixture.TakeMessages(), QStringLiteral("Floating point overflow."));
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"old", "old", "old"}));
    }

    void ctrlVOfABoxIntoADimensionFillsAllThree() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("600х400х300"));
        // The focus is on one entry, yet the paste must fill all three, because the clipboard text
        // holds a whole box.
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"600", "400", "300"}));
        QVERIFY(Calculate().isEmpty());
        // Shift+Insert into the height, with the box's own numbers, does the same.
        Enter("", "", "", "3");
        w.Controls().HeightEntry->setFocus();
        QTest::keyClick(w.Controls().HeightEntry, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"600", "400", "300"}));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
    }

    void ctrlVOfOneNumberPastesAsTyped() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("12,5"));
        // The entry starts with "3" and a paste inserts at the cursor, so the old text has to go
        // first.
        w.Controls().NetMassEntry->clear();
        w.Controls().NetMassEntry->setFocus();
        QTest::keyClick(w.Controls().NetMassEntry, Qt::Key_V, Qt::ControlModifier);
        // Compared without Local, because an ordinary paste does not convert: the comma stays even
        // where the separator is a point.
        QCOMPARE(w.Controls().NetMassEntry->text(), QStringLiteral("12,5"));
        // A number in a dimension entry, and a text of fewer than three numbers, paste as typed.
        QVERIFY(TWindowFixture::SetClipboard("250"));
        w.Controls().WidthEntry->setFocus();
        QTest::keyClick(w.Controls().WidthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Controls().WidthEntry->text(), QStringLiteral("250"));
        // Two numbers are no box, so the text goes whole into the entry with the focus. The width
        // still shows 250 from the step before, and no hint appears, unlike with the window's own
        // paste action.
        QVERIFY(TWindowFixture::SetClipboard("300x200"));
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text()}),
                 (QStringList{"300x200", "250"}));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
    }

    void theEntrysOwnPasteKnowsBoxes() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("600х400х300"));
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 w.Controls().WidthEntry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().WidthEntry, &onEdit);
        QMenu* menu = nullptr;
        // The assignment inside the condition is repeated at every poll, so menu holds the popup
        // as soon as one is open.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        auto* paste = StandardPasteAction(*menu);
        QVERIFY(paste != nullptr);
        // The action belongs to the menu, which may delete itself when closed, so the action has
        // to be triggered first.
        paste->trigger();
        menu->close();
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                              w.Controls().HeightEntry->text()}),
                 (QStringList{"600", "400", "300"}));
    }

    void entryMenuFollowsTheDesktopLanguage() {
        MainWindow& w = m_fixture.Window();
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 w.Controls().NetMassEntry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().NetMassEntry, &onEdit);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        auto* paste = StandardPasteAction(*menu);
        QVERIFY(paste != nullptr);
        // Copied before the menu closes, for the action may go with it. The mnemonic mark is
        // removed, and so is everything from the tab on, where a menu text carries its shortcut:
        // "&Paste\tCtrl+V" becomes "Paste".
        const QString text = paste->text().remove(u'&').section(u'\t', 0, 0);
        menu->close();
        QCOMPARE(text, QLocale().language() == QLocale::Russian ? QStringLiteral("Вставить")
                                                                : QStringLiteral("Paste"));
    }

    void f9AndCtrlReturnCalculateFromAnywhere_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Tries controls of different kinds, since entries, the list and a button each handle keys
        // in their own way and could swallow the shortcut. Key and modifiers travel as plain
        // integers in the table and are cast back in the test.
        for (const char* name : {"Edit1", "Edit4", "ComboBox1", "Edit5", "Button2"}) {
            QTest::newRow(qPrintable(QStringLiteral("F9 in %1").arg(name)))
                << name << int(Qt::Key_F9) << int(Qt::NoModifier);
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Return in %1").arg(name)))
                << name << int(Qt::Key_Return) << int(Qt::ControlModifier);
        }
    }
    void f9AndCtrlReturnCalculateFromAnywhere() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        auto* control = w.findChild<QWidget*>(focus);
        control->setFocus();
        // The key goes to this control, so it must really hold the focus, as it would for a user.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        // The grade is the last of the six results, so its text shows that the calculation ran to
        // the end.
        QCOMPARE(w.Controls().GradeValue()->text(), QStringLiteral("Т-21"));
    }

    void resultItemsFollowTheLastFullCalculation() {
        MainWindow& w = m_fixture.Window();
        QStringList texts;
        for (const QAction* action : w.Controls().ContextMenu->actions()) {
            // Separators are recorded as "|", so the comparison fixes the groups of the menu as
            // well as the order of its items.
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        }
        QCOMPARE(texts, (QStringList{"Вставить ящик из буфера", "Копировать результаты", "Обоснование марки…",
                                     "Сохранить расчёт в PDF…", "Печать…", "|", "О программе"}));
        QCOMPARE(w.Controls().CopyResultsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(w.Controls().DetailsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(w.Controls().SavePdfAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(w.Controls().PrintAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        const QList<QAction*> items{w.Controls().CopyResultsAction, w.Controls().DetailsAction,
                                    w.Controls().SavePdfAction, w.Controls().PrintAction};
        // Two separate checks, because one is not the opposite of the other: if only some of the
        // four items were enabled, both would fail.
        const auto enabled = [&items] {
            return std::all_of(items.begin(), items.end(), [](const QAction* a) { return a->isEnabled(); });
        };
        const auto disabled = [&items] {
            return std::none_of(items.begin(), items.end(), [](const QAction* a) { return a->isEnabled(); });
        };
        QVERIFY(disabled());
        QVERIFY(w.Controls().PasteBoxAction->isEnabled() && w.Controls().AboutAction->isEnabled());
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QVERIFY(enabled());
        // Typing afterwards changes nothing the items describe.
        w.Controls().LengthEntry->setText(QStringLiteral("999"));
        // The items work from the stored calculation, which keeps the 400 it was made with
        // although the entry now shows 999.
        QCOMPARE(w.LastCalculation()->Input.Length, 400.0);
        // The zero width lets the first two results through and fails on the rest, so a partly
        // finished calculation must switch the items off too.
        Enter("400", "0", "250", "3");
        // The returned error box is not examined here; the call still removes it from the record.
        Calculate();
        QVERIFY(disabled());
    }

    void copyGivesTwoColumnsAndATable() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // The focus is in a text entry, which has a copy command of its own, so this also shows
        // that the window's shortcut gets through from there.
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QList<std::pair<const char*, const char*>> lines{
            {"Метод", "ГОСТ 9142-90"},
            {"Длина, мм", "400"},
            {"Ширина, мм", "300"},
            {"Высота, мм", "250"},
            {"Предельная масса нетто, кг", "3"},
            {"Срок хранения продукции", "не оговорен"},
            {"Тип гофрокартона", "Трехслойный"},
            {"Число ящиков в штабеле, шт", "8"},
            {"Усилие сопротивления сжатию ящика, Н", "381,1185"},
            {"Масса груза, которую может выдержать ящик при штабелировании, кг", "31,251717"},
            {"Сопротивление торцевому сжатию гофрокартона вдоль гофра, кН/м", "2,2"},
            {"Сопротивление продавливанию, МПа", "0,7"},
            {"Удельное сопротивление разрыву по линии рилевки в поперечном направлении кН/м", "4"},
            {"Марка гофрокартона", "Т-21"}};
        QString expected;
        for (const auto& [label, value] : lines) {
            // Only the value goes through Local. Labels such as "Длина, мм" contain a comma that
            // is punctuation and must stay under every separator.
            expected +=
                QString::fromUtf8(label) + u'\t' + Local(QString::fromUtf8(value), m_separator) + u'\n';
        }
        // Read back by another program, as a spreadsheet or a letter would.
        QCOMPARE(QString::fromUtf8(ReadClipboard(QStringLiteral("UTF8_STRING"))), expected);
        // The same copy offers a second format. Two sample cells are looked for and not the whole
        // text, so the markup around them may change.
        const QString html = QString::fromUtf8(ReadClipboard(QStringLiteral("text/html")));
        QVERIFY2(html.contains(QStringLiteral("<tr><td>Марка гофрокартона</td><td>Т-21</td></tr>")),
                 qPrintable(html));
        QVERIFY(html.contains(Local(QStringLiteral("<td>381,1185</td>"), m_separator)));
    }

    void detailsShowEveryGradeAgainstTheRequirements() {
        MainWindow& w = m_fixture.Window();
        // The same box as the "three-layer 380" row, which needs the top grade Т-27. Lower grades
        // therefore fall short, and the marks for that can be checked.
        Enter("380", "280", "160", "20");
        w.Controls().StorageTermList->setCurrentIndex(1);
        w.Controls().StackCountSpin->SetPosition(12);
        QVERIFY(Calculate().isEmpty());
        // The trigger returns while the dialog is open, and the fixture leaves it alone, because
        // its watcher answers message boxes only. The test has to close the dialog itself.
        w.Controls().DetailsAction->trigger();
        TDetailsDialog* dialog = w.Details();
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Обоснование марки"));
        const QTableWidget* table = dialog->Grades();
        // One row of requirements comes first and seven grades follow, so a grade's row index
        // counts from 1.
        QCOMPARE(table->rowCount(), 8);
        QCOMPARE(table->columnCount(), 5);
        QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("Наибольшее число ящиков в штабеле"));
        const auto row = [table](int r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c) {
                cells << table->item(r, c)->text();
            }
            return cells;
        };
        // The columns are in another order than the window's results: burst, crease tear, edge
        // crush, then the number of boxes in the stack.
        QCOMPARE(row(0), (QStringList{"Требуется", Local("1,3", m_separator), "10", Local("6,7", m_separator),
                                      "12"}));
        // Т-25 meets the first requirement, 1.3 against 1.3, but has 9 against 10 and 5.4 against
        // 6.7. Only the values that fall short carry the arrow.
        QCOMPARE(row(5),
                 (QStringList{"Т-25", Local("1,3", m_separator), "9 ↓", Local("5,4 ↓", m_separator), "0"}));
        QCOMPARE(row(7).first(), QStringLiteral("Т-27"));
        QVERIFY(table->item(7, 0)->font().bold()); // the chosen grade
        QVERIFY(!table->item(6, 0)->font().bold());
        QCOMPARE(table->item(5, 2)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("ниже требуемого"));
        // Compares a value that falls short with one that suffices in the same row, so the
        // difference cannot come from a colour given to the whole row.
        QVERIFY(table->item(5, 2)->background() != table->item(5, 1)->background());
        QVERIFY(dialog->Summary()->text().contains(QStringLiteral("строка 12")));
        // The name contains the kind of separator, so runs under a comma and under a point in the
        // same folder do not overwrite each other's picture.
        const QString path = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-details-%1.png").arg(m_separator == u',' ? "comma" : "point"));
        QVERIFY(dialog->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
        dialog->close();
    }

    void detailsSayWhichRequirementNoGradeMeets() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "120", "45");
        w.Controls().StackCountSpin->SetPosition(20);
        QVERIFY(Calculate().isEmpty());
        // Finding no grade is a result and not an error: no box appears, and the details can still
        // be opened to say why.
        QCOMPARE(w.Controls().GradeValue()->text(), QStringLiteral("нет подходящей"));
        w.Controls().DetailsAction->trigger();
        QTRY_VERIFY(w.Details() != nullptr && w.Details()->isVisible());
        QVERIFY2(w.Details()->Verdict()->text().startsWith(
                     QStringLiteral("Нет подходящей марки: ни одна марка этого типа не обеспечивает")),
                 qPrintable(w.Details()->Verdict()->text()));
        w.Details()->close();
    }

    void sheetIsOneSearchableA4Page() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(SheetFileName(*w.LastCalculation(), m_separator), QStringLiteral("Расчет 400x300x250.pdf"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Расчет 400x300x250.pdf"));
        QVERIFY(w.SaveSheetTo(path));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        // The folder was empty before, so this also shows that saving leaves no other visible file
        // beside the sheet.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Расчет 400x300x250.pdf"});
        // The final "-" sends the text to standard output, where Run collects it. Finding the
        // words there proves that the page holds real text and not a picture of it.
        const QString text = Run("pdftotext", {"-layout", path, "-"});
        for (const QString& needed :
             {QStringLiteral("Расчёт характеристик гофрокартона по ГОСТ 9142-90"), QStringLiteral("Т-21"),
              Local(QStringLiteral("381,1185"), m_separator), Local(QStringLiteral("31,251717"), m_separator),
              QStringLiteral("не оговорен"), QStringLiteral("Требуется"), QStringLiteral(TARNEL_VERSION),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}) {
            QVERIFY2(text.contains(needed), qPrintable(needed + " not in:\n" + text));
        }
        const QString info = Run("pdfinfo", {path});
        // The newline in the pattern matters: without it a sheet of 10 pages would match as well.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // The first two lines of pdffonts are the heading and a rule, so the fonts begin at the
        // third.
        const QStringList fonts = Run("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            // Counted from the right, because a font's type may contain spaces. A line ends in
            // emb, sub, uni and the two numbers of the object ID, as in "yes yes yes 12 0", so emb
            // is fifth from the end. A line with fewer fields yields an empty text and fails.
            QVERIFY2(
                font.split(u' ', Qt::SkipEmptyParts).value(font.split(u' ', Qt::SkipEmptyParts).size() - 5) ==
                    QStringLiteral("yes"),
                qPrintable(font)); // the "emb" column
        }
        const QString png = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-sheet-%1").arg(m_separator == u',' ? "comma" : "point"));
        // With -singlefile the tool adds ".png" to the name itself, so the name is passed without
        // it and the log line supplies it. The picture is for a person to look at; no check
        // depends on it.
        Run("pdftoppm", {"-png", "-r", "60", "-singlefile", path, png});
        qInfo("sheet: %s.png", qPrintable(png));
    }

    void aFailedSaveLeavesNoFile() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // /proc takes no new files, even from root.
        QVERIFY(!w.SaveSheetTo(QStringLiteral("/proc/Расчет.pdf")));
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        // Only the beginning is compared, because the rest gives a reason that may differ between
        // systems.
        QVERIFY2(seen[0].Text.startsWith(QStringLiteral("Cannot save /proc/Расчет.pdf: ")),
                 qPrintable(seen[0].Text));
        QCOMPARE(seen[0].Icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/Расчет.pdf")));
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("locked")));
        const QString locked = folder.filePath(QStringLiteral("locked"));
        // The folder can be listed and entered but not written to, so creating any file in it
        // fails, a temporary one included.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
#ifndef _WIN32
        // Root is not bound by permission bits, and the save would succeed, so this part runs for
        // ordinary users only. Hidden files are listed as well, so that a leftover temporary file
        // would be noticed.
        if (geteuid() != 0) {
            QVERIFY(!w.SaveSheetTo(locked + QStringLiteral("/sheet.pdf")));
            QCOMPARE(m_fixture.TakeMessages().size(), 1);
            QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
#endif
    }

    void printingLoadsItsModuleOnlyWhenPrinting() {
        MainWindow& w = m_fixture.Window();
        // This must come before any printing in the process, because a library once loaded can
        // stay mapped. Qt Test runs the tests in the order of their declaration, so an earlier
        // test that prints would make this fail; in a full run it also shows that saving the PDF
        // above did not load the library.
        QVERIFY2(!LoadedLibraries().contains(QStringLiteral("libQt6PrintSupport")), "print support at start");
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        // The sheet goes straight to the printing function, so no print dialog opens that would
        // have to be answered.
        const std::unique_ptr<QTextDocument> sheet =
            CalculationSheet(*w.LastCalculation(), m_separator, QDate::currentDate());
        QCOMPARE(PrintToPdfFile(*sheet, path), QString());
        QVERIFY(LoadedLibraries().contains(QStringLiteral("libQt6PrintSupport")));
        QVERIFY(Run("pdfinfo", {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QVERIFY(Run("pdftotext", {path, "-"}).contains(QStringLiteral("Т-21")));
    }

    void aboutNamesTheProgramAndItsVersion() {
        m_fixture.Window().Controls().AboutAction->trigger();
        // The box has been opened and answered inside the trigger, so its record is ready here.
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("О программе"));
        QVERIFY(seen[0].Text.contains(QStringLiteral("tarnel " TARNEL_VERSION)));
        QVERIFY(seen[0].Text.contains(QStringLiteral("ГОСТ 9142-90")));
    }

    void screenshotAfterACalculation() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // Repeats the width check with real results, which are far longer than the "0" shown at
        // the start, for example "31,251717".
        for (const QLabel* label : ResultLabels()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
        const QString path = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-window-%1.png").arg(m_separator == u',' ? "comma" : "point"));
        QVERIFY(w.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    void closeEndsTheEventLoop() {
        MainWindow& w = m_fixture.Window();
        // Queued before exec, which blocks: the click is delivered as soon as the event loop runs.
        // The button as context object means that nothing is called if it is gone by then.
        QTimer::singleShot(0, w.Controls().CloseButton,
                           [&w] { QTest::mouseClick(w.Controls().CloseButton, Qt::LeftButton); });
        // Keeps a window that does not end the loop from hanging the run: after ten seconds exec
        // returns 99 and the comparison fails.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        // The fixture still owns the window, so it can be asked after closing; cleanup destroys
        // it.
        QVERIFY(!w.isVisible());
    }
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Installed before the first window opens, so that Qt's own texts, such as those in an entry's
    // menu, are already translated when they are created.
    InstallQtTranslation(application);
    QTEST_SET_MAIN_SOURCE_PATH
    TWindowTest window;
    return QTest::qExec(&window, argc, argv);
}

#include "WindowTest.moc"

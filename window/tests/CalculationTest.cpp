// Calculate: the results, the faults, the stack count, the keys and the decimal separator.
#include "WindowFixture.h"

#include "CalculateBoard.h"
#include "QtText.h"
#include "RadioGroup.h"
#include "UpDown.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

using namespace tarnel::window;

namespace {

// Written with a comma as the decimal mark, so it goes through InSeparator() before it is compared
// with what the window says.
const QString kLengthLine = QStringLiteral("Длина: введите число миллиметров, например 600 или 600,5.");

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once for each row, so the two
// must be renamed together.
class TCalculationTest : public TWindowTestCase {
    Q_OBJECT

    // An error's Russian line with the example's decimal mark (",5.") in the window's separator.
    QString InSeparator(QString line) const {
        // The pattern takes in the digit and the full stop, so that only the example number
        // changes: with a point, "600,5." becomes "600.5.", while the comma before "например"
        // stays.
        return line.replace(QStringLiteral(",5."), QChar(m_separator) + QStringLiteral("5."));
    }

private slots:
    // Each row gives the entries, the indexes to pick for storage term and board type, and the six
    // result labels from top to bottom. The expected numbers have a comma and go through Local()
    // before they are compared.
    void calculateShowsTheResults_data() {
        QTest::addColumn<QStringList>("entries"); // length, width, height, mass
        QTest::addColumn<int>("storageTerm");
        QTest::addColumn<int>("stackCount");
        QTest::addColumn<int>("boardType");
        QTest::addColumn<QStringList>("shown");
        // The expected force is 9.81 * 3 * (8 - 1) * 1.85 = 381.1185, and the load is 0.082 of it,
        // 31.251717. The factor 1.85 goes with storage term index 2.
        QTest::newRow("worked example") << QStringList{"400", "300", "250", "3"} << 2 << 8 << 0
                                        << QStringList{"381,1185", "31,251717", "2,2", "0,7", "4", "Т-21"};
        // Index 0 goes with 1.6: 9.81 * 12 * 9 * 1.6 = 1695.168.
        QTest::newRow("five-layer 600") << QStringList{"600", "400", "300", "12"} << 0 << 10 << 1
                                        << QStringList{"1695,168", "139,003776", "2,6", "0,7", "4", "П-31"};
        // Index 1 goes with 1.65: 9.81 * 20 * 11 * 1.65 = 3561.03.
        QTest::newRow("three-layer 380") << QStringList{"380", "280", "160", "20"} << 1 << 12 << 0
                                         << QStringList{"3561,03", "292,00446", "6,7", "1,3", "10", "Т-27"};
        QTest::newRow("five-layer 500") << QStringList{"500", "400", "300", "25"} << 2 << 15 << 1
                                        << QStringList{"6351,975", "520,86195", "7", "0,9", "6", "П-33"};
        // Spaces around a number, an exponent (3e2 is 300) and a fraction must all be read. With a
        // stack of one the factor (1 - 1) makes force and load 0, while the other four results
        // equal those of the worked example.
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
        // The spin buttons keep no count: SetPosition() only emits a signal, and the count's owner
        // writes the number into the entry.
        w.Controls().StackCountSpin->SetPosition(stackCount);
        w.Controls().BoardTypeGroup->SetItemIndex(boardType);
        // Nothing returned means that no error box came up.
        QVERIFY(Calculate().isEmpty());
        QStringList expected;
        for (const QString& text : shown) {
            expected << Local(text, m_separator);
        }
        QCOMPARE(ResultTexts(), expected);
        // The same entries again give the same labels.
        QVERIFY(Calculate().isEmpty());
        // A second run on unchanged entries must not depend on anything the first one left behind.
        QCOMPARE(ResultTexts(), expected);
    }

    // Each failure after a full calculation of a 400 x 400 x 400 box of 25 kg (Т-26): the results
    // the failed calculation produced, "-" for those it did not, and every label kept when no
    // calculation ran because an entry could not be read.

    void aFailureLeavesNoEarlierResult_data() {
        QTest::addColumn<QStringList>("entries"); // length, width, height, mass
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line"); // in Russian above it: what to change
        QTest::addColumn<QStringList>("labels");
        // What the first calculation leaves in the labels, with 9.81 * 25 * 7 * 1.85 = 3175.9875
        // as its force. It differs from the results of the failing rows in every label, so a stale
        // text cannot pass for a new one.
        const QStringList earlier{"3175,9875", "260,430975", "5,7", "0,9", "6", "Т-26"};
        const QString shapeFactor = QStringLiteral(": коэффициент формы не определён.");
        // Force and load do not depend on the box's dimensions, so they are shown for the new 3
        // kg; edge crush and all that follows are not reached.
        QTest::newRow("division by zero")
            << QStringList{"400", "0", "250", "3"} << "Floating point division by zero."
            << "Ширина равна нулю" + shapeFactor << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // Zero over zero is a different fault from 400 over zero, with a message of its own,
        // though the labels end up the same.
        QTest::newRow("invalid operation")
            << QStringList{"0", "0", "250", "3"} << "Invalid floating point operation."
            << "Длина и ширина равны нулю" + shapeFactor
            << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // The mass itself can be read, but 1e307 * 9.81 * 7 * 1.85 is about 1.27e309, above the
        // largest double of about 1.8e308. The force comes first, so no result is left to show.
        QTest::newRow("force overflows")
            << QStringList{"400", "300", "250", "1e307"} << "Floating point overflow."
            << "Усилие сжатия выходит за пределы чисел: проверьте массу нетто и число ящиков."
            << QStringList{"-", "-", "-", "-", "-", "-"};
        // The length is the largest double, so it reads as a number; only dividing it by a tiny
        // width overflows, after force and load are done.
        QTest::newRow("shape factor overflows")
            << QStringList{"1,79769313486231e308", "1e-300", "250", "3"} << "Floating point overflow."
            << "Коэффициент формы выходит за пределы чисел: проверьте соотношение длины, ширины и высоты."
            << QStringList{"381,1185", "31,251717", "-", "-", "-", "-"};
        // 1e400 does not fit a double, so reading fails before any calculation starts and the
        // labels keep the earlier results.
        QTest::newRow("entry overflows")
            << QStringList{"400", "1e400", "250", "3"} << "Floating point overflow."
            << "Ширина: число слишком велико; введите число миллиметров, например 400 или 400,5." << earlier;
        // Three entries are empty, and the message names the length: the first wrong entry is the
        // one reported.
        QTest::newRow("entry empty") << QStringList{"", "", "", "3"}
                                     << "'' is not a valid floating point value."
                                     << "Длина: введите число миллиметров, например 600 или 600,5."
                                     << earlier;
        QTest::newRow("entry not a number")
            << QStringList{"500", "300", "25х0", "3"} << "'25х0' is not a valid floating point value."
            << "Высота: введите число миллиметров, например 300 или 300,5." << earlier;
    }
    void aFailureLeavesNoEarlierResult() {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QFETCH(QStringList, labels);
        // A full calculation first, so that each label holds a text that could wrongly survive the
        // failure.
        Enter("400", "400", "400", "25");
        QVERIFY(Calculate().isEmpty());
        // Guards the set-up: without these earlier results the comparison at the end would prove
        // less.
        QCOMPARE(ResultTexts().last(), QStringLiteral("Т-26"));
        Enter(entries[0], entries[1], entries[2], entries[3]);
        // The box carries two texts, the short message and the Russian line; only the latter holds
        // a decimal mark to adapt.
        ExpectErrorBox(Calculate(), message, InSeparator(line));
        QStringList expected;
        for (const QString& text : labels) {
            expected << Local(text, m_separator);
        }
        QCOMPARE(ResultTexts(), expected);
    }

    // The rows set neither storage term nor board type, so they rely on the window's starting
    // choices. The expected text is the whole status line, with the remarks in the order they are
    // joined.
    void statusBarSaysWhereTheStandardEnds_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("stack");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << QStringList{"400", "300", "250", "3"} << 8 << QString();
        // The force is 9.81 * 15 * 39 * 1.85, about 10617 and so over 5000, while 15 kg stays
        // under the 40 kg limit: only the force remark and the safety remark appear.
        QTest::newRow("force beyond the table")
            << QStringList{"600", "400", "400", "15"} << 40
            << "Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому сжатию взято из "
               "последней строки."
               " Запас прочности марки Т-27 меньше 1: ящик может не выдержать штабель (оценка по формуле "
               "Мак-Ки, вне ГОСТ 9142-90).";
        // A stack of one has no force, so only the mass remark is left.
        QTest::newRow("mass beyond the table")
            << QStringList{"600", "400", "400", "60"} << 1
            << "Масса нетто больше 40 кг — за пределами таблицы; требования к продавливанию и разрыву взяты "
               "из последней строки.";
        // Here 9.81 * 60 * 29 * 1.85 is about 31578, so both limits are passed; the force remark
        // comes before the mass remark, and the safety remark is last.
        QTest::newRow("both tables")
            << QStringList{"600", "400", "400", "60"} << 30
            << "Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому сжатию взято из "
               "последней строки. Масса нетто больше 40 кг — за пределами таблицы; требования к "
               "продавливанию и разрыву взяты из последней строки."
               " Запас прочности марки Т-27 меньше 1: ящик может не выдержать штабель (оценка по формуле "
               "Мак-Ки, вне ГОСТ 9142-90).";
        // A negative size is no error: the calculation runs without a box, and the doubt is said
        // in the status bar. The same holds for a negative mass and a stack of 0.
        QTest::newRow("negative width")
            << QStringList{"600", "-300", "400", "3"} << 8 << "Размеры ящика должны быть больше нуля.";
        QTest::newRow("negative mass")
            << QStringList{"400", "300", "250", "-3"} << 8 << "Масса нетто отрицательна.";
        QTest::newRow("stack 0") << QStringList{"400", "300", "250", "3"} << 0
                                 << "Число ящиков в штабеле меньше 1: усилие не имеет смысла.";
        // The mass remark comes first, then the grade that the other board type would offer.
        QTest::newRow("only the other type suits")
            << QStringList{"400", "300", "120", "45"} << 1
            << "Масса нетто больше 40 кг — за пределами таблицы; требования к продавливанию и разрыву взяты "
               "из последней строки. Трёхслойного картона с такими свойствами нет; пятислойный: П-35.";
    }
    void statusBarSaysWhereTheStandardEnds() {
        QFETCH(QStringList, entries);
        QFETCH(int, stack);
        QFETCH(QString, status);
        MainWindow& w = m_fixture.Window();
        Enter(entries[0], entries[1], entries[2], entries[3]);
        w.Controls().StackCountSpin->SetPosition(stack);
        // These inputs are doubtful but can be calculated, so none may raise an error box.
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(w.Controls().StatusText->text(), status);
        // The window grows to show it whole, and the laid-out area stays where it was.
        QVERIFY(w.Controls().StatusText->height() >=
                w.Controls().StatusText->heightForWidth(w.Controls().StatusText->width()));
        // Under it, the estimate's line, then the status bar.
        const QLabel* estimate = w.Controls().EstimateLine;
        // 351 is the laid-out area's client height. The estimate's line adds to the window only
        // while it is visible, so a hidden one must not leave a gap.
        QCOMPARE(w.height(), w.Controls().MenuBar->height() + 351 +
                                 (estimate->isVisible() ? estimate->height() : 0) +
                                 w.Controls().StatusBar->height());
        // The same rectangle as Button1 has in the layout table: a growing status text must not
        // move the controls.
        QCOMPARE(w.Controls().CalculateButton->geometry(), QRect(480, 152, 75, 25));
    }

    void theWheelStepsTheStackCount() {
        MainWindow& w = m_fixture.Window();
        QLineEdit* box = w.Controls().StackCountEntry;
        // Sends one wheel event over the entry; an angle of 120 eighths of a degree is one notch
        // of a common wheel, and a negative number rolls down.
        const auto roll = [box](int notches) {
            const QPointF at(5, 5);
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers at once, so the text can be checked on the next line without
            // waiting.
            QApplication::sendEvent(box, &wheel);
        };
        // The count starts at 8.
        roll(1);
        QCOMPARE(box->text(), QStringLiteral("9"));
        // Three notches in a single event must give three steps, 9 to 6, and not one.
        roll(-3);
        QCOMPARE(box->text(), QStringLiteral("6"));
        w.Controls().StackCountSpin->SetPosition(100);
        // At the upper end a further notch changes nothing.
        roll(1);
        QCOMPARE(box->text(), QStringLiteral("100"));
    }

    void aStackCountNotTakenIsSaid() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        w.Controls().StackCountEntry->setText(QStringLiteral("150"));
        w.Controls().StackCountEntry->setFocus();
        // The key is pressed in the entry itself, so the focus never leaves it: the calculation
        // has to settle the typed count on its own.
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_F9);
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        // The last accepted count returns to the box, and the status line quotes what was refused.
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        QCOMPARE(w.Controls().StatusText->text(),
                 QStringLiteral("Число ящиков «150» не принято: допустимо от 0 до 100, использовано 8."));
        // Put back when leaving the box, then said at the next calculation; at most 20 characters.
        w.Controls().StackCountEntry->setText(QStringLiteral("штабель из двадцати пяти ящиков"));
        // Moving the focus away puts the count back at once, before any calculation; the refused
        // text has to be remembered until the next one.
        w.Controls().LengthEntry->setFocus();
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        QVERIFY(Calculate().isEmpty());
        // The quote is cut at 20 characters, and the twentieth is the space after "двадцати",
        // hence the blank before the closing mark.
        QCOMPARE(
            w.Controls().StatusText->text(),
            QStringLiteral(
                "Число ящиков «штабель из двадцати » не принято: допустимо от 0 до 100, использовано 8."));
        // The remark is given once: a calculation with nothing newly refused clears it.
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(w.Controls().StatusText->text(), QString());
        // A fraction, typed: what it needs is a whole number.
        w.Controls().StackCountEntry->setFocus();
        // Selects the old count, so that the typed characters replace it and are not added to it.
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Controls().StackCountEntry, Local("12,5", m_separator));
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_F9);
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        // The wording differs from that for 150: 12,5 lies inside the range, so naming the range
        // alone would not tell the user what is wrong.
        QCOMPARE(
            w.Controls().StatusText->text(),
            QStringLiteral("Число ящиков «%1» не принято: введите целое число от 0 до 100, использовано 8.")
                .arg(Local("12,5", m_separator)));
    }

    void anEditLeavesTheResultsOutOfDate() {
        MainWindow& w = m_fixture.Window();
        // Before any calculation there is nothing to be out of date.
        w.Controls().LengthEntry->setText(QStringLiteral("1"));
        // An edit alone is not enough; there must be results that it could make outdated.
        QVERIFY(!w.ResultsOutOfDate());
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // Kept for comparing after each edit: the texts must stay as they were, only the look
        // changes.
        const QStringList shown = ResultTexts();
        const QColor enabled =
            w.Controls().ForceValue()->palette().color(QPalette::Active, QPalette::WindowText);
        // One change for each kind of input: a key typed, a list choice, a board type, a spin
        // button and a text set by code. A new input control needs its own line here.
        const std::function<void()> edits[] = {
            [&] { QTest::keyClick(w.Controls().WidthEntry, Qt::Key_1); },
            [&] { w.Controls().StorageTermList->setCurrentIndex(0); },
            [&] { w.Controls().BoardTypeGroup->SetItemIndex(1); },
            [&] { QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton); },
            [&] { w.Controls().NetMassEntry->setText(QStringLiteral("4")); },
        };
        for (const auto& edit : edits) {
            // Sets every input back, since the previous edit left one changed; otherwise the
            // results would no longer equal `shown`.
            Enter("400", "300", "250", "3");
            w.Controls().StorageTermList->setCurrentIndex(2);
            w.Controls().BoardTypeGroup->SetItemIndex(0);
            w.Controls().StackCountSpin->SetPosition(8);
            QVERIFY(Calculate().isEmpty());
            // Checked before the edit too, so that a flag which stays set from the round before
            // cannot make the next check pass.
            QVERIFY(!w.ResultsOutOfDate());
            QVERIFY(w.Controls().ForceValue()->isEnabled());
            edit();
            QVERIFY(w.ResultsOutOfDate());
            QCOMPARE(ResultTexts(), shown); // the texts stay, drawn in the disabled colour
            for (const QLabel* label : w.Controls().ResultValues) {
                QVERIFY(!label->isEnabled());
            }
            // Being disabled would say nothing to the user if the style drew both states in one
            // colour.
            QVERIFY(w.Controls().ForceValue()->palette().color(QPalette::Disabled, QPalette::WindowText) !=
                    enabled);
            QCOMPARE(w.Controls().StatusText->text(),
                     QStringLiteral("Исходные данные изменены — нажмите Расчет (F9)."));
        }
        // The last edit left a mass of 4 behind; calculating with it makes the results current
        // again, enables them and empties the status line.
        QVERIFY(Calculate().isEmpty());
        QVERIFY(!w.ResultsOutOfDate() && w.Controls().GradeValue()->isEnabled());
        QCOMPARE(w.Controls().StatusText->text(), QString());
    }

    void aWrongEntryTakesTheFocusBack() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "abc");
        // The focus starts elsewhere, so that finding it in the entry afterwards shows it was
        // moved there.
        w.Controls().CalculateButton->setFocus();
        ExpectErrorBox(
            Calculate(), QStringLiteral("'abc' is not a valid floating point value."),
            InSeparator(QStringLiteral("Масса нетто: введите число килограммов, например 12 или 12,5.")));
        // QTRY_COMPARE keeps trying for a while, so the focus need not have moved the moment the
        // box is gone.
        QTRY_COMPARE(w.focusWidget(), w.Controls().NetMassEntry);
        // The whole wrong text is selected, so typing replaces it.
        QCOMPARE(w.Controls().NetMassEntry->selectedText(), QStringLiteral("abc"));
        // A long entry is quoted in part, so that the box stays readable.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The final x is what makes this wrong: 300 sevens alone are about 7.8e299, which a double
        // can hold.
        Enter(QString(300, u'7') + u'x', "300", "250", "3");
        // Of the 301 characters the first 40 are quoted, followed by an ellipsis.
        ExpectErrorBox(Calculate(),
                       u'\'' + QString(40, u'7') + QStringLiteral("…' is not a valid floating point value."),
                       InSeparator(kLengthLine));
        QTRY_COMPARE(w.focusWidget(), w.Controls().LengthEntry);
    }

    void atStartAnEmptyEntryKeepsTheStartTexts() {
        // Nothing has been entered yet, so this is the very first calculation, and the length is
        // the first entry to fail.
        ExpectErrorBox(Calculate(), QStringLiteral("'' is not a valid floating point value."),
                       InSeparator(kLengthLine));
        // These are the start texts of the layout table. Dashes would mean that a calculation ran
        // and failed, but here none began.
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
    }

    // Each row gives the clicks on the up button before typing, the typed text, and the count that
    // must be used and shown.
    void stackCountOutsideTheRangeIsPutBack_data() {
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("used");
        QTest::newRow("150") << 0 << "150"
                             << "8";
        QTest::newRow("word") << 0 << "штабель"
                              << "8";
        // One click makes the count 9, and the refused -3 falls back to that 9: the last accepted
        // count, not the starting 8.
        QTest::newRow("after spin") << 1 << "-3"
                                    << "9";
        // Both ends of the range, 100 and 0, are accepted.
        QTest::newRow("valid 100") << 0 << "100"
                                   << "100";
        QTest::newRow("valid 0") << 0 << "0"
                                 << "0";
        // An accepted count is rewritten in its plain form, so 0000 becomes 0.
        QTest::newRow("leading zeros") << 0 << "0000"
                                       << "0";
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
        // A refused count does not stop the calculation or raise a box.
        QVERIFY(Calculate().isEmpty());
        QCOMPARE(w.Controls().StackCountEntry->text(), used);
        // Works out the expected force apart from the window, so the test shows which count was
        // used and not only which is displayed: 8 gives 381.1185, 9 would give 435.564. Storage
        // term and board type must match the window's starting choices, as the test sets neither.
        tarnel::TBoxInput input{400,
                                300,
                                250,
                                3,
                                tarnel::TStorageTerm::NotSpecified,
                                used.toInt(),
                                tarnel::TBoardType::ThreeLayer};
        QCOMPARE(w.Controls().ForceValue()->text(),
                 FormatNumber(tarnel::CalculateBoard(input).CompressionForce, m_separator));
    }

    void stackCountIsPutBackEvenWhenAnEntryFails() {
        MainWindow& w = m_fixture.Window();
        w.Controls().StackCountEntry->setText(QStringLiteral("150"));
        // The empty length stops the calculation, yet the count must be settled by then, or the
        // box would go on showing 150.
        ExpectErrorBox(Calculate(), QStringLiteral("'' is not a valid floating point value."),
                       InSeparator(kLengthLine));
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
    }

    void spinButtonsAndArrowKeysStepWithinTheRange() {
        MainWindow& w = m_fixture.Window();
        w.Controls().StackCountEntry->setFocus();
        // From the starting 8, the keys and the button must all step one and the same count: 9,
        // then 7, then 8.
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Up);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("9"));
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Down);
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Down);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("7"));
        QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        w.Controls().StackCountSpin->SetPosition(100);
        // The button and the key are both tried at the limit, since they reach the count in
        // different ways.
        QTest::mouseClick(w.Controls().StackCountSpin->UpButton(), Qt::LeftButton);
        QTest::keyClick(w.Controls().StackCountEntry, Qt::Key_Up);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("100")); // no wrap-around
        // The same at the lower end, where one step down from 0 must not give -1 or 100.
        w.Controls().StackCountSpin->SetPosition(0);
        QTest::mouseClick(w.Controls().StackCountSpin->DownButton(), Qt::LeftButton);
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("0"));
    }

    void enterDoesNotCalculate() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        w.Controls().LengthEntry->setFocus();
        // The entries are valid, so a calculation started by Return would show in the labels.
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_Return);
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_Escape);
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
        // Escape must not close the window, as it would a dialog.
        QVERIFY(w.isVisible());
    }

    void localeChangeTakesTheNewSeparator() {
        // The window's reader captures this variable by reference, so changing it later stands for
        // the user changing the system's decimal symbol.
        char16_t separator = u'.';
        MainWindow& w = m_fixture.Open([&separator] { return separator; });
        // Whole numbers only, so that these entries read the same with either separator.
        Enter("400", "300", "250", "3");
        separator = u',';
        QEvent change(QEvent::LocaleChange);
        // The window asks for the separator again on this event; changing the variable does not
        // reach it by itself.
        QApplication::sendEvent(&w, &change);
        w.Controls().WidthEntry->setText(QStringLiteral("300,0"));
        QVERIFY(Calculate().isEmpty());
        // The comma must work both ways: 300,0 was read as 300, and the result is written with a
        // comma.
        QCOMPARE(w.Controls().ForceValue()->text(), QStringLiteral("381,1185"));
    }

    void f9AndCtrlReturnCalculateFromAnywhere_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // These are object names, looked up with findChild(), so they must stay equal to those in
        // the layout table. They cover text entries, the list, the stack count and a button that
        // has its own action; with two key combinations each they make ten rows.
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
        // Waits until the focus has arrived, since the test is about a key pressed while this
        // control has it.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        // No box came up, and the grade below is no longer the starting "-": together they show
        // that the key started a full calculation.
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        QCOMPARE(w.Controls().GradeValue()->text(), QStringLiteral("Т-21"));
    }
};

// The class has Q_OBJECT but is declared in a .cpp, so its moc output must be included at the end
// of this same source, after the class.
TARNEL_WINDOW_TEST_MAIN(TCalculationTest)

#include "CalculationTest.moc"

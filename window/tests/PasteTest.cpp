// Paste of a box through the real X11 clipboard: the context menu, the entries' own paste and the hint.
#include "WindowFixture.h"

#include "BoxEntry.h"
#include "NumberText.h"
#include "QtText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace tarnel::window;

// Puts texts, and once a picture, on the clipboard and pastes them by each route: the window's
// paste command, Ctrl+V or Shift+Insert in an entry, and the entry's own menu. A text read as a
// box fills length, width and height together, and the mass if it gives one; other texts bring up
// a message or go into the entry as typed, depending on the route. The tests set the clipboard
// first, trigger the paste, then compare the entries and the messages collected by m_fixture.
// Expected numbers depend on m_separator, as a comma may be a decimal sign or not.
class TPasteTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    // The context menu event is sent directly, with local and global positions, to an entry and
    // then to a label. The entry must answer with a menu of its own; the label must let the
    // window's menu open.
    void contextMenuOpensOutsideTheEditBoxes() {
        MainWindow& w = m_fixture.Window();
        QCOMPARE(w.Controls().ContextMenu->actions().first(), w.Controls().PasteBoxAction);
        // The ampersand marking the mnemonic is removed, so this check concerns the wording alone.
        QCOMPARE(w.Controls().PasteBoxAction->text().remove(u'&'), QStringLiteral("Вставить ящик из буфера"));
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 w.Controls().LengthEntry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().LengthEntry, &onEdit);
        QVERIFY(!w.Controls().ContextMenu->isVisible());
        // An open popup takes the mouse for itself, so it has to be gone before the click on the
        // label.
        if (QWidget* editMenu = QApplication::activePopupWidget()) {
            editMenu->close();
        }
        QTest::mouseClick(w.Controls().Caption(form::TCaptionId::StackLoad), Qt::RightButton);
        QContextMenuEvent onLabel(
            QContextMenuEvent::Mouse, QPoint(5, 5),
            w.Controls().Caption(form::TCaptionId::StackLoad)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().Caption(form::TCaptionId::StackLoad), &onLabel);
        QTRY_VERIFY(w.Controls().ContextMenu->isVisible());
        w.Controls().ContextMenu->close();
    }

    // Each row has two expected lists, one for each separator. An empty list means that the text
    // must be refused: one message and no entry filled.
    void pasteFillsTheDimensions_data() {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("valuesUnderComma"); // where the comma separator reads otherwise
        // The reader's own rules are its table's; these rows check the clipboard's text and the
        // window's separator reaching it.
        QTest::newRow("words first") << QByteArray("Ящик 600х400х300 мм") << QList<double>{600, 400, 300}
                                     << QList<double>{600, 400, 300};
        // A full stop is read as a decimal sign under either separator, so both lists are the
        // same.
        QTest::newRow("decimal") << QByteArray("250.5x200x100") << QList<double>{250.5, 200, 100}
                                 << QList<double>{250.5, 200, 100};
        // Under the full stop, a decimal comma is refused with the hint, never read as two numbers.
        QTest::newRow("decimal comma")
            << QByteArray("600,5х400х300") << QList<double>{} << QList<double>{600.5, 400, 300};
        // The box inside a longer text, and its unit.
        const QList<double> box{600, 400, 300};
        // The digits of the standard's number come first in the text, yet the box is taken from
        // the three numbers joined by the multiplication sign.
        QTest::newRow("after a standard") << QByteArray("ГОСТ 9142-90, ящик 600х400х300 мм") << box << box;
        QTest::newRow("after an item number") << QByteArray("Ящик №2: 600х400х300 мм") << box << box;
        // Under the full stop, six loose numbers: not guessed, the hint instead.
        QTest::newRow("metres") << QByteArray("0,6 x 0,4 x 0,3 м") << QList<double>{} << box;
        // A space between groups of digits belongs to the number, so 1 200 is 1200 and the text
        // holds three numbers, not four.
        QTest::newRow("thousands") << QByteArray("Габариты: 1 200 x 800 x 600")
                                   << QList<double>{1200, 800, 600} << QList<double>{1200, 800, 600};
        // Entries are in millimetres, so a unit after the box scales all three numbers: 0.6 m
        // becomes 600, and in the next row 60 cm becomes 600.
        QTest::newRow("metres with full stops") << QByteArray("0.6 x 0.4 x 0.3 м") << box << box;
        QTest::newRow("centimetres") << QByteArray("60х40х30 см") << box << box;
        // The escape takes exactly four hexadecimal digits, so the text is 1, a no-break space and
        // 200, which must read as 1200 just as with a plain space.
        QTest::newRow("no-break space") << QByteArray("1\u00A0200х400х300") << QList<double>{1200, 400, 300}
                                        << QList<double>{1200, 400, 300};
    }
    void pasteFillsTheDimensions() {
        QFETCH(QByteArray, clipboard);
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, valuesUnderComma);
        const QList<double> expected = m_separator == u',' ? valuesUnderComma : values;
        MainWindow& w = m_fixture.Window();
        // Checked because a clipboard that was not set would leave the paste working on some
        // earlier text.
        QVERIFY(TWindowFixture::SetClipboard(clipboard));
        w.Controls().PasteBoxAction->trigger();
        if (expected.isEmpty()) {
            // Exactly one message, and the entries still empty: a refused text must not leave part
            // of a box behind.
            QCOMPARE(m_fixture.TakeMessages().size(), 1);
            QCOMPARE(DimensionTexts(), (QStringList{"", "", ""}));
            return;
        }
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        const QList<QLineEdit*> boxes{w.Controls().LengthEntry, w.Controls().WidthEntry,
                                      w.Controls().HeightEntry};
        for (int k = 0; k < 3; ++k) {
            // The expected text is formatted with the window's separator, as the entry must show
            // the number in the window's form and not in the clipboard's.
            QCOMPARE(boxes[k]->text(), FormatNumber(expected[k], m_separator));
            // What was pasted reads back as the same number.
            QCOMPARE(tarnel::ParseLocaleNumber(Utf16View(boxes[k]->text()), m_separator).Value, expected[k]);
        }
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"})); // nothing is calculated
    }

    // The mass has a full stop in the clipboard whatever the separator is. The expected text goes
    // through Local, so the same lines hold under the comma and under the full stop.
    void pasteSaysWhatItFilledAndTakesTheMass() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("Ящик 600х400х300 мм, 12.5 кг"));
        w.Controls().PasteBoxAction->trigger();
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
        QCOMPARE(w.Controls().NetMassEntry->text(), Local("12,5", m_separator));
        QCOMPARE(
            w.Controls().StatusText->text(),
            QStringLiteral("Вставлено: 600 × 400 × 300 мм, масса %1 кг.").arg(Local("12,5", m_separator)));
        // Into an entry too; a text of more than three loose numbers is refused there as well.
        QVERIFY(TWindowFixture::SetClipboard("Ящик 3: 600 x 400, высота 300"));
        // The text has four numbers, 3, 600, 400 and 300, with no run of three joined together, so
        // nothing tells which of them are the box.
        w.Controls().WidthEntry->setFocus();
        QTest::keyClick(w.Controls().WidthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_fixture.TakeMessages().size(), 1);
        // The width still holds 400: after the message the text is not put into the entry as typed
        // either.
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
    }

    // The last row gives its length, 7 + 1 + 4 = 12 bytes. Without it QByteArray would stop at the
    // NUL and the row would hold only 600x400, never testing what happens to the rest.
    void pasteOfFewerThanThreeNumbersShowsTheHint_data() {
        QTest::addColumn<QByteArray>("clipboard");
        for (const char* text : {"", "300x200"}) {
            // A row needs a name to be told apart in the test's output, so the empty text gets one
            // of its own.
            QTest::newRow(*text != 0 ? text : "empty") << QByteArray(text);
        }
        // Read whole, "x300" after the NUL would make a third number.
        QTest::newRow("cut at NUL") << QByteArray("600x400\0x300", 12);
    }
    void pasteOfFewerThanThreeNumbersShowsTheHint() {
        QFETCH(QByteArray, clipboard);
        MainWindow& w = m_fixture.Window();
        // Four different values beforehand, so that an entry cleared, filled or swapped by the
        // refused paste would show.
        Enter("1", "2", "3", "4");
        QVERIFY(TWindowFixture::SetClipboard(clipboard));
        w.Controls().PasteBoxAction->trigger();
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("Information"));
        QCOMPARE(DimensionTexts(), (QStringList{"1", "2", "3"}));
    }

    void pasteWithoutTextShowsTheHint() {
        MainWindow& w = m_fixture.Window();
        w.Controls().LengthEntry->setText(QStringLiteral("1"));
        // A picture leaves the clipboard full but without any text, a different case from the
        // empty text tested above; the user gets the same kind of message.
        QVERIFY(TWindowFixture::SetClipboardPicture(Qt::red));
        w.Controls().PasteBoxAction->trigger();
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("Information"));
        QCOMPARE(seen[0].Icon, QMessageBox::Information);
        QCOMPARE(seen[0].Text,
                 QStringLiteral("Для вставки размеров ящика в буфере должен быть текст формата: "
                                "длина х ширина х высота"));
        QCOMPARE(seen[0].Buttons, QStringList{QStringLiteral("OK")});
        // With OK as the only button, Escape must still close the box.
        QVERIFY(seen[0].ClosedByEscape);
        QCOMPARE(DimensionTexts(), (QStringList{"1", "", ""}));
    }

    void pasteOverflowChangesNoBox() {
        MainWindow& w = m_fixture.Window();
        // Texts that are not numbers, so no number written by the paste could be mistaken for what
        // was there before.
        Enter("old", "old", "old", "3");
        // 1e400 is beyond the largest double, about 1.8e308. The 300 before it reads well, and it
        // must not reach the length entry: the paste fills the whole box or nothing.
        QVERIFY(TWindowFixture::SetClipboard("300x1e400x150"));
        // The box as it shows, for the eye.
        m_fixture.AnswerNextBoxWith(QMessageBox::Ok, [] {
            // Runs while the message box is up, so it has to be registered before the command is
            // triggered below; afterwards there would be no box left to grab.
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            // mkpath also succeeds when the folder is already there, so repeated runs pass.
            QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
            // The file name ends in 1 at a pixel ratio of exactly 1 and in 2 at any other, so
            // plain and scaled runs keep separate pictures.
            QVERIFY(box->grab().save(QStringLiteral("screenshots/paste-overflow-%1.png")
                                         .arg(box->devicePixelRatio() == 1 ? "1" : "2")));
        });
        w.Controls().PasteBoxAction->trigger();
        // Which number was not read, as an entry's error says which entry, above the system's own.
        ExpectErrorBox(
            m_fixture.TakeMessages(), QStringLiteral("Floating point overflow."),
            QStringLiteral("Ширина в тексте буфера обмена: число слишком велико; ящик не вставлен."));
        QCOMPARE(DimensionTexts(), (QStringList{"old", "old", "old"}));
    }

    void ctrlVOfABoxIntoADimensionFillsAllThree() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("600х400х300"));
        w.Controls().LengthEntry->setFocus();
        // The cursor is in the length alone, yet the other two entries must be filled as well.
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
        // The pasted texts are accepted by a calculation with no correction by hand.
        QVERIFY(Calculate().isEmpty());
        // Shift+Insert into the height, with the box's own numbers, does the same.
        Enter("", "", "", "3");
        w.Controls().HeightEntry->setFocus();
        // Shift+Insert is the other usual paste key. The clipboard still holds the box set above,
        // and the three entries were emptied so that the old numbers cannot pass for new ones.
        QTest::keyClick(w.Controls().HeightEntry, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
    }

    // The entries typed with real key presses, then a box pasted: Ctrl+Z in each entry it changed
    // brings back what was typed there, and the session follows.
    void aPasteIsOneStepCtrlZUndoes_data() {
        // Both routes must leave the same undo history: the key, handled in the entry, and the
        // command, which writes to the entries from outside.
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Ctrl+V in Длина") << false;
        QTest::newRow("the paste command") << true;
    }
    void aPasteIsOneStepCtrlZUndoes() {
        QFETCH(bool, byMenu);
        MainWindow& w = m_fixture.Window();
        const TMainWindowControls& c = w.Controls();
        // The order matters: k is also the index into the session's Entries when the undone text
        // is compared there.
        QLineEdit* const entries[] = {c.LengthEntry, c.WidthEntry, c.HeightEntry, c.NetMassEntry};
        const QStringList typed{"111", "222", "300", "4"};
        for (int k = 0; k < 4; ++k) {
            entries[k]->setFocus();
            // Selecting everything first makes the typing replace the old text; otherwise the
            // default mass 3 would become 34. Key presses are used because QLineEdit's setText
            // clears the undo history, and for the same reason the paste cannot be done with
            // setText.
            QTest::keyClick(entries[k], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(entries[k], typed[k]);
        }
        QVERIFY(TWindowFixture::SetClipboard("Ящик 600х400х300 мм, 12 кг"));
        if (byMenu) {
            c.PasteBoxAction->trigger();
        } else {
            c.LengthEntry->setFocus();
            QTest::keyClick(c.LengthEntry, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
        QCOMPARE(c.NetMassEntry->text(), QStringLiteral("12"));
        // Index 2 is left out: the height was typed as 300 and the box also has 300, so the paste
        // has no step to undo there.
        for (const int k : {0, 1, 3}) {
            entries[k]->setFocus();
            QTest::keyClick(entries[k], Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(entries[k]->text(), typed[k]);
            // Undo must reach the session too, or the next calculation would use the pasted number
            // while the entry shows the typed one.
            QCOMPARE(QString::fromStdU16String(w.Session().Form().Entries[k]), typed[k]);
        }
        // The height the paste did not change keeps its own history: Ctrl+Z takes back its typing.
        c.HeightEntry->setFocus();
        QTest::keyClick(c.HeightEntry, Qt::Key_Z, Qt::ControlModifier);
        // Only a difference is required, as how much typing one undo takes back is up to
        // QLineEdit.
        QVERIFY(c.HeightEntry->text() != QStringLiteral("300"));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
    }

    void ctrlVOfOneNumberPastesAsTyped() {
        MainWindow& w = m_fixture.Window();
        QVERIFY(TWindowFixture::SetClipboard("12,5"));
        w.Controls().NetMassEntry->clear();
        w.Controls().NetMassEntry->setFocus();
        QTest::keyClick(w.Controls().NetMassEntry, Qt::Key_V, Qt::ControlModifier);
        // A single number goes in exactly as copied, comma included, even when the window's
        // separator is the full stop. This differs from a pasted box, whose numbers are written
        // anew.
        QCOMPARE(w.Controls().NetMassEntry->text(), QStringLiteral("12,5"));
        // A number in a dimension entry, and a text of fewer than three numbers, paste as typed.
        QVERIFY(TWindowFixture::SetClipboard("250"));
        w.Controls().WidthEntry->setFocus();
        QTest::keyClick(w.Controls().WidthEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Controls().WidthEntry->text(), QStringLiteral("250"));
        QVERIFY(TWindowFixture::SetClipboard("300x200"));
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_V, Qt::ControlModifier);
        // Two numbers do not make a box, so the text lands in the length as it is and the width
        // keeps its 250. The paste command shows a message for this same text; Ctrl+V must not, as
        // the check below confirms.
        QCOMPARE((QStringList{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text()}),
                 (QStringList{"300x200", "250"}));
        QVERIFY(m_fixture.TakeMessages().isEmpty());
    }

    void theEntrysOwnPasteKnowsBoxes() {
        MainWindow& w = m_fixture.Window();
        // Set before the menu opens: Qt's standard entry menu enables its paste item when it is
        // made, by whether the clipboard has text, and trigger does nothing on a disabled action.
        QVERIFY(TWindowFixture::SetClipboard("600х400х300"));
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 w.Controls().WidthEntry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Controls().WidthEntry, &onEdit);
        QMenu* menu = nullptr;
        // The assignment sits inside the retried condition, so menu is read again on each try and
        // holds the popup once one is open.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        auto* paste = StandardPasteAction(*menu);
        QVERIFY(paste != nullptr);
        paste->trigger();
        // Triggering an action from code does not close its menu, and a popup left open would
        // catch later input.
        menu->close();
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "300"}));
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
        // Leaves the bare word: the mnemonic mark goes, then everything from the tab on, so
        // "&Paste", a tab and "Ctrl+V" become "Paste". The text is copied before the menu closes,
        // as the action may not outlive it.
        const QString text = paste->text().remove(u'&').section(u'\t', 0, 0);
        menu->close();
        // Any desktop language other than Russian is expected to give the English word.
        QCOMPARE(text, QLocale().language() == QLocale::Russian ? QStringLiteral("Вставить")
                                                                : QStringLiteral("Paste"));
    }
};

// QtTest pairs a slot with the one of the same name ending in _data and runs it once for each row,
// so the two must be renamed together.
TARNEL_WINDOW_TEST_MAIN(TPasteTest)

#include "PasteTest.moc"

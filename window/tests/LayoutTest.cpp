// The window as laid out: defaults, places, labels, tab order, accessible names, closing.
#include "DesignFont.h"
#include "DetailsDialog.h"
#include "LayerPicture.h"
#include "WindowFixture.h"

#include "RadioGroup.h"
#include "UpDown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace tarnel::window;

// Drives the main window as a user would and reads back what it shows: sizes and places, texts,
// menus, focus order, names for screen readers, the pallet group and closing. The slots take the
// window from m_fixture, put a box in with Enter, run it with Calculate, whose empty result means
// no message came up, and compare ResultTexts or the controls themselves. The slots that check
// starting values need a window into which nothing has been entered yet. m_separator, the decimal
// separator under test, is shared with the base class and also picks the screenshot file names.
class TLayoutTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    // The menu and status bar heights depend on the style and font, so they are measured; the
    // width of 564 and the client height of 351 are fixed. With a menu bar of 22 and a status bar
    // of 20 the window must be 564 by 22 + 351 + 20 = 393.
    void startsWithTheDefaults() {
        MainWindow& w = m_fixture.Window();
        QCOMPARE(w.windowTitle(), QStringLiteral("Определение характеристик гофрокартона по ГОСТ 9142-90"));
        // The menu bar, the laid-out area under it, then the status bar.
        const int top = w.Controls().MenuBar->height();
        // A menu bar of zero height would satisfy the geometry checks below while showing nothing,
        // so it is ruled out first.
        QVERIFY(top > 0);
        QCOMPARE(w.Controls().MenuBar->geometry(), QRect(0, 0, 564, top));
        QCOMPARE(w.Controls().ClientArea->geometry(), QRect(0, top, 564, 351));
        const QStatusBar* bar = w.Controls().StatusBar;
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, top + 351));
        QCOMPARE(w.size(), QSize(564, top + 351 + bar->height()));
        QVERIFY(bar->isVisible() && bar->height() >= w.Controls().StatusText->fontMetrics().height());
        QCOMPARE(w.Controls().StatusText->text(), QString());
        // Equal limits are what keep the user from resizing the window; the controls have fixed
        // places and would not follow.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.DecimalSeparator(), m_separator);
        for (QLineEdit* edit :
             {w.Controls().LengthEntry, w.Controls().WidthEntry, w.Controls().HeightEntry}) {
            QVERIFY(edit->text().isEmpty());
        }
        QCOMPARE(w.Controls().NetMassEntry->text(), QStringLiteral("3"));
        QCOMPARE(w.Controls().StackCountEntry->text(), QStringLiteral("8"));
        // The count is checked in the session as well as in the entry, so that the text shown and
        // the value calculated with start out the same.
        QCOMPARE(w.Session().Form().StackCount.Count(), 8);
        // Index and text are both compared: the index alone would still pass if the list were
        // reordered.
        QCOMPARE(w.Controls().StorageTermList->currentIndex(), 2);
        QCOMPARE(w.Controls().StorageTermList->currentText(), QStringLiteral("не оговорен"));
        QVERIFY(!w.Controls().StorageTermList->isEditable());
        QCOMPARE(w.Controls().BoardTypeGroup->ItemIndex(), 0);
        // Five numbers, then the grade, which shows a dash until there is a calculation.
        QCOMPARE(ResultTexts(), (QStringList{"0", "0", "0", "0", "0", "-"}));
        // In a Qt dialog either property lets Enter, pressed in an entry, click the button.
        QVERIFY(!w.Controls().CalculateButton->isDefault() && !w.Controls().CalculateButton->autoDefault());
        QVERIFY(!w.Controls().CloseButton->isDefault() && !w.Controls().CloseButton->autoDefault());
        // The picture is drawn at the size shown, and at twice it for scaled screens.
        QCOMPARE(QImageReader(QStringLiteral(":/images/header.png")).size(), QSize(548, 138));
        // Qt picks the @2x file by its name when the screen is scaled, and it must be exactly
        // double: 2 × 548 = 1096 and 2 × 138 = 276.
        QCOMPARE(QImageReader(QStringLiteral(":/images/header@2x.png")).size(), QSize(1096, 276));
        QCOMPARE(QImageReader(QStringLiteral(":/images/header.png")).format(), QByteArray("png"));
        // Retried while events are processed, as the pixmap need not be there at once. Its size is
        // in device pixels, so 548 by 138 is right for a screen at scale 1.
        QTRY_COMPARE(w.Controls().HeaderPicture->pixmap().size(), QSize(548, 138));
        // The lists are compared in order, so the icon must offer these five sizes, smallest
        // first, and no others.
        QCOMPARE(w.windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    }

    // Each menu is flattened into one line, title first, then its items with their shortcuts and a
    // bar for a separator. One comparison thus covers wording, order, mnemonics and keys; any
    // change to a menu has to be made in the expected list too.
    void menuBarHoldsTheContextMenusCommands() {
        MainWindow& w = m_fixture.Window();
        const TMainWindowControls& c = w.Controls();
        QStringList menus;
        for (const QAction* menu : c.MenuBar->actions()) {
            QStringList items;
            for (const QAction* item : menu->menu()->actions()) {
                // The space is added even when there is no shortcut, which is why the expected
                // items of the last menu end in a blank.
                items << (item->isSeparator() ? QStringLiteral("|")
                                              : item->text() + u' ' + item->shortcut().toString());
            }
            menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        QCOMPARE(
            menus,
            (QStringList{
                "&Файл: &Сохранить расчёт в PDF… Ctrl+S, &Печать… Ctrl+P, |, &Журнал расчётов… Ctrl+J, |, "
                "В&ыход Ctrl+Q",
                "&Правка: &Вставить ящик из буфера Ctrl+Shift+V, &Копировать результаты Ctrl+Shift+C",
                "&Расчёт: &Рассчитать F9, &Обоснование марки… Ctrl+I",
                "&Справка: О п&рограмме , О &Qt ",
            }));
        // Each item has a mnemonic of its own in every menu that holds it.
        QList<QMenu*> all{c.ContextMenu};
        // The context menu is already in the list: an action shared with the menu bar keeps one
        // text, so its letter must be free in both menus.
        for (const QAction* menu : c.MenuBar->actions()) {
            all << menu->menu();
        }
        for (const QMenu* menu : all) {
            // A fresh set for each menu, since a letter may repeat between menus: Р serves both
            // the calculate item and the about item of the menu bar.
            QSet<QString> mnemonics;
            for (const QAction* item : menu->actions()) {
                if (!item->isSeparator()) {
                    // The sequence is empty when the text has no ampersand, so one check catches
                    // both a missing mnemonic and a repeated one.
                    const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
                    QVERIFY2(!mnemonic.isEmpty() && !mnemonics.contains(mnemonic.toString()),
                             qPrintable(item->text()));
                    mnemonics << mnemonic.toString();
                }
            }
        }
        // The very actions of the context menu, so enabled on the same conditions.
        for (QAction* shared : {c.PasteBoxAction, c.CopyResultsAction, c.DetailsAction, c.SavePdfAction,
                                c.PrintAction, c.AboutAction}) {
            // Pointers are compared, not texts: a second action with the same wording could be
            // enabled at other times.
            QVERIFY(c.ContextMenu->actions().contains(shared));
        }
        // There is nothing to explain before the first calculation; the same action is checked
        // again after F9, when it must be enabled.
        QVERIFY(!c.DetailsAction->isEnabled());
        QVERIFY(!c.JournalAction->isEnabled()); // this window keeps no journal
        // A menu opens by its mnemonic, and an item runs by its own: Alt+Р, then Р, as a Russian
        // keyboard sends them.
        Enter("400", "300", "250", "3");
        // Qt has no named constant for Cyrillic letters and uses the code of the capital letter as
        // the key, here U+0420. The text is passed separately, in lower case, as a keyboard gives
        // it without Shift.
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(0x0420), QStringLiteral("р"), Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("CalculationMenu"));
        // The second key goes to the open popup and not to the window, and without Alt, because
        // the menu now has the keyboard.
        QTest::sendKeyEvent(QTest::Click, QApplication::activePopupWidget(), Qt::Key(0x0420),
                            QStringLiteral("р"), Qt::NoModifier);
        // The grade appearing proves that the item ran, not merely that the menu closed.
        QTRY_COMPARE(ResultTexts().last(), QStringLiteral("Т-21"));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // The same keys in the US layout type "h": Alt+H from an entry, then H, do the same.
        Enter("500", "300", "250", "3");
        c.LengthEntry->setFocus();
        // Sent to the entry itself, the place where a letter could end up as typed text; the check
        // of the length below relies on this.
        QTest::sendKeyEvent(QTest::Click, c.LengthEntry, Qt::Key_H, QStringLiteral("h"), Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("CalculationMenu"));
        QTest::sendKeyEvent(QTest::Click, QApplication::activePopupWidget(), Qt::Key_H, QStringLiteral("h"),
                            Qt::NoModifier);
        // The flag is checked and not the grade, because two different boxes may well get the same
        // grade and the text would then prove nothing.
        QTRY_VERIFY(!w.ResultsOutOfDate());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(c.LengthEntry->text(), QStringLiteral("500")); // nothing typed
        // And by its shortcut.
        const QStringList before = ResultTexts();
        // A larger and heavier box than the last one, so that the results have to differ from
        // those kept in before.
        Enter("600", "400", "400", "5");
        QTest::keyClick(&w, Qt::Key_F9);
        QVERIFY(ResultTexts() != before);
        QVERIFY(!w.ResultsOutOfDate());
        QVERIFY(c.DetailsAction->isEnabled());
        QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
        // Details is null until the dialog exists, so the null test has to come first in an
        // expression that is retried.
        QTRY_VERIFY(w.Details() != nullptr && w.Details()->isVisible());
        w.Details()->close();
    }

    // What a user would see go wrong, before and after results of many digits: a control outside the
    // window, two controls on top of each other, a label cut short at the design font.
    void controlsFitAndOverlapNothing() {
        MainWindow& w = m_fixture.Window();
        const QWidget* area = w.Controls().ClientArea;
        // Run twice, with the starting texts and with long results. A QVERIFY that fails inside
        // the lambda returns from the lambda, not from the slot.
        const auto check = [&] {
            const QList<QWidget*> controls =
                area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            // Direct children only, so the parts inside a composite control are not counted. The
            // sum is 20 labels plus the picture and twelve others, 33 in all; adding a control to
            // the area means changing it, which keeps new ones from slipping past the checks
            // below.
            QCOMPARE(controls.size(), 20 + 13); // every label, the picture and the twelve other controls
            for (const QWidget* control : controls) {
                const QByteArray name = control->objectName().toUtf8();
                QVERIFY2(control->isVisible(), name.constData());
                // A child's geometry is in its parent's coordinates, hence the comparison with
                // rect, which starts at 0, 0, and not with the area's own geometry.
                QVERIFY2(area->rect().contains(control->geometry()), name.constData());
                // The header picture is a QLabel too, but it holds a pixmap, so the font and text
                // size checks do not apply to it.
                if (const auto* label = qobject_cast<const QLabel*>(control);
                    label != nullptr && label != w.Controls().HeaderPicture) {
                    QCOMPARE(label->font(), form::DesignFont());
                    QVERIFY2(label->width() >= label->sizeHint().width(), name.constData());
                    // Asks how high the text becomes at the width it was given, so a label that
                    // wraps onto one line too many is caught.
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()), name.constData());
                    // A label does not run into what stands right of it on its lines.
                    for (const QWidget* other : controls) {
                        const QRect ours = label->geometry();
                        const QRect theirs = other->geometry();
                        // Takes the controls that start further right and share at least one pixel
                        // row with the label. Those with the same left edge are left to the
                        // overlap check below.
                        if (other != control && theirs.left() > ours.left() &&
                            theirs.top() <= ours.bottom() && theirs.bottom() >= ours.top()) {
                            // QRect's right is the last pixel inside, so a difference above 6
                            // leaves at least 6 free pixels. With a label ending at 100, a
                            // neighbour at 107 passes and one at 106 fails.
                            QVERIFY2(
                                theirs.left() - ours.right() > 6,
                                qPrintable(control->objectName() + " runs up to " + other->objectName()));
                        }
                    }
                }
                for (const QWidget* other : controls) {
                    QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                             qPrintable(control->objectName() + " overlaps " + other->objectName()));
                }
            }
        };
        check();
        // Every menu fits the menu bar, so its overflow button, drawn with no arrow, stays hidden.
        const auto* overflow =
            w.Controls().MenuBar->findChild<const QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        // The button is found by the name Qt itself gives it. If that name no longer matched, the
        // pointer would be null and the next line would crash instead of failing.
        QVERIFY(overflow != nullptr);
        QVERIFY(overflow->isHidden());
        Enter("0,000123456789012345", "987654321,123456", "0,000333333333333333", "0,123456789");
        QVERIFY(Calculate().isEmpty());
        // Guards the second check: without a result of at least 12 characters it would only repeat
        // the first one.
        QVERIFY2(ResultTexts()[0].size() >= 12, qPrintable(ResultTexts().join(u' ')));
        check();
    }

    void tabCyclesInTheLaidOutOrder() {
        MainWindow& w = m_fixture.Window();
        // The second board type, not the default one, so the cycle has to stop at the button that
        // is checked and not simply at the first.
        w.Controls().BoardTypeGroup->SetItemIndex(1);
        w.Controls().LengthEntry->setFocus();
        // Retried because focus arrives only once the window is active. The cast gives both sides
        // of QCOMPARE the same type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Controls().LengthEntry));
        QStringList order;
        for (int k = 0; k < 11; ++k) {
            // The key goes to whatever has the focus now, so the walk follows the real chain. It
            // starts at the length, so eleven steps bring it back there and Edit1 is recorded
            // last.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget* focus = QApplication::focusWidget();
            const auto* radio = qobject_cast<const QRadioButton*>(focus);
            order << (radio != nullptr ? radio->text() : focus->objectName());
        }
        // Only the checked radio button takes part, then the cycle starts again.
        // The pallet group's controls are hidden until it opens.
        QCOMPARE(order, (QStringList{"Edit2", "Edit3", "Edit4", "ComboBox1", "Edit5", "PalletButton",
                                     "NameEntry", "Button1", "Button2", "Пятислойный", "Edit1"}));
    }

    // Names are compared with the captions as shown, not with fixed words, so a caption may be
    // reworded as long as the name is changed along with it.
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
        // For a result the caption goes into the description, because the name is needed for the
        // value.
        QCOMPARE(w.Controls().ForceValue()->accessibleDescription(),
                 w.Controls().Caption(form::TCaptionId::CompressionForce)->text());
        QCOMPARE(w.Controls().GradeValue()->accessibleDescription(),
                 w.Controls().Caption(form::TCaptionId::Grade)->text());
        QVERIFY(w.Controls().ForceValue()->accessibleName().isEmpty()); // so its name is the value shown
    }

    void screenshotAfterACalculation() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        w.Controls().NameEntry->setText(QStringLiteral("Короб «Север», арт. 12-400"));
        QVERIFY(Calculate().isEmpty());
        for (const QLabel* label : m_fixture.Window().Controls().ResultValues) {
            // A value wider than its label would be cut short both in the window and in the
            // picture saved below.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
        // One file for each separator, tarnel-window-comma.png or tarnel-window-point.png, so a
        // run with one does not overwrite the picture of the other.
        const QString path = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-window-%1.png").arg(m_separator == u',' ? "comma" : "point"));
        QVERIFY(w.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    // «По поддону…» opens the group in this window, under the laid-out area; the stack count comes
    // from the pallet, and the layer is drawn.
    void palletGroupOpensInTheWindow() {
        MainWindow& w = m_fixture.Window();
        // The reference stays bound to the window's own structure, which is why Pallet.Group, null
        // here, can be read through c after the click has made the group.
        const TMainWindowControls& c = w.Controls();
        const int closedHeight = w.height();
        QVERIFY(c.Pallet.Group == nullptr); // made when it is first opened
        QTest::mouseClick(c.PalletButton, Qt::LeftButton);
        QVERIFY(c.Pallet.Group->isVisible());
        QCOMPARE(c.Pallet.Group->parentWidget(), static_cast<QWidget*>(&w));
        // From top to bottom: the laid-out area, the group, the status bar. The window grows to
        // make room, and the next checks make sure nothing in the area moved.
        QVERIFY(c.Pallet.Group->geometry().top() >= c.ClientArea->geometry().bottom());
        QVERIFY(c.StatusBar->geometry().top() >= c.Pallet.Group->geometry().bottom());
        QVERIFY(w.height() > closedHeight);
        QCOMPARE(c.CalculateButton->geometry(), QRect(480, 152, 75, 25));
        // Tab goes on from the checked board type through the group, and from its end to the start.
        c.BoardTypeGroup->Item(0)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.BoardTypeGroup->Item(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The group's first stop is the board thickness and its last the check box, from which Tab
        // wraps round to the length.
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(c.Pallet.Entry(tarnel::session::TPalletEntry::BoardThickness)));
        c.Pallet.StackFromPallet->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.LengthEntry));
        Enter("400", "300", "250", "3");
        c.Pallet.StackFromPallet->setChecked(true);
        c.Pallet.Entry(tarnel::session::TPalletEntry::PalletsStacked)->setText(QStringLiteral("2"));
        QVERIFY(Calculate().isEmpty());
        // Six layers on each of two stacked pallets give 2 × 6 = 12 boxes in a stack, replacing
        // the default 8. The counts below come from the same layer: 6 boxes × 6 layers = 36 on a
        // pallet.
        QCOMPARE(c.StackCountEntry->text(), QStringLiteral("12"));
        QVERIFY(c.StatusText->text().startsWith(QStringLiteral("Число ящиков в штабеле по поддону: 12")));
        QVERIFY(c.Pallet.Layer->HasLayer());
        QCOMPARE(c.Pallet.LayerCounts->text(),
                 QStringLiteral("Ящиков в слое: 6 (пять блоков «мельницей»); слоёв: 6; на поддоне: 36"));
        QVERIFY(
            c.EstimateLine->text().startsWith(QStringLiteral("Оценка по формуле Мак-Ки: прочность 966 Н")));
        // Every control of the group within it, none over another.
        const QList<QWidget*> inside =
            c.Pallet.Group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The same fit and overlap checks as for the main area, here in the group's own
        // coordinates and with the layer drawn.
        for (const QWidget* control : inside) {
            QVERIFY2(c.Pallet.Group->rect().contains(control->geometry()), qPrintable(control->objectName()));
            for (const QWidget* other : inside) {
                QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + " overlaps " + other->objectName()));
            }
        }
        const QString path = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-window-pallet-%1.png").arg(m_separator == u',' ? "comma" : "point"));
        QVERIFY(w.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // A count typed takes over; the group closes as it opened.
        c.StackCountEntry->setText(QStringLiteral("9"));
        // setText emits textChanged but not textEdited, so clearing the check box must not depend
        // on textEdited alone.
        QVERIFY(!c.Pallet.StackFromPallet->isChecked());
        QTest::mouseClick(c.PalletButton, Qt::LeftButton);
        // The group is hidden, not destroyed, so its pointer can still be used after closing.
        QVERIFY(c.Pallet.Group->isHidden());
    }

    void closeEndsTheEventLoop() {
        MainWindow& w = m_fixture.Window();
        // A zero timer fires only once exec is running, so the click happens inside the loop it
        // has to end.
        QTimer::singleShot(0, w.Controls().CloseButton,
                           [&w] { QTest::mouseClick(w.Controls().CloseButton, Qt::LeftButton); });
        // A way out if the button does not work: after ten seconds the loop ends with 99, and the
        // comparison with 0 fails instead of the test hanging.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        // Shows that the loop ended because the window closed; by default Qt quits when the last
        // window does.
        QVERIFY(!w.isVisible());
    }
};

// The class is declared in a .cpp file, so moc's output has to be included below; without it the
// meta-object through which QtTest finds the slots would not link.
TARNEL_WINDOW_TEST_MAIN(TLayoutTest)

#include "LayoutTest.moc"

// The last calculation taken out of the window: copy, the details dialog, the PDF sheet, printing, About.
#include "RadioGroup.h"
#include "Version.h"
#include "WindowFixture.h"

#include "CalculationSheet.h"
#include "DetailsDialog.h"
#include "FormTexts.h"
#include "ModuleLoader.h"
#include "QtText.h"
#include "UpDown.h"
#include "print/PrintInterface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mount.h>
#endif

using namespace tarnel::window;

namespace {

// Printing into a PDF file through the print module, as the dialog's "print to file" does: empty on
// success, else why it could not print.
QString PrintToPdf(QTextDocument& sheet, const QString& path) {
    // One string collects the reason from both stages, the loading of the module and the printing
    // itself, so the caller gets a single text whichever of them went wrong.
    QString failure;
    // The cast alone gives the looked-up symbol its signature. The compiler can't check it, so
    // TPrintFunction has to stay in step with what the module exports; the version symbol and
    // number go along in the same request.
    const auto print = reinterpret_cast<print::TPrintFunction>(
        ModuleFunction(QStringLiteral("tarnel_print"), print::VersionSymbol, print::InterfaceVersion,
                       print::PrintSymbol, failure));
    // The null test comes first, so a module that did not load is not called through. Its reason
    // is already in `failure` by then.
    if (print == nullptr || print(&sheet, nullptr, &path, &failure) == print::Failed) {
        // An empty return means success to the callers, so a failure that left no reason still has
        // to yield some text.
        return failure.isEmpty() ? QStringLiteral("failed") : failure;
    }
    return {};
}

} // namespace

// Tests of what can be taken out of a finished calculation. The usual path is Enter, then
// Calculate, then one of the window's actions or SaveSheetTo. The outcome is read back from
// outside the window where possible: the clipboard as another program sees it, and PDF files
// through the pdftotext, pdfinfo, pdffonts and pdfimages tools. Expected numbers are written with
// a decimal comma and go through Local, so the same tests serve either separator.
class TResultOutputTest : public TWindowTestCase {
    Q_OBJECT

    // Draws a saved sheet's page as tarnel-sheet-<kind><comma|point><after>.png, for the eye.
    QString DrawSheet(const QString& pdf, const QString& kind, const QString& after = {}) const {
        // The picture goes to the current directory, not beside the PDF, because the callers keep
        // their PDFs in temporary folders that vanish with the test. With the kind "pallet-" and a
        // comma separator the name is tarnel-sheet-pallet-comma.
        const QString png = QDir::current().absoluteFilePath(
            QStringLiteral("tarnel-sheet-%1%2%3").arg(kind, m_separator == u',' ? "comma" : "point", after));
        // pdftoppm takes a name without an extension and adds .png itself; -singlefile keeps it
        // from adding a page number too. The returned path therefore has no extension, and a
        // caller that prints it appends one.
        Run("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, png});
        return png;
    }

private slots:
    // Walks the four result items through their states: disabled before any calculation, enabled
    // after a successful one, unaffected by later typing, and disabled again once a calculation
    // fails.
    void resultItemsFollowTheLastFullCalculation() {
        MainWindow& w = m_fixture.Window();
        QStringList texts;
        for (const QAction* action : w.Controls().ContextMenu->actions()) {
            // A separator has no text to compare, so "|" stands for it and its place in the menu
            // is checked as well. The ampersands that mark keyboard mnemonics are taken out of a
            // copy of the text, not out of the action.
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text().remove(u'&'));
        }
        QCOMPARE(texts, (QStringList{"Вставить ящик из буфера", "Копировать результаты", "Обоснование марки…",
                                     "Сохранить расчёт в PDF…", "Печать…", "|", "О программе"}));
        QCOMPARE(w.Controls().CopyResultsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(w.Controls().DetailsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(w.Controls().SavePdfAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(w.Controls().PrintAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        const QList<QAction*> items{w.Controls().CopyResultsAction, w.Controls().DetailsAction,
                                    w.Controls().SavePdfAction, w.Controls().PrintAction};
        // This and the next lambda are not opposites: with some items enabled and others not, both
        // return false. Each check below thus demands that the four items change together.
        const auto enabled = [&items] {
            return std::all_of(items.begin(), items.end(), [](const QAction* a) { return a->isEnabled(); });
        };
        const auto disabled = [&items] {
            return std::none_of(items.begin(), items.end(), [](const QAction* a) { return a->isEnabled(); });
        };
        QVERIFY(disabled());
        // Pasting a box and About do not depend on a result, so they are available from the start.
        QVERIFY(w.Controls().PasteBoxAction->isEnabled() && w.Controls().AboutAction->isEnabled());
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QVERIFY(enabled());
        // Typing afterwards changes nothing the items describe.
        w.Controls().LengthEntry->setText(QStringLiteral("999"));
        // The length entry now reads 999, but the stored calculation keeps the 400 it was made
        // with, and the output is built from that stored copy.
        QCOMPARE(w.LastCalculation()->Input.Length, 400.0);
        // A zero width can't be calculated. The earlier success must not linger: the items go back
        // to disabled instead of offering the old result.
        Enter("400", "0", "250", "3");
        Calculate();
        QVERIFY(disabled());
    }

    // Checks one calculation in its three outputs, the clipboard, the details dialog and the PDF,
    // first as calculated and then after an edit that was not followed by a new calculation.
    void everyViewListsTheNoticesAndALaterEdit() {
        MainWindow& w = m_fixture.Window();
        // 31578 N and 60 kg: past both tables.
        Enter("600", "400", "400", "60");
        // The stack count is not among Enter's arguments, so it is set separately, and before
        // Calculate so that it counts.
        w.Controls().StackCountSpin->SetPosition(30);
        QVERIFY(Calculate().isEmpty());
        const QString force =
            QStringLiteral("Усилие сжатия больше 5000 Н — за пределами таблицы; требование к "
                           "торцевому сжатию взято из последней строки.");
        const QString mass = QStringLiteral("Масса нетто больше 40 кг — за пределами таблицы; требования к "
                                            "продавливанию и разрыву взяты из последней строки.");
        const QString changed = QStringLiteral("Исходные данные в окне изменены после этого расчёта.");
        // Both clipboard formats are read after a single trigger, so the plain text and the HTML
        // belong to the same copy.
        const auto copied = [&w] {
            w.Controls().CopyResultsAction->trigger();
            return std::pair{QString::fromUtf8(ReadClipboard(QStringLiteral("UTF8_STRING"))),
                             QString::fromUtf8(ReadClipboard(QStringLiteral("text/html")))};
        };
        const auto sheetText = [&w] {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
            w.SaveSheetTo(path);
            // The text is extracted while the temporary folder still exists, as the folder goes
            // when the lambda returns. simplified() turns line breaks into single spaces, so a
            // sentence wrapped on the page can still be found as one string.
            return Run("pdftotext", {path, "-"}).simplified();
        };
        // The loop value says which state the window is in: the key typed at the end of the first
        // pass makes the second pass the edited one. Nothing is recalculated in between, so the
        // grade and both notices must stay as they were.
        for (const bool edited : {false, true}) {
            const auto [text, html] = copied();
            QVERIFY2(text.contains(QStringLiteral("Марка гофрокартона\tТ-27\n")), qPrintable(text));
            // The notices are expected as two neighbouring lines with the same label, compression
            // force first and net mass second; swapping or merging them fails here.
            QVERIFY2(text.contains(QStringLiteral("\nЗамечание\t") + force + QStringLiteral("\nЗамечание\t") +
                                   mass + u'\n'),
                     qPrintable(text));
            // The notice is escaped before the search because the HTML holds it in escaped form.
            QVERIFY2(html.contains(QStringLiteral("<td>Замечание</td><td>") + mass.toHtmlEscaped()),
                     qPrintable(html));
            // Comparing with `edited` tests both ways: the warning must be missing on the first
            // pass and present on the second. The dialog and the sheet are checked in the same
            // manner below.
            QCOMPARE(text.contains(QStringLiteral("Внимание\t") + changed), edited);
            w.Controls().DetailsAction->trigger();
            // The dialog may not exist yet, so the pointer is tested before its visibility, and
            // the pair is retried until it holds or times out.
            QTRY_VERIFY(w.Details() != nullptr && w.Details()->isVisible());
            const QString summary = w.Details()->Summary()->text();
            QVERIFY2(summary.contains(force) && summary.contains(mass), qPrintable(summary));
            QCOMPARE(summary.contains(changed), edited);
            // Т-27 meets the last row: its stack is bounded by the table, not unlimited.
            const QTableWidget* grades = w.Details()->Grades();
            QVERIFY2(
                grades->item(grades->rowCount() - 1, 4)->text().contains(QStringLiteral(" (предел таблицы)")),
                qPrintable(grades->item(grades->rowCount() - 1, 4)->text()));
            // The action returned with the dialog still open, so the test closes it itself before
            // going on to the sheet and the next pass.
            w.Details()->close();
            const QString sheet = sheetText();
            QVERIFY2(sheet.contains(QStringLiteral("Замечание: Усилие сжатия больше 5000 Н")),
                     qPrintable(sheet));
            QVERIFY(sheet.contains(QStringLiteral("Замечание: Масса нетто больше 40 кг")));
            QCOMPARE(sheet.contains(changed), edited);
            // Any change of an input will do. After the second pass this key has no further effect
            // on the checks.
            QTest::keyClick(w.Controls().LengthEntry, Qt::Key_0);
        }
    }

    void copyGivesTwoColumnsAndATable() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // The shortcut is sent to a focused entry, as it would be while someone is filling in the
        // form. An entry that kept Ctrl+Shift+C to itself would be caught here.
        w.Controls().LengthEntry->setFocus();
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The full copy in its exact order; an added, dropped or moved line fails the comparison.
        // The outer size shows how the numbers relate: with 4 mm board, 408 and 308 are 400 and
        // 300 plus two thicknesses, and 266 is 250 plus four.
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
            {"Марка гофрокартона", "Т-21"},
            {"Толщина картона, мм", "4"},
            {"Наружные размеры ящика, мм", "408 × 308 × 266"},
            {"Прочность ящика при сжатии, Н (оценка по формуле Мак-Ки)", "966"},
            {"Запас прочности (оценка по формуле Мак-Ки)", "2,54"}};
        QString expected;
        for (const auto& [label, value] : lines) {
            // Label, tab, value, newline, with the last line ended as well, so the copy pastes as
            // two columns. Local is applied to the value alone; the labels stay as written.
            expected +=
                QString::fromUtf8(label) + u'\t' + Local(QString::fromUtf8(value), m_separator) + u'\n';
        }
        // Read back by another program, as a spreadsheet or a letter would.
        QCOMPARE(QString::fromUtf8(ReadClipboard(QStringLiteral("UTF8_STRING"))), expected);
        // The text above was compared whole, so the HTML is sampled: one row for its markup and
        // one number for its decimal separator.
        const QString html = QString::fromUtf8(ReadClipboard(QStringLiteral("text/html")));
        QVERIFY2(html.contains(QStringLiteral("<tr><td>Марка гофрокартона</td><td>Т-21</td></tr>")),
                 qPrintable(html));
        QVERIFY(html.contains(Local(QStringLiteral("<td>381,1185</td>"), m_separator)));

        // With no grade of the chosen type, the other type's grade is copied as the status bar says it.
        Enter("400", "300", "250", "12");
        w.Controls().StackCountSpin->SetPosition(40);
        QVERIFY(Calculate().isEmpty());
        QTest::keyClick(w.Controls().LengthEntry, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString copied = QString::fromUtf8(ReadClipboard(QStringLiteral("UTF8_STRING")));
        // endsWith requires the notice to be the last line, with nothing after its newline.
        QVERIFY2(copied.endsWith(QStringLiteral(
                     "Замечание\tТрёхслойного картона с такими свойствами нет; пятислойный: П-34.\n")),
                 qPrintable(copied));
    }

    void detailsShowEveryGradeAgainstTheRequirements() {
        MainWindow& w = m_fixture.Window();
        Enter("380", "280", "160", "20");
        // The second storage term and a stack of 12 raise the requirements far enough that Т-25
        // fails and Т-27 passes, so the table has both kinds of row to check.
        w.Controls().StorageTermList->setCurrentIndex(1);
        w.Controls().StackCountSpin->SetPosition(12);
        QVERIFY(Calculate().isEmpty());
        // The dialog is modal, yet the action returns while it is open, so the test can examine it
        // from here without a timer.
        w.Controls().DetailsAction->trigger();
        TDetailsDialog* dialog = w.Details();
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Обоснование марки"));
        // Sized by its content, within the screen's working area at any scale (QT_SCALE_FACTOR=2
        // on 1280 x 1024 in the scaled run).
        const QRect available = dialog->screen()->availableGeometry();
        // frameGeometry counts the title bar and borders too, which have to fit on the screen
        // along with the contents.
        QVERIFY2(dialog->frameGeometry().width() <= available.width() &&
                     dialog->frameGeometry().height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(dialog->frameGeometry().width())
                                .arg(dialog->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        // The summary mentions a five-layer grade even though the chosen three-layer type has a
        // suitable one.
        QVERIFY(dialog->Summary()->text().contains(QStringLiteral("Пятислойный картон: П-")));
        const QTableWidget* table = dialog->Grades();
        // Row 0 holds the requirements and the seven rows below it hold grades, so row 5 is Т-25
        // and row 7, the last, is Т-27.
        QCOMPARE(table->rowCount(), 8);
        QCOMPARE(table->columnCount(), 6);
        // The header carries its own line breaks. They are replaced in a copy of the text, so the
        // table is left as shown.
        QCOMPARE(table->horizontalHeaderItem(4)->text().replace(u'\n', u' '),
                 QStringLiteral("Наибольшее число ящиков в штабеле"));
        const auto row = [table](int r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c) {
                cells << table->item(r, c)->text();
            }
            return cells;
        };
        QCOMPARE(row(0).mid(0, 5), (QStringList{"Требуется", Local("1,3", m_separator), "10",
                                                Local("6,7", m_separator), "12"}));
        // An arrow marks a value below the requirement in row 0. Here 1,3 equals the required 1,3
        // and has none, while 9 against 10, 5,4 against 6,7 and a stack of 0 against 12 each have
        // one. Meeting a requirement exactly is enough.
        QCOMPARE(row(5).mid(0, 5),
                 (QStringList{"Т-25", Local("1,3", m_separator), "9 ↓", Local("5,4 ↓", m_separator), "0 ↓"}));
        QCOMPARE(row(7).first(), QStringLiteral("Т-27"));
        QVERIFY(table->item(7, 0)->font().bold()); // the chosen grade
        // The neighbouring row shows that bold singles out the chosen grade and is not the style
        // of the whole table.
        QVERIFY(!table->item(6, 0)->font().bold());
        // The shortfall is also given in words for screen readers, which can't convey the cell's
        // colour.
        QCOMPARE(table->item(5, 2)->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("ниже требуемого"));
        // Two cells of the same row are compared, one that falls short and one that meets its
        // requirement, so a difference between rows can't pass for the highlight.
        QVERIFY(table->item(5, 2)->background() != table->item(5, 1)->background());
        QVERIFY(dialog->Summary()->text().contains(QStringLiteral("строка 12")));
        // It opens with the chosen grade in view and every header whole, wrapped if need be, at any
        // scale.
        const QRect chosen = table->visualItemRect(table->item(7, 0));
        // visualItemRect is in viewport coordinates, so the viewport's own rectangle is the right
        // one to compare with. The row must be wholly inside, not just partly visible.
        QVERIFY2(table->viewport()->rect().contains(chosen),
                 qPrintable(QStringLiteral("row at %1..%2 of %3")
                                .arg(chosen.top())
                                .arg(chosen.bottom())
                                .arg(table->viewport()->height())));
        for (int column = 0; column < table->columnCount(); ++column) {
            // A header with line breaks is as wide as its longest line, so the lines are measured
            // one by one. Measuring the whole text at once would not tell whether a single line is
            // cut off.
            for (const QString& line : table->horizontalHeaderItem(column)->text().split(u'\n')) {
                QVERIFY2(table->horizontalHeader()->fontMetrics().horizontalAdvance(line) <
                             table->horizontalHeader()->sectionSize(column),
                         qPrintable(line));
            }
        }
        // The summary gives way to the table and scrolls; none of it is out of reach.
        const QScrollArea* summaryArea = dialog->findChild<QScrollArea*>();
        // Either the whole summary fits or a scroll bar is there to reach the rest. The grades
        // table is not a QScrollArea, only a QAbstractScrollArea, so the lookup above can't return
        // it by mistake.
        QTRY_VERIFY(dialog->Summary()->height() <= summaryArea->viewport()->height() ||
                    summaryArea->verticalScrollBar()->isVisible());
        QVERIFY(dialog->findChild<QPushButton*>() != nullptr);
        QCOMPARE(dialog->findChild<QPushButton*>()->text(), QStringLiteral("Закрыть"));
        // The separator is part of the file name, so a run with a comma and a run with a point
        // keep their own screenshots.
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
        // A calculation without a suitable grade still counts as a calculation: the window shows
        // this text and the details item stays usable, which is when the explanation matters most.
        QCOMPARE(w.Controls().GradeValue()->text(), QStringLiteral("нет подходящей"));
        w.Controls().DetailsAction->trigger();
        QTRY_VERIFY(w.Details() != nullptr && w.Details()->isVisible());
        // Only the opening of the verdict is fixed here; what follows names the requirements that
        // are not met.
        QVERIFY2(w.Details()->Verdict()->text().startsWith(
                     QStringLiteral("Нет подходящей марки: ни одна марка этого типа не обеспечивает")),
                 qPrintable(w.Details()->Verdict()->text()));
        w.Details()->close();
    }

    // The longest sheet: five-layer grades, both tables' notices, and the other type's line.
    // With a pallet, the sheet carries its counts and the layer's picture, and stays one page.
    void theSheetDrawsThePalletsLayer() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QTest::mouseClick(w.Controls().PalletButton, Qt::LeftButton);
        w.Controls().Pallet.StackFromPallet->setChecked(true);
        QVERIFY(Calculate().isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pallet.pdf"));
        QVERIFY(w.SaveSheetTo(path));
        DrawSheet(path, QStringLiteral("pallet-"));
        const QString text = Run("pdftotext", {path, "-"}).simplified();
        // The counts have to agree with each other: 6 boxes in a layer times 6 layers gives the 36
        // on the pallet.
        for (const QString& needed :
             {QStringLiteral("Ящиков в слое: 6 (пять блоков «мельницей»); слоёв: 6; на поддоне: 36"),
              QStringLiteral("Оценка по формуле Мак-Ки: прочность 966 Н"),
              QStringLiteral("Поддон 1200 × 800 мм")}) {
            QVERIFY2(text.contains(needed), qPrintable(needed + " not in:\n" + text));
        }
        // One picture: the layer (pdfimages lists two lines of header first).
        QCOMPARE(Run("pdfimages", {"-list", path}).split(u'\n', Qt::SkipEmptyParts).size(), 3);
        // The newline in the pattern matters: without it "Pages: 1" would also match a sheet of 10
        // or 12 pages.
        QVERIFY(Run("pdfinfo", {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    }

    void aLongSheetStaysOnePage() {
        MainWindow& w = m_fixture.Window();
        // A net mass of 60 kg is past the 40 kg end of the mass table, which adds a notice to a
        // sheet that is already long.
        Enter("1200", "1000", "900", "60");
        w.Controls().BoardTypeGroup->SetItemIndex(1);
        QVERIFY(Calculate().isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("long.pdf"));
        QVERIFY(w.SaveSheetTo(path));
        DrawSheet(path, QStringLiteral("long-"));
        const QString info = Run("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    }

    void sheetIsOneSearchableA4Page() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // The proposed name is built from the calculated dimensions, joined by a Latin x.
        QCOMPARE(SheetFileName(*w.LastCalculation(), m_separator), QStringLiteral("Расчёт 400x300x250.pdf"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Расчёт 400x300x250.pdf"));
        QVERIFY(w.SaveSheetTo(path));
        // A successful save is silent, so any message here is an error.
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        // The folder must list the sheet and nothing else, so a working file left beside it under
        // an ordinary name would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Расчёт 400x300x250.pdf"});
        const QString text = Run("pdftotext", {"-layout", path, "-"});
        for (const QString& needed :
             {QStringLiteral("Расчёт характеристик гофрокартона по ГОСТ 9142-90"), QStringLiteral("Т-21"),
              Local(QStringLiteral("381,1185"), m_separator), Local(QStringLiteral("31,251717"), m_separator),
              QStringLiteral("не оговорен"), QStringLiteral("Требуется"), QStringLiteral(TARNEL_VERSION),
              QStringLiteral("Пятислойный картон: П-31"),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}) {
            QVERIFY2(text.contains(needed), qPrintable(needed + " not in:\n" + text));
        }
        const QString info = Run("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // The first two lines of pdffonts output are the column titles and the rule under them;
        // the fonts start at the third.
        const QStringList fonts = Run("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            // The column is counted from the end because a font type such as "CID TrueType"
            // contains a space and shifts the count from the start. The last five fields are emb,
            // sub, uni and the two numbers of the object ID. A line of nine fields is thus read at
            // index 9 - 5 = 4.
            QVERIFY2(
                font.split(u' ', Qt::SkipEmptyParts).value(font.split(u' ', Qt::SkipEmptyParts).size() - 5) ==
                    QStringLiteral("yes"),
                qPrintable(font)); // the "emb" column
        }
        const QString png = DrawSheet(path, {});
        qInfo("sheet: %s.png", qPrintable(png));

        // The widest table, with a stack beyond the edge crush table: its headers break between
        // words, never inside one, and each sentence of the reasoning ends in a full stop.
        Enter("600", "400", "300", "60");
        QVERIFY(Calculate().isEmpty());
        // The same path is used again, so this also checks that saving replaces an existing sheet.
        QVERIFY(w.SaveSheetTo(path));
        DrawSheet(path, {}, QStringLiteral("-past"));
        const QString past = Run("pdftotext", {path, "-"});
        // "5 (предел таблицы) ↓" combines two marks in one cell: the stack is bounded by the
        // table, and it still falls short of the stack asked for.
        for (const QString& needed :
             {QStringLiteral("Продавливание"), QStringLiteral("(МПа)"), QStringLiteral("(кН/м)"),
              QStringLiteral("рилевки"), QStringLiteral("(по F). Наименьший размер"),
              QStringLiteral("5 (предел таблицы) ↓"), QStringLiteral("за пределами таблицы.")}) {
            QVERIFY2(past.contains(needed), qPrintable(needed + " not in:\n" + past));
        }
    }

    void aFailedSaveLeavesNoFile() {
        MainWindow& w = m_fixture.Window();
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // /proc takes no new files, even from root.
        QVERIFY(!w.SaveSheetTo(QStringLiteral("/proc/Расчёт.pdf")));
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        // The check stops at the colon, leaving the wording of the reason open.
        QVERIFY2(seen[0].Text.startsWith(QStringLiteral("Файл /proc/Расчёт.pdf не сохранён: ")),
                 qPrintable(seen[0].Text));
        QCOMPARE(seen[0].Icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/Расчёт.pdf")));
        QTemporaryDir folder;
#ifdef __linux__
        // A disk too small for the sheet: said as a full disk with its folder, and nothing left there
        // (a buffered write committed the part that fitted).
        const QString small = folder.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(small));
        // Mounting needs privileges the test may not have. Where it is refused, this part is
        // passed over and the test goes on with the locked folder.
        if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") == 0) {
            // The guard unmounts on leaving the block, also when a failed check returns early. It
            // is declared inside the block, so it runs before the temporary folder around the
            // mount is removed. MNT_DETACH lets the unmount succeed even if something still has
            // the disk open.
            const auto unmount =
                qScopeGuard([&] { ::umount2(QFile::encodeName(small).constData(), MNT_DETACH); });
            QVERIFY(!w.SaveSheetTo(small + QStringLiteral("/Расчёт.pdf")));
            const QList<TMessageSeen> full = m_fixture.TakeMessages();
            QCOMPARE(full.size(), 1);
            // Both %1 places are filled by the one arg call, so the folder in the path and the
            // folder named as full must be the same.
            QCOMPARE(full[0].Text,
                     QStringLiteral("Файл %1/Расчёт.pdf не сохранён: нет места на диске с папкой %1.")
                         .arg(QDir::toNativeSeparators(small)));
            // Hidden files are listed too, so a leftover working file with a leading dot would be
            // noticed.
            QCOMPARE(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
#endif
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("locked")));
        const QString locked = folder.filePath(QStringLiteral("locked"));
        // Without the write bit no file can be created in the folder, while the read and execute
        // bits still let the test list it afterwards.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
#ifndef _WIN32
        // Root is not held back by permission bits, so the save would succeed and the check would
        // prove nothing.
        if (geteuid() != 0) {
            QVERIFY(!w.SaveSheetTo(locked + QStringLiteral("/sheet.pdf")));
            QCOMPARE(m_fixture.TakeMessages().size(), 1);
            QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
#endif
    }

    void printingLoadsItsModuleOnlyWhenPrinting() {
        MainWindow& w = m_fixture.Window();
        // Qt Test runs the slots in the order they are declared, so in a full run this also shows
        // that the PDF saves above did not bring in print support. A test that prints has to come
        // after this one.
        QVERIFY2(!LoadedLibraries().contains(QStringLiteral("libQt6PrintSupport")), "print support at start");
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        // The document is built directly from the stored calculation, without the window's print
        // action, so no printer dialog is involved. This pointer owns it, and both PrintToPdf
        // calls borrow it.
        const std::unique_ptr<QTextDocument> sheet =
            CalculationSheet(*w.LastCalculation(), m_separator, QDate::currentDate());
        QCOMPARE(PrintToPdf(*sheet, path), QString());
        // Finding the library now also confirms that the name used in the first check is the one
        // the list reports; a misspelt name would have passed there unnoticed.
        QVERIFY(LoadedLibraries().contains(QStringLiteral("libQt6PrintSupport")));
        QVERIFY(Run("pdfinfo", {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QVERIFY(Run("pdftotext", {path, "-"}).contains(QStringLiteral("Т-21")));
        // A printer that cannot be written is reported, not taken for success.
        const QString gone = folder.filePath(QStringLiteral("gone/printed.pdf"));
        QCOMPARE(PrintToPdf(*sheet, gone),
                 QStringLiteral("нет папки для файла %1").arg(QDir::toNativeSeparators(gone)));
    }

    // Печать with no printer in the system: said, not passed over with nothing shown. Run where the
    // test's own environment has none (TARNEL_TEST_NO_PRINTER): under Wine, or with CUPS' server
    // pointed nowhere.
    void printingWithNoPrinterSaysSo() {
        // A variable set to an empty string counts as unset here, and the test is then skipped.
        if (qEnvironmentVariableIsEmpty("TARNEL_TEST_NO_PRINTER")) {
            QSKIP("run where there is no printer (TARNEL_TEST_NO_PRINTER)");
        }
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        // The answer is arranged before the action is triggered, because the message box holds up
        // trigger() until it has been answered.
        m_fixture.AnswerNextBoxWith(QMessageBox::Ok, [] { // for the eye
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
            // The name ends in 1 at normal scale and in 2 at any other, so a scaled run does not
            // overwrite the plain picture.
            QVERIFY(box->grab().save(QStringLiteral("screenshots/no-printer-%1.png")
                                         .arg(box->devicePixelRatio() == 1 ? "1" : "2")));
        });
        m_fixture.Window().Controls().PrintAction->trigger();
        ExpectErrorBox(m_fixture.TakeMessages(), ToQString(tarnel::texts::NoPrinter));
    }

    void saveDialogOpensInTheDocumentsFolder() {
        // The documents folder as the desktop names it, in a configuration of the test's own.
        QTemporaryDir config;
        QTemporaryDir documents;
        QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents.path()).toUtf8());
        // Closing writes the buffered line to disk, which has to happen before the save dialog
        // looks up the documents folder.
        dirs.close();
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; the restore below relies on that difference.
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        Enter("400", "300", "250", "3");
        QVERIFY(Calculate().isEmpty());
        QString proposed;
        // The timer is set before the trigger because the dialog runs its own event loop inside
        // it. The zero timeout fires in that loop, notes the proposed file and rejects the dialog,
        // which lets trigger() return.
        QTimer::singleShot(0, [&proposed] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // value(0) yields an empty string if nothing is selected, so the comparison below
            // fails cleanly instead of the access going out of range.
            proposed = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        m_fixture.Window().Controls().SavePdfAction->trigger();
        // The environment is put back before the comparisons: a failed QCOMPARE returns at once
        // and would leave the changed folder to the tests that follow.
        if (savedConfig.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", savedConfig);
        }
        QCOMPARE(proposed, QDir(documents.path()).filePath(QStringLiteral("Расчёт 400x300x250.pdf")));
        QVERIFY(QDir(documents.path()).isEmpty()); // cancelled: nothing written
    }

    void aboutNamesTheProgramAndItsVersion() {
        m_fixture.Window().Controls().AboutAction->trigger();
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Title, QStringLiteral("О программе"));
        // The version is joined to the name at compile time, so the text must hold both together
        // with one space between them.
        QVERIFY(seen[0].Text.contains(QStringLiteral("tarnel " TARNEL_VERSION)));
        QVERIFY(seen[0].Text.contains(QStringLiteral("ГОСТ 9142-90")));
        // The program's icon, drawn from its large picture for scaled screens.
        QCOMPARE(seen[0].IconPixels, QSize(48, 48) * m_fixture.Window().devicePixelRatio());
    }
};

TARNEL_WINDOW_TEST_MAIN(TResultOutputTest)

#include "ResultOutputTest.moc"

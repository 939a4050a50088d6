#include "WindowFixture.h"

#include "CalculateBoard.h"
#include "CsvReader.h"
#include "JournalDialog.h"
#include "JournalModel.h"
#include "JournalReader.h"
#include "JournalRecord.h"
#include "JournalSearch.h"
#include "JournalStore.h"
#include "RadioGroup.h"
#include "UpDown.h"
#include "WorkbookModule.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>

#ifdef __linux__
#include <sys/mount.h>
#endif

using tarnel::journal::TJournalEntry;
using tarnel::journal::TJournalStore;
using tarnel::window::TJournal;
using tarnel::window::TJournalDialog;
using tarnel::window::TMainWindowControls;

namespace {

// The journal's entries, oldest first, as another window reads them.
std::vector<TJournalEntry> StoredEntries(const QString& path) {
    // Opens the store a second time, independently of the window, so what it returns has really
    // reached the file. If opening fails it warns and returns an empty list, which the callers'
    // count checks then report.
    TJournalStore::TOpened opened = TJournalStore::Open(path.toStdString());
    if (opened.Store == nullptr) {
        qWarning("%s", opened.Error.c_str());
        return {};
    }
    tarnel::journal::TJournalView oldestFirst;
    oldestFirst.Descending = false;
    std::vector<TJournalEntry> entries;
    // One request with a limit far above what the tests write, so no paging is needed. Callers
    // rely on the ascending order: back() is the newest entry.
    for (const tarnel::journal::TStoredEntry& row : opened.Store->Rows(oldestFirst, 0, 1'000'000).Rows) {
        entries.push_back(row.Entry);
    }
    return entries;
}

// An entry as another window makes it now, or as an earlier journal holds it from `time`.
TJournalEntry EntryOf(int stackCount,
                      const QString& time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate)) {
    tarnel::TBoxInput input;
    input.Length = 600;
    input.Width = 400;
    input.Height = 400;
    input.NetMass = 3;
    input.StackCount = stackCount;
    return tarnel::journal::MakeJournalEntry(input, tarnel::CalculateBoard(input), time.toStdString());
}

// tarnel in a process of its own, with its data folder under `dataHome`.
void StartWriter(QProcess& writer, const QString& dataHome, int count) {
    // Starts from the full system environment, so the writer still finds its libraries, and
    // replaces just the data folder, which keeps the journal of whoever runs the tests out of it.
    // A count of 3 makes a writer that ends by itself; the kill test passes 0 and stops the
    // process from outside.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(TARNEL_JOURNAL_WRITER), {QString::number(count)});
}

// Reads answered when and in the order the test says, on the test's store: as a search off the
// window's thread answers late.
class THeldReads final : public tarnel::window::TJournalReads {
public:
    explicit THeldReads(TJournalStore& store) : m_store(store) {}
    void Run(TReadOf read, TAnswer answer) override {
        m_held.emplace_back(std::move(read), std::move(answer));
    }
    void Drop() override {} // an answer on its way already still comes: the model must drop it
    std::size_t Held() const { return m_held.size(); }
    // Reads the k-th read asked for (from 0) and answers it, now.
    void Answer(std::size_t k) {
        const auto [read, answer] = m_held.at(k); // a copy: answering may ask for more
        answer(read(m_store));
    }

private:
    TJournalStore& m_store;
    std::vector<std::pair<TReadOf, TAnswer>> m_held;
};

} // namespace

class JournalTest : public TWindowTestCase {
    Q_OBJECT

    QTemporaryDir m_data;

    // The import test puts its journal.csv beside this file, in the same folder.
    QString JournalPath() const { return m_data.filePath(QStringLiteral("journal.db")); }
    MainWindow& OpenWithJournal() { return m_fixture.Open({}, std::make_unique<TJournal>(JournalPath())); }
    // Width 400 and mass 3 are fixed, so entries are told apart by length, height and stack count.
    // A window must already be open.
    void CalculateBox(const QString& length, const QString& height, int stackCount) {
        Enter(length, "400", height, "3");
        m_fixture.Window().Controls().StackCountSpin->SetPosition(stackCount);
        QVERIFY(Calculate().isEmpty());
    }
    // Opens the dialog with Ctrl+J as a user would. It returns null when no visible dialog
    // results, so callers check the pointer before using it.
    TJournalDialog* OpenJournalDialog() {
        MainWindow& w = m_fixture.Window();
        QTest::keyClick(&w, Qt::Key_J, Qt::ControlModifier);
        return w.JournalWindow() != nullptr && w.JournalWindow()->isVisible() ? w.JournalWindow() : nullptr;
    }
    // The time and the grade come first.
    static constexpr int kLengthColumn = tarnel::window::TJournalModel::GradeColumn + 1;
    static QString Cell(QTableView* table, int row, int column) {
        return table->model()->index(row, column).data().toString();
    }

private slots:
    void init() { QVERIFY(m_data.isValid()); }
    // The window is closed first, so that it no longer uses the journal when the file is deleted.
    // Folders are removed too, because the writer processes may create their own below the data
    // folder.
    void cleanup() {
        m_fixture.Close();
        for (const QString& name :
             QDir(m_data.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFileInfo(QDir(m_data.path()), name).isDir() ? QDir(m_data.filePath(name)).removeRecursively()
                                                         : QFile::remove(m_data.filePath(name));
        }
    }

    void entriesComeBackInANewProcess() {
        QProcess writer;
        StartWriter(writer, m_data.path(), 3);
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        const QString path = QString::fromLocal8Bit(writer.readAllStandardOutput()).trimmed();
        QVERIFY2(path.startsWith(m_data.path()), qPrintable(path));

        MainWindow& w = m_fixture.Open({}, std::make_unique<TJournal>(path));
        QVERIFY(w.Controls().JournalAction->isEnabled());
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        QCOMPARE(table->model()->rowCount(), 3);
        // The newest is chosen, ready for Enter, Delete or export.
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table->currentIndex().row(), 0);
        QVERIFY(dialog->RemoveButton()->isEnabled());
        QVERIFY(dialog->ExportSelectedAction()->isEnabled());
        const QRegularExpression time(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Cell(table, row, kLengthColumn), QString::number(303 - row)); // newest first
            QVERIFY2(time.match(Cell(table, row, 0)).hasMatch(), qPrintable(Cell(table, row, 0)));
            QVERIFY(Cell(table, row, tarnel::window::TJournalModel::GradeColumn)
                        .startsWith(QStringLiteral("Т-")));
        }
        QVERIFY(w.Controls().StatusText->text().isEmpty());
        // Within the screen, however it is scaled; the table scrolls past that.
        const QSize available = dialog->screen()->availableGeometry().size();
        QVERIFY2(dialog->width() <= available.width() && dialog->height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(dialog->width())
                                .arg(dialog->height())
                                .arg(available.width())
                                .arg(available.height())));
        QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
        QVERIFY(dialog->grab().save(
            QStringLiteral("screenshots/journal-%1.png").arg(dialog->devicePixelRatio() == 1 ? "1" : "2")));
        // On this 1280-pixel screen every column but the notices is in view without scrolling; at
        // any scale the grade is, and each header is wrapped to fit its column, never cut.
        const QHeaderView* header = table->horizontalHeader();
        const int notices = tarnel::window::TJournalModel::NoticeColumn;
        const int last =
            dialog->devicePixelRatio() == 1 ? notices - 1 : tarnel::window::TJournalModel::GradeColumn;
        QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <=
                     table->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 ends at %2 of %3")
                                .arg(last)
                                .arg(header->sectionViewportPosition(last) + header->sectionSize(last))
                                .arg(table->viewport()->width())));
        for (int column = 0; column < notices; ++column) {
            const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
            for (const QString& line : title.split(u'\n')) {
                QVERIFY2(header->fontMetrics().horizontalAdvance(line) < header->sectionSize(column),
                         qPrintable(line));
            }
        }
    }

    // A journal that cannot be written costs the calculation nothing, and says so.
    void aJournalNotWrittenIsSaid() {
        // A folder under the journal's name prevents opening even for root, whom file permissions
        // would not stop.
        QVERIFY(QDir().mkpath(JournalPath())); // a folder where the file should be
        OpenWithJournal();
        CalculateBox("600", "400", 8);
        QCOMPARE(ResultTexts().last(), QStringLiteral("Т-21"));
        QVERIFY2(m_fixture.Window().Controls().StatusText->text().startsWith(
                     QStringLiteral("Расчёт не записан в журнал: ")),
                 qPrintable(m_fixture.Window().Controls().StatusText->text()));
        // rmdir removes empty folders only, so success also shows that nothing was left inside.
        QVERIFY(QDir().rmdir(JournalPath()));
    }

    void substituteBringsBackTheInputsAndTheResults() {
        MainWindow& w = OpenWithJournal();
        const TMainWindowControls& c = w.Controls();
        Enter("441", "455", "1364,303090368498", "16");
        c.StackCountSpin->SetPosition(35);
        c.BoardTypeGroup->SetItemIndex(1);
        QVERIFY(Calculate().isEmpty());
        const QStringList first = ResultTexts();
        QCOMPARE(first.last(), QStringLiteral("П-34"));
        c.BoardTypeGroup->SetItemIndex(0);
        CalculateBox("600", "400", 8);
        const QStringList second = ResultTexts();

        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        QCOMPARE(Cell(table, 0, kLengthColumn), QStringLiteral("600"));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(DimensionTexts(), (QStringList{"441", "455", Local("1364,303090368498", m_separator)}));
        QCOMPARE(c.NetMassEntry->text(), QStringLiteral("16"));
        QCOMPARE(c.StackCountEntry->text(), QStringLiteral("35"));
        QCOMPARE(c.BoardTypeGroup->ItemIndex(), 1);
        // The entry's results, shown as current (not in the out-of-date grey).
        QCOMPARE(ResultTexts(), first);
        QVERIFY(!w.ResultsOutOfDate());
        for (const QLabel* value : c.ResultValues) {
            QVERIFY(value->isEnabled());
        }
        // Kept already: F9 on them adds no second entry; an edit then does.
        QTest::keyClick(c.LengthEntry, Qt::Key_F9);
        QCOMPARE(ResultTexts(), first);
        QCOMPARE(StoredEntries(JournalPath()).size(), std::size_t{2});
        // Ctrl+Z in an entry takes back what Подставить put there.
        c.LengthEntry->setFocus();
        QTest::keyClick(c.LengthEntry, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c.LengthEntry->text(), QStringLiteral("600"));
        QVERIFY(w.ResultsOutOfDate());

        // A double-click does the same.
        dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        table = dialog->Table();
        QCOMPARE(Cell(table, 0, kLengthColumn), QStringLiteral("600")); // still the newest
        const QRect cell = table->visualRect(table->model()->index(0, kLengthColumn));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "400"}));
        QCOMPARE(ResultTexts(), second);
        QCOMPARE(StoredEntries(JournalPath()).size(), std::size_t{2});
    }

    // A name typed before the calculation goes into its entry; one typed after renames it; Copy
    // carries it, and the journal's search finds it.
    void aBoxsNameIsKeptShownAndFound() {
        MainWindow& w = OpenWithJournal();
        const TMainWindowControls& c = w.Controls();
        c.NameEntry->setText(QStringLiteral("Ящик «Заря»"));
        CalculateBox("600", "400", 8);
        c.NameEntry->setFocus();
        c.NameEntry->setText(QStringLiteral("Ящик «Заря», арт. 17"));
        QTest::keyClick(c.NameEntry, Qt::Key_Tab); // editing ends: the entry takes the new name
        c.CopyResultsAction->trigger();
        QVERIFY(
            QGuiApplication::clipboard()->text().contains(QStringLiteral("Изделие\tЯщик «Заря», арт. 17\n")));
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        QCOMPARE(Cell(table, 0, tarnel::window::TJournalModel::NameColumn),
                 QStringLiteral("Ящик «Заря», арт. 17"));
        dialog->close();
        c.NameEntry->clear();
        CalculateBox("500", "400", 8);
        dialog = OpenJournalDialog();
        QCOMPARE(dialog->Table()->model()->rowCount(), 2);
        QCOMPARE(Cell(dialog->Table(), 0, tarnel::window::TJournalModel::NameColumn), QString());
        dialog->Search()->setText(QStringLiteral("арт. 17"));
        QTRY_COMPARE(dialog->Table()->model()->rowCount(), 1);
    }

    // A name typed before the calculation goes into its entry; one typed after renames that entry
    // when the edit ends, not as a second entry, and the results stay current. The dialog shows and
    // finds it, Подставить brings it back, Copy carries it.
    void aNameGoesWithTheCalculationAndItsEntry() {
        MainWindow& w = OpenWithJournal();
        const TMainWindowControls& c = w.Controls();
        QCOMPARE(c.NameEntry->accessibleName(), QStringLiteral("Изделие"));
        c.NameEntry->setFocus();
        c.NameEntry->insert(QStringLiteral("Короб «Север»")); // as typed (keyClicks takes ASCII only)
        CalculateBox("600", "400", 8);
        QCOMPARE(StoredEntries(JournalPath()).at(0).Name(), std::string("Короб «Север»"));

        c.NameEntry->setFocus();
        c.NameEntry->selectAll();
        c.NameEntry->insert(QStringLiteral("ООО \"Юг\", арт. 12"));
        QVERIFY(!w.ResultsOutOfDate());
        QCOMPARE(StoredEntries(JournalPath()).at(0).Name(), std::string("Короб «Север»")); // not per key
        QTest::keyClick(c.NameEntry, Qt::Key_Return);
        const std::vector<TJournalEntry> renamed = StoredEntries(JournalPath());
        QCOMPARE(renamed.size(), std::size_t{1});
        QCOMPARE(renamed[0].Name(), std::string("ООО \"Юг\", арт. 12"));
        w.Controls().CopyResultsAction->trigger();
        QVERIFY(QString::fromUtf8(ReadClipboard(QStringLiteral("UTF8_STRING")))
                    .contains(QStringLiteral("\nИзделие\tООО \"Юг\", арт. 12\n")));

        c.NameEntry->clear(); // the next box has none
        CalculateBox("700", "400", 8);
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        const int name = tarnel::window::TJournalModel::NameColumn;
        QCOMPARE(table->model()->headerData(name, Qt::Horizontal).toString(), QStringLiteral("Изделие"));
        QCOMPARE(Cell(table, 0, name), QString());
        QCOMPARE(Cell(table, 1, name), QStringLiteral("ООО \"Юг\", арт. 12"));
        dialog->Search()->setText(QStringLiteral("арт. 12"));
        QTRY_COMPARE(table->model()->rowCount(), 1);
        QTRY_COMPARE(dialog->Found()->text(), QStringLiteral("Найдено 1 запись."));
        // The count in full beside the search, whatever the scale.
        QVERIFY2(dialog->Found()->width() >= dialog->Found()->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 of %2")
                                .arg(dialog->Found()->width())
                                .arg(dialog->Found()->sizeHint().width())));
        QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
        QVERIFY(dialog->grab().save(QStringLiteral("screenshots/journal-named-%1.png")
                                        .arg(dialog->devicePixelRatio() == 1 ? "1" : "2")));
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(c.NameEntry->text(), QStringLiteral("ООО \"Юг\", арт. 12"));
        QCOMPARE(DimensionTexts(), (QStringList{"600", "400", "400"}));
        // Renamed again: the entry shown, not the newest.
        w.activateWindow(); // back from the dialog
        QVERIFY(QTest::qWaitForWindowActive(&w));
        c.NameEntry->setFocus();
        QTRY_VERIFY(c.NameEntry->hasFocus());
        c.NameEntry->end(false);
        QTest::keyClicks(c.NameEntry, QStringLiteral(" (2)"));
        QTest::keyClick(c.NameEntry, Qt::Key_Tab); // the edit ends with the focus leaving
        const std::vector<TJournalEntry> entries = StoredEntries(JournalPath());
        QCOMPARE(entries.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(entries[0].Name()), QStringLiteral("ООО \"Юг\", арт. 12 (2)"));
        QCOMPARE(entries[1].Name(), std::string());
    }

    void ctrlFGoesToTheSearch() {
        OpenWithJournal();
        CalculateBox("411", "300", 3);
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        // A shortcut needs its window active, as a dialog just opened is on a desktop.
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->Search()->setText(QStringLiteral("411"));
        dialog->Table()->setFocus();
        QTest::keyClick(dialog->Table(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(dialog->Search()->hasFocus());
        QCOMPARE(dialog->Search()->selectedText(), QStringLiteral("411")); // ready to be typed over
        QTest::keyClicks(dialog->Search(), QStringLiteral("9"));
        QCOMPARE(dialog->Search()->text(), QStringLiteral("9"));
    }

    // The search answers a moment after the key, off the window's thread; Enter before that takes an entry
    // it finds all the same.
    void enterRightAfterTypingTakesWhatTheSearchFinds() {
        OpenWithJournal();
        CalculateBox("411", "300", 3);
        CalculateBox("522", "300", 3);
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTest::keyClicks(dialog->Search(), QStringLiteral("411"));
        QTest::keyClick(dialog->Search(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(DimensionTexts().first(), QStringLiteral("411"));
    }

    // A search answers later than asked: a newer search's answer shows, never an older one's over it
    // (its rows, its count, its next page), and its pages come in order, each entry once.
    void aSearchsLateAnswerNeverShowsOverANewerOne() {
        TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
        QVERIFY(opened.Store != nullptr);
        for (int k = 0; k < 302; ++k) {
            TJournalEntry entry = EntryOf(k % 7 + 1);
            entry.Fields[tarnel::journal::NameColumn] = k < 300 ? "Север" : "Юг";
            QCOMPARE(opened.Store->Append(entry), std::string());
        }
        auto reads = std::make_unique<THeldReads>(*opened.Store);
        THeldReads& held = *reads;
        tarnel::window::TJournalModel model(*opened.Store, u'.', nullptr, std::move(reads));
        const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tester fetches too: each read is found as the last asked for so far.
        model.SetSearch(QStringLiteral("север")); // its first page, then its count
        const std::size_t north = held.Held() - 2;
        model.SetSearch(QStringLiteral("юг"));
        const std::size_t south = held.Held() - 2;
        QVERIFY(!model.Answered());
        held.Answer(south);
        held.Answer(south + 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.Total(), std::optional<std::size_t>(2));
        held.Answer(north); // the earlier search's, late
        held.Answer(north + 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.Total(), std::optional<std::size_t>(2));

        model.SetSearch(QStringLiteral("север"));
        const std::size_t count = held.Held() - 1;
        held.Answer(count - 1);
        QCOMPARE(model.rowCount(), 256);
        QCOMPARE(model.Total(), std::nullopt); // counting
        if (model.canFetchMore({})) {
            model.fetchMore({});
        }
        QVERIFY(!model.canFetchMore({})); // a page at a time
        held.Answer(held.Held() - 1);
        tarnel::journal::TJournalView northern;
        northern.Search = tarnel::journal::SearchNeedles(u"север", u'.');
        const tarnel::journal::TJournalRows all = opened.Store->Rows(northern, 0, 1000);
        QCOMPARE(model.rowCount(), 300);
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.Row(row).Id, all.Rows.at(static_cast<std::size_t>(row)).Id);
        }
        QCOMPARE(model.Total(), std::optional<std::size_t>(300)); // the last page said so
        QVERIFY(!model.canFetchMore({}));
        held.Answer(count);
        QCOMPARE(model.Total(), std::optional<std::size_t>(300));

        model.SetSearch(QStringLiteral("север"));
        held.Answer(held.Held() - 2);
        if (model.canFetchMore({})) {
            model.fetchMore({});
        }
        const std::size_t nextPage = held.Held() - 1;
        model.SetSearch(QStringLiteral("юг"));
        const std::size_t southAgain = held.Held() - 2;
        held.Answer(nextPage); // the earlier search's next page
        QCOMPARE(model.rowCount(), 256);
        held.Answer(southAgain);
        QCOMPARE(model.rowCount(), 2);
    }

    void searchFindsAndRemoveAsksFirst() {
        OpenWithJournal();
        CalculateBox("411", "300", 3);
        CalculateBox("522", "300", 3);
        CalculateBox("633", "300", 3);
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        // Every change of the model below checked against the model contract.
        const QAbstractItemModelTester tester(table->model(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        table->sortByColumn(kLengthColumn, Qt::AscendingOrder);
        QCOMPARE(Cell(table, 0, kLengthColumn), QStringLiteral("411"));
        table->sortByColumn(tarnel::window::TJournalModel::TimeColumn, Qt::DescendingOrder);
        QTest::keyClicks(dialog->Search(), QStringLiteral("522"));
        QTRY_COMPARE(dialog->Found()->text(), QStringLiteral("Найдено 1 запись.")); // once it answers
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(Cell(table, 0, kLengthColumn), QStringLiteral("522"));
        // Grades are Cyrillic: the same letters typed in the Latin layout find them too.
        const QString grade = Cell(table, 0, tarnel::window::TJournalModel::GradeColumn);
        QVERIFY(grade.startsWith(u'Т'));
        dialog->Search()->setText(QStringLiteral("T") + grade.mid(1));
        QTRY_COMPARE(dialog->Found()->text(), QStringLiteral("Найдено 3 записи."));
        QCOMPARE(table->model()->rowCount(), 3);
        dialog->Search()->setText(QStringLiteral("П-3"));
        QTRY_COMPARE(dialog->Found()->text(), QStringLiteral("Ничего не найдено."));
        QCOMPARE(table->model()->rowCount(), 0);
        dialog->Search()->clear();
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(dialog->Found()->text(), QString());

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, kLengthColumn)).center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table->visualRect(table->model()->index(1, kLengthColumn)).center());
        QTest::mouseClick(dialog->RemoveButton(), Qt::LeftButton);
        QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Text, QStringLiteral("Удалить из журнала 2 записи?"));
        QCOMPARE(table->model()->rowCount(), 3); // answered No

        m_fixture.AnswerNextBoxWith(QMessageBox::Yes);
        QTest::mouseClick(dialog->RemoveButton(), Qt::LeftButton);
        QCOMPARE(m_fixture.TakeMessages().size(), 1);
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(Cell(table, 0, kLengthColumn), QStringLiteral("411"));
        QCOMPARE(StoredEntries(JournalPath()).size(), std::size_t{1});
    }

    // Another window adds or deletes entries while Delete asks: exactly the entry chosen goes.
    void removeDeletesWhatWasChosenWhateverChangesMeanwhile_data() {
        QTest::addColumn<bool>("othersAdd");
        QTest::addColumn<QStringList>("lengthsLeft"); // oldest first
        QTest::newRow("another window adds") << true << QStringList{"411", "633", "600", "600"};
        QTest::newRow("another window deletes the newest") << false << QStringList{"411"};
    }
    void removeDeletesWhatWasChosenWhateverChangesMeanwhile() {
        QFETCH(bool, othersAdd);
        QFETCH(QStringList, lengthsLeft);
        OpenWithJournal();
        for (const char* length : {"411", "522", "633"}) {
            CalculateBox(QString::fromLatin1(length), "300", 3);
        }
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTableView* table = dialog->Table();
        table->selectionModel()->setCurrentIndex(
            table->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(Cell(table, 1, kLengthColumn), QStringLiteral("522"));
        TJournalStore::TOpened other = TJournalStore::Open(JournalPath().toStdString());
        QVERIFY(other.Store != nullptr);
        m_fixture.AnswerNextBoxWith(QMessageBox::Yes, [&] {
            if (othersAdd) {
                QCOMPARE(other.Store->Append(EntryOf(42)), std::string());
                QCOMPARE(other.Store->Append(EntryOf(43)), std::string());
            } else {
                const std::int64_t newest = other.Store->Rows({}, 0, 1).Rows.at(0).Id;
                QCOMPARE(other.Store->Remove(std::vector<std::int64_t>{newest}), std::string());
            }
            // The open dialog shows the change before the answer.
            QTRY_COMPARE(table->model()->rowCount(), othersAdd ? 5 : 2);
        });
        QTest::mouseClick(dialog->RemoveButton(), Qt::LeftButton);
        QCOMPARE(m_fixture.TakeMessages().size(), 1);
        QStringList left;
        for (const TJournalEntry& entry : StoredEntries(JournalPath())) {
            left.append(QString::fromStdString(entry.Fields[0]));
        }
        QCOMPARE(left, lengthsLeft);
        QCOMPARE(table->model()->rowCount(), static_cast<int>(lengthsLeft.size()));
    }

    void exportIsReadBackByTarnelBatchAndOpenpyxl() {
        OpenWithJournal();
        CalculateBox("411", "300", 3);
        CalculateBox("522", "1364,303090368498", 12);
        const std::vector<TJournalEntry> entries = StoredEntries(JournalPath());
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);

        // CSV: calculated again by tarnel-batch to the same results.
        const QString csv = m_data.filePath(QStringLiteral("exported.csv"));
        const QString recalculated = m_data.filePath(QStringLiteral("recalculated.csv"));
        // A file it replaces keeps its mode.
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(dialog->ExportTo(csv, false, TJournalDialog::TCsvFor::Batch));
        const QFile::Permissions mode =
            QFileInfo(csv).permissions() &
            (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
             QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        QCOMPARE(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QProcess::execute(QStringLiteral(TARNEL_BATCH_PROGRAM),
                                   {csv, QStringLiteral("-o"), recalculated}),
                 0);
        std::ifstream input(recalculated.toStdString(), std::ios::binary);
        tarnel::spreadsheet::TCsvReader reader(input, ',');
        std::vector<std::string> fields;
        QVERIFY(reader.Next(fields));
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) { // newest first
            QVERIFY(reader.Next(fields));
            QCOMPARE(fields.size(), tarnel::journal::ColumnCount + tarnel::spreadsheet::ResultColumns.size());
            for (std::size_t k = 0; k < tarnel::spreadsheet::ResultColumns.size(); ++k) {
                QCOMPARE(fields[tarnel::journal::ColumnCount + k],
                         entry->Fields[tarnel::journal::FirstResultColumn + k]);
            }
        }
        QVERIFY(!reader.Next(fields));

        // CSV for people: the dialog's texts in the desktop's decimal mark, which tarnel-batch reads
        // too, and calculates to the results shown.
        const QString people = m_data.filePath(QStringLiteral("people.csv"));
        QVERIFY(dialog->ExportTo(people, false, TJournalDialog::TCsvFor::People));
        QFile peopleFile(people);
        QVERIFY(peopleFile.open(QIODevice::ReadOnly));
        const QByteArray peopleBytes = peopleFile.readAll();
        QVERIFY(peopleBytes.startsWith("\xEF\xBB\xBF")); // so that Excel reads UTF-8
        const QString peopleText = QString::fromUtf8(peopleBytes.mid(3));
        const QString delimiter = m_separator == u',' ? QStringLiteral(";") : QStringLiteral(",");
        QVERIFY2(peopleText.startsWith(QStringLiteral("Время") + delimiter + QStringLiteral("Изделие") +
                                       delimiter + QStringLiteral("Марка")),
                 qPrintable(peopleText));
        // Quoted where it holds a comma, as a spreadsheet's import splits on ',' and ';' alike.
        const QString height = Local(QStringLiteral("1364,3030903685"), m_separator);
        const QString quotedHeight = m_separator == u',' ? u'"' + height + u'"' : height;
        QVERIFY2(peopleText.contains(delimiter + quotedHeight + delimiter), qPrintable(peopleText));
        QCOMPARE(QProcess::execute(QStringLiteral(TARNEL_BATCH_PROGRAM),
                                   {people, QStringLiteral("-o"), recalculated}),
                 0);

        // .xlsx for people, the selected entry only, read by openpyxl. libxlsxwriter, and the libcrypto
        // it brings, come in only now.
        QVERIFY(!LoadedLibraries().contains(QStringLiteral("libxlsxwriter")));
        if (!tarnel::window::CanExportWorkbooks() || !QFile::exists(QStringLiteral("/usr/bin/python3"))) {
            QSKIP("no .xlsx writer or no python3 here");
        }
        const QString workbook = m_data.filePath(QStringLiteral("exported.xlsx"));
        dialog->Table()->selectionModel()->setCurrentIndex(dialog->Table()->model()->index(1, 0),
                                                           QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows); // the older
        QVERIFY(dialog->ExportTo(workbook, true, TJournalDialog::TCsvFor::Batch));
        QVERIFY(LoadedLibraries().contains(QStringLiteral("libxlsxwriter")));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import openpyxl,sys\n"
                                     "rows=list(openpyxl.load_workbook(sys.argv[1]).active.values)\n"
                                     "print(len(rows))\n"
                                     "print('|'.join(repr(v) for v in rows[1]))"),
                      workbook});
        QVERIFY(python.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'\n');
        QVERIFY2(lines.size() == 2, python.readAllStandardError().constData());
        QCOMPARE(lines[0], QStringLiteral("2"));
        // The dialog's columns for people, as in the CSV for them: the local time as a date-time cell,
        // the grade, the inputs as numbers and the choices as their texts.
        const QStringList cells = lines[1].split(u'|');
        QCOMPARE(cells.size(), static_cast<qsizetype>(tarnel::journal::JournalColumns.size()));
        QVERIFY2(QRegularExpression(QStringLiteral("^datetime\\.datetime\\(20\\d\\d(, \\d{1,2}){4,5}\\)$"))
                     .match(cells[0])
                     .hasMatch(),
                 qPrintable(cells[0]));
        const std::string& grade =
            entries[0].Fields[tarnel::journal::FirstResultColumn + tarnel::spreadsheet::GradeColumn];
        QCOMPARE(cells[tarnel::window::TJournalModel::GradeColumn],
                 QStringLiteral("'%1'").arg(QString::fromStdString(grade)));
        QCOMPARE(cells[kLengthColumn], QStringLiteral("411")); // numbers, not texts
        QCOMPARE(cells[kLengthColumn + 2], QStringLiteral("300"));
        QCOMPARE(cells[kLengthColumn + 4], QStringLiteral("'не оговорен'"));
    }

    // An export of more entries than one part holds: every entry once, newest first, one header.
    void aLargeExportIsWrittenWholeInParts() {
        std::string csv = tarnel::journal::JournalHeaderLine();
        for (int k = 1; k <= 9000; ++k) {
            csv += tarnel::journal::JournalLine(
                EntryOf(k % 100 + 1,
                        QDateTime::fromSecsSinceEpoch(1'700'000'000 + k, Qt::UTC).toString(Qt::ISODate)));
        }
        {
            std::ofstream(m_data.filePath(QStringLiteral("old.csv")).toStdString(), std::ios::binary) << csv;
            TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
            QCOMPARE(tarnel::journal::ImportJournalFile(
                         *opened.Store, m_data.filePath(QStringLiteral("old.csv")).toStdString())
                         .Imported,
                     std::size_t{9000});
        }
        OpenWithJournal();
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        for (const auto csvFor : {TJournalDialog::TCsvFor::Batch, TJournalDialog::TCsvFor::People}) {
            const QString exported = m_data.filePath(QStringLiteral("exported.csv"));
            QVERIFY(dialog->ExportTo(exported, false, csvFor));
            QFile file(exported);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QList<QByteArray> lines = bytes.split('\n');
            QCOMPARE(lines.size(),
                     9002); // the header, the entries and the empty rest after the last break
            QCOMPARE(bytes.count("\xEF\xBB\xBF"), csvFor == TJournalDialog::TCsvFor::People ? 1 : 0);
            const int stack = 5; // of the fifth column: 9000 % 100 + 1 first, then 8999 % 100 + 1
            QCOMPARE(lines[1]
                         .split(csvFor == TJournalDialog::TCsvFor::People && m_separator == u',' ? ';' : ',')
                         .value(csvFor == TJournalDialog::TCsvFor::People ? kLengthColumn + stack : stack),
                     QByteArray("1"));
        }
        // The workbook too, a row at a time.
        if (!tarnel::window::CanExportWorkbooks() || !QFile::exists(QStringLiteral("/usr/bin/python3"))) {
            QSKIP("no .xlsx writer or no python3 here");
        }
        const QString workbook = m_data.filePath(QStringLiteral("exported.xlsx"));
        QVERIFY(dialog->ExportTo(workbook, false, TJournalDialog::TCsvFor::People));
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys\n"
                            "rows=list(openpyxl.load_workbook(sys.argv[1], read_only=True).active.values)\n"
                            "print(len(rows), rows[1][%1], rows[-1][%1])")
                 .arg(kLengthColumn + 5),
             workbook});
        QVERIFY(python.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("9001 1 2"));
    }

    // Отмена in the export's progress: the export stops there (the progress goes no further), the
    // chosen file is left as it was and no part of the export is left beside it.
    void aCancelledExportStopsAndLeavesTheFileAsItWas() {
        // Enough entries for the progress to show (it waits half a second for a long export): one
        // entry copied, all of them marked as indexed.
        constexpr int kEntries = 150'000;
        {
            TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
            QCOMPARE(opened.Store->Append(EntryOf(8)), std::string());
        }
        const char* const columns =
            "time, length, width, height, net_mass, storage_term, stack_count, board_type, "
            "compression_force, "
            "stack_load, edge_crush, burst, crease_tear, compression_force_text, stack_load_text, "
            "edge_crush_text, burst_text, crease_tear_text, grade, error, notice, name";
        QProcess sqlite;
        sqlite.start(
            QStringLiteral("sqlite3"),
            {JournalPath(), QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n "
                                           "WHERE k < %1) INSERT INTO entries (%2) SELECT %2 FROM entries, n "
                                           "WHERE id = 1; UPDATE search_index SET filled_to = %1;")
                                .arg(kEntries)
                                .arg(QLatin1String(columns))});
        if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0) {
            QSKIP("no sqlite3 program here");
        }
        OpenWithJournal();
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("журнал.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the user's own file");
        }
        // Once the progress shows, its Отмена is pressed; every value it shows after that is noted.
        int cancelledAt = -1;
        int shownAfter = -1;
        QTimer press;
        press.setInterval(0);
        connect(&press, &QTimer::timeout, this, [&] {
            auto* progress = dialog->findChild<QProgressDialog*>();
            if (cancelledAt >= 0 || progress == nullptr || !progress->isVisible()) {
                return;
            }
            auto* bar = progress->findChild<QProgressBar*>();
            QVERIFY(bar != nullptr);
            connect(bar, &QProgressBar::valueChanged, this,
                    [&](int value) { shownAfter = std::max(shownAfter, value); });
            cancelledAt = progress->value();
            auto* cancel = progress->findChild<QPushButton*>();
            QVERIFY(cancel != nullptr);
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            cancel->click();
        });
        press.start();
        QVERIFY(!dialog->ExportTo(path, false, TJournalDialog::TCsvFor::People));
        press.stop();
        QVERIFY2(cancelledAt > 0 && cancelledAt < kEntries, qPrintable(QString::number(cancelledAt)));
        QVERIFY2(shownAfter <= 0, qPrintable(QString::number(shownAfter))); // reset, and no further
        QVERIFY(m_fixture.TakeMessages().isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's own file"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("журнал.csv")});
    }

    // An export onto a full disk: said as such, naming the folder (not Qt's "Unknown error" of a short
    // buffered write), once, and no file, whole or in part, in the folder.
    void anExportOntoAFullDiskSaysWhyAndLeavesNoFile() {
#ifdef __linux__
        const QString disk = m_data.filePath(QStringLiteral("small-disk"));
        QVERIFY(QDir().mkpath(disk));
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0) {
            QSKIP("cannot mount a small tmpfs here");
        }
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
        {
            TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
            for (int k = 1; k <= 2000; ++k) {
                QCOMPARE(opened.Store->Append(EntryOf(k % 100 + 1)), std::string());
            }
        }
        OpenWithJournal();
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);

        for (const QString& name : {QStringLiteral("журнал.csv"), QStringLiteral("журнал.xlsx")}) {
            if (name.endsWith(QStringLiteral(".xlsx")) && !tarnel::window::CanExportWorkbooks()) {
                continue;
            }
            const QString path = QDir(disk).filePath(name);
            QVERIFY(!dialog->ExportTo(path, false, TJournalDialog::TCsvFor::People));
            const QList<TMessageSeen> seen = m_fixture.TakeMessages();
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].Text, QStringLiteral("Файл %1 не сохранён: нет места на диске с папкой %2.")
                                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(disk)));
            QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
#else
        QSKIP("a small file system is mounted only on Linux");
#endif
    }

    // kill -9 between entries and during their writes, again and again: each start after it shows
    // every entry that was kept, and the next one is kept after them.
    void killedWritersLoseNoKeptEntry() {
        std::size_t before = 0;
        QString path;
        // All rounds write to the same data folder, so each writer also has to open what the
        // killed one before it left behind.
        for (int round = 1; round <= 4; ++round) {
            QProcess writer;
            StartWriter(writer, m_data.path(), 0);
            QVERIFY(writer.waitForReadyRead(30000));
            path = QString::fromLocal8Bit(writer.readLine()).trimmed();
            // Twenty more entries must be stored before the kill, so the writer is surely in the
            // middle of its work. The random wait of 0 to 39 ms then varies the moment at which it
            // is hit.
            QTRY_VERIFY_WITH_TIMEOUT(StoredEntries(path).size() >= before + 20, 60000);
            QTest::qWait(static_cast<int>(QRandomGenerator::global()->bounded(40)));
            // On Unix this sends SIGKILL, which the process can neither catch nor use to finish a
            // write.
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            const std::size_t kept = StoredEntries(path).size();
            QVERIFY(kept > before);
            before = kept;
        }
        MainWindow& w = m_fixture.Open({}, std::make_unique<TJournal>(path));
        CalculateBox("700", "300", 3);
        // An empty status line means that the entry was recorded without complaint, even after
        // four kills.
        QVERIFY(w.Controls().StatusText->text().isEmpty());
        const std::vector<TJournalEntry> after = StoredEntries(path);
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.back().Fields[0], std::string("700"));
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        // The model loads its rows in portions and rowCount covers just those fetched, so
        // everything is fetched before counting.
        while (dialog->Table()->model()->canFetchMore({})) { // as scrolling to the end does
            dialog->Table()->model()->fetchMore({});
        }
        QCOMPARE(dialog->Table()->model()->rowCount(), static_cast<int>(before + 1));
    }

    // The journal.csv of an earlier release is imported once, a damaged line skipped alone and said.
    void anEarlierJournalIsImportedOnce() {
        const QString csv = m_data.filePath(QStringLiteral("journal.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const TJournalEntry earlier[] = {EntryOf(5, QStringLiteral("2024-12-16T05:00:00Z")),
                                         EntryOf(6, QStringLiteral("2024-12-16T05:01:00Z"))};
        file.write(QByteArray::fromStdString(tarnel::journal::JournalHeaderLine() +
                                             tarnel::journal::JournalLine(earlier[0]) + "\"torn,1\r\n" +
                                             tarnel::journal::JournalLine(earlier[1])));
        file.close();
        MainWindow& w = OpenWithJournal();
        QVERIFY(QFile::exists(csv)); // not at the start: with the first calculation
        CalculateBox("700", "300", 3);
        QTRY_COMPARE(
            w.Controls().StatusText->text(),
            QStringLiteral("Журнал прежней версии перенесён: записей 2, пропущено повреждённых строк 1."));
        QVERIFY(!QFile::exists(csv));
        QVERIFY(QFile::exists(csv + QStringLiteral(".imported")));
        // In the order of their times, though the calculation was kept first.
        const std::vector<TJournalEntry> stored = StoredEntries(JournalPath());
        QCOMPARE(stored.size(), std::size_t{3});
        QCOMPARE(stored[0], earlier[0]);
        QCOMPARE(stored[1], earlier[1]);
        QCOMPARE(stored[2].Fields[0], std::string("700"));
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(Cell(dialog->Table(), 0, kLengthColumn), QStringLiteral("700"));
        QCOMPARE(Cell(dialog->Table(), 2, kLengthColumn + 5), QStringLiteral("5"));
        m_fixture.Close();
        OpenWithJournal(); // not again
        CalculateBox("700", "300", 3);
        QCOMPARE(StoredEntries(JournalPath()).size(), std::size_t{4});
    }

    // The journal is not touched at the start: no file is made until the first calculation or
    // Ctrl+J needs it.
    void theJournalIsOpenedWhenFirstNeeded_data() {
        QTest::addColumn<bool>("byCalculation");
        QTest::newRow("the first calculation") << true;
        QTest::newRow("Ctrl+J") << false;
    }
    void theJournalIsOpenedWhenFirstNeeded() {
        QFETCH(bool, byCalculation);
        OpenWithJournal();
        QCoreApplication::processEvents();
        QCOMPARE(QDir(m_data.path()).entryList(QDir::Files), QStringList());
        if (byCalculation) {
            CalculateBox("600", "400", 8);
        } else {
            QVERIFY(OpenJournalDialog() != nullptr);
        }
        QVERIFY(QFile::exists(JournalPath()));
    }

    // The open dialog follows another window's entries and deletions.
    void anotherWindowsEntriesShowInTheOpenDialog() {
        OpenWithJournal();
        CalculateBox("411", "300", 3);
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        const QAbstractItemModelTester tester(dialog->Table()->model(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(dialog->Table()->model()->rowCount(), 1);
        TJournalStore::TOpened other = TJournalStore::Open(JournalPath().toStdString());
        QVERIFY(other.Store != nullptr);
        QCOMPARE(other.Store->Append(EntryOf(42)), std::string());
        QTRY_COMPARE(dialog->Table()->model()->rowCount(), 2);
        QCOMPARE(Cell(dialog->Table(), 0, kLengthColumn + 5), QStringLiteral("42")); // the newest first
    }

    // A later release's journal that this one cannot read: the dialog says so rather than show
    // nothing.
    void aNewerJournalIsSaidInTheDialog() {
        {
            TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
            QCOMPARE(opened.Store->Append(EntryOf(3)), std::string());
        }
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {JournalPath(), QStringLiteral("ALTER TABLE entries RENAME COLUMN grade TO grade_name; "
                                                    "PRAGMA user_version=4;")});
        if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0) {
            QSKIP("no sqlite3 program here");
        }
        OpenWithJournal();
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Table()->model()->rowCount(), 0);
        QCOMPARE(dialog->Said()->text(),
                 QStringLiteral("Журнал не прочитан: журнал %1 записан более новой версией tarnel "
                                "(формат 4, эта версия читает форматы до 3).")
                     .arg(QDir::toNativeSeparators(JournalPath())));
        QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
        QVERIFY(dialog->grab().save(QStringLiteral("screenshots/journal-newer-%1.png")
                                        .arg(dialog->devicePixelRatio() == 1 ? "1" : "2")));
        // Within the screen however long the reason.
        QVERIFY(dialog->width() <= dialog->screen()->availableGeometry().width());
    }

    // A damaged page met by the dialog's reads: the journal is set aside and what could be read kept,
    // and the dialog says so in the store's own sentence, not as a failure to read.
    void aDamagedJournalIsSaidInTheDialogOnce() {
        {
            TJournalStore::TOpened opened = TJournalStore::Open(JournalPath().toStdString());
            for (int k = 1; k <= 300; ++k) {
                QCOMPARE(opened.Store->Append(EntryOf(k % 100 + 1)), std::string());
            }
        }
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {JournalPath(), QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'entries' AND "
                                                    "pagetype = 'leaf' ORDER BY pageno")});
        if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0) {
            QSKIP("no sqlite3 program with dbstat here");
        }
        const QList<QByteArray> leaves = sqlite.readAllStandardOutput().trimmed().split('\n');
        QVERIFY(leaves.size() > 4);
        {
            QFile file(JournalPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A full page of the newest entries, which the dialog reads first (the last may have
            // room where the garbage would fall).
            QVERIFY(file.seek((leaves[leaves.size() - 2].toLongLong() - 1) * 4096 + 100));
            file.write(QByteArray(2000, '\xA5'));
        }
        OpenWithJournal();
        TJournalDialog* dialog = OpenJournalDialog();
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(!dialog->Said()->text().isEmpty());
        QVERIFY2(
            dialog->Said()->text().startsWith(
                QStringLiteral("Журнал %1 был повреждён: ").arg(QDir::toNativeSeparators(JournalPath()))),
            qPrintable(dialog->Said()->text()));
    }

    // A journal that cannot be opened: Ctrl+J says so in one language, naming the folder.
    void aJournalNotOpenedIsSaidWithItsFolder() {
        const QString blocked = m_data.filePath(QStringLiteral("blocked"));
        QFile file(blocked); // a file where the folder should be
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_fixture.Open({}, std::make_unique<TJournal>(QDir(blocked).filePath(QStringLiteral("journal.db"))));
        m_fixture.AnswerNextBoxWith(QMessageBox::Ok, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
            QVERIFY(box->grab().save(QStringLiteral("screenshots/journal-not-opened-%1.png")
                                         .arg(box->devicePixelRatio() == 1 ? "1" : "2")));
        });
        QVERIFY(OpenJournalDialog() == nullptr);
        const QList<TMessageSeen> seen = m_fixture.TakeMessages();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].Text, QStringLiteral("Журнал не открыт: не удалось создать папку %1.")
                                   .arg(QDir::toNativeSeparators(blocked)));
    }

    // A file that is not a database where the journal should be: the results show, the status line
    // says the entry was not kept and where the file is, and the file is left as it was.
    void aFileThatIsNoJournalIsLeftAlone() {
        QFile file(JournalPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray garbage(4096, 'g');
        file.write(garbage);
        file.close();
        MainWindow& w = OpenWithJournal();
        CalculateBox("600", "400", 8);
        QCOMPARE(ResultTexts().last(), QStringLiteral("Т-21"));
        QCOMPARE(w.Controls().StatusText->text(),
                 QStringLiteral("Расчёт не записан в журнал: файл %1 повреждён или не является журналом.")
                     .arg(QDir::toNativeSeparators(JournalPath())));
        QVERIFY(QDir().mkpath(QStringLiteral("screenshots")));
        QVERIFY(w.grab().save(QStringLiteral("screenshots/journal-not-kept-%1.png")
                                  .arg(w.devicePixelRatio() == 1 ? "1" : "2")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }
};

TARNEL_WINDOW_TEST_MAIN(JournalTest)
#include "JournalTest.moc"

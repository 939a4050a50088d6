#include "JournalDialog.h"

#include "ErrorDisplay.h"
#include "FormTexts.h"
#include "Journal.h"
#include "JournalExport.h"
#include "JournalModel.h"
#include "JournalReader.h"
#include "JournalTexts.h"
#include "QtText.h"
#include "RussianPlural.h"
#include "SaveFolder.h"
#include "SavedFile.h"
#include "Utf16Text.h"
#include "WorkbookModule.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <ostream>
#include <streambuf>
#include <vector>

namespace tarnel::window {

namespace {

// The two CSV exports: the dialog's texts for people's spreadsheets, and tarnel-batch's own columns.
const QString kForPeopleFilter = ToQString(texts::CsvForPeopleFilter);
const QString kForBatchFilter = ToQString(texts::CsvForBatchFilter);

} // namespace

TJournalDialog::TJournalDialog(TJournal& journal, char16_t decimalSeparator, TSubstitute substitute,
                               QWidget* parent)
    : QDialog(parent), m_journal(journal), m_substituteBox(std::move(substitute)),
      m_decimalSeparator(decimalSeparator),
      m_model(new TJournalModel(
          *journal.Store(), decimalSeparator, this,
          std::make_unique<TJournalReader>(journal.Path().toStdString(), JournalLocalTime))),
      m_follow(new QTimer(this)), m_search(new QLineEdit(this)), m_found(new QLabel(this)),
      m_said(new QLabel(this)), m_table(new QTableView(this)),
      m_substitute(new QPushButton(ToQString(texts::JournalSubstitute), this)),
      m_remove(new QPushButton(ToQString(texts::JournalRemove), this)) {
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(ToQString(texts::JournalTitle));

    m_search->setObjectName(QStringLiteral("JournalSearch"));
    m_search->setPlaceholderText(ToQString(texts::JournalSearchHint));
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(ToQString(texts::JournalSearchLabel), this);
    searchLabel->setBuddy(m_search);

    m_table->setObjectName(QStringLiteral("JournalTable"));
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Qt's least width is the font's widest glyph, wider than most of these columns' figures.
    m_table->horizontalHeader()->setMinimumSectionSize(4 * fontMetrics().averageCharWidth());

    m_substitute->setObjectName(QStringLiteral("JournalSubstitute"));
    m_substitute->setDefault(true); // Enter in the table or the search field
    m_remove->setObjectName(QStringLiteral("JournalRemove"));
    auto* exportButton = new QPushButton(ToQString(texts::JournalExport), this);
    exportButton->setObjectName(QStringLiteral("JournalExport"));
    exportButton->setAutoDefault(false);
    m_remove->setAutoDefault(false);
    auto* exportMenu = new QMenu(exportButton);
    m_exportAll = exportMenu->addAction(ToQString(texts::JournalExportShown));
    m_exportSelected = exportMenu->addAction(ToQString(texts::JournalExportSelected));
    exportButton->setMenu(exportMenu);
    auto* closeButton = new QPushButton(ToQString(texts::Close), this);
    closeButton->setAutoDefault(false);

    m_found->setObjectName(QStringLiteral("JournalFound"));
    // As wide as a count of a million, so that the search field keeps its width whatever it says
    // while typing ("Поиск…", "Подсчёт…", a count).
    m_found->setMinimumWidth(
        m_found->fontMetrics().horizontalAdvance(ToQString(texts::FoundWords(1000000, texts::EntryMany))));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_found);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_substitute);
    buttons->addWidget(m_remove);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    // Why the list is empty or ends, or what the journal did of itself: below the table, wrapped,
    // however long the path in it.
    m_said->setObjectName(QStringLiteral("JournalSaid"));
    m_said->setWordWrap(true);
    m_said->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_said->hide();
    auto* bottom = new QVBoxLayout;
    bottom->addWidget(m_said);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_table);
    layout->addLayout(bottom);

    // Each key's search at once: it runs off the window's thread, and the next key drops it.
    connect(m_search, &QLineEdit::textChanged, this, &TJournalDialog::ApplySearch);
    connect(m_table, &QTableView::doubleClicked, this, &TJournalDialog::Substitute);
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &TJournalDialog::FitColumns);
    connect(m_substitute, &QPushButton::clicked, this, &TJournalDialog::Substitute);
    connect(m_remove, &QPushButton::clicked, this, &TJournalDialog::RemoveSelected);
    connect(new QShortcut(QKeySequence::Delete, m_table), &QShortcut::activated, this,
            &TJournalDialog::RemoveSelected);
    // Ctrl+F, as in any list with a search field: to the field, its text chosen to be typed over.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(m_exportAll, &QAction::triggered, this, [this] { Export(false); });
    connect(m_exportSelected, &QAction::triggered, this, [this] { Export(true); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    const auto selectionChanged = [this] {
        const bool any = m_table->selectionModel()->hasSelection();
        m_remove->setEnabled(any);
        m_exportSelected->setEnabled(any);
        m_substitute->setEnabled(m_table->currentIndex().isValid());
    };
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, selectionChanged);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, selectionChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, selectionChanged);
    connect(m_model, &TJournalModel::FirstPage, this, &TJournalDialog::ShowFirstPage);
    connect(m_model, &TJournalModel::Counted, this, &TJournalDialog::ShowFound);
    connect(m_model, &TJournalModel::ReadFailed, this, [this] {
        ShowFound();
        // A journal opened anew (a damaged one set aside) is read again at once.
        QTimer::singleShot(0, this, &TJournalDialog::FollowOtherWindows);
    });
    // Another window's entries: the database says whether anything changed, cheaply, once a second.
    m_follow->setInterval(1000);
    connect(m_follow, &QTimer::timeout, this, &TJournalDialog::FollowOtherWindows);
}

void TJournalDialog::Show() {
    m_seenVersion = m_journal.Store()->DataVersion();
    m_current = {-1, 0, true};
    m_table->sortByColumn(TJournalModel::TimeColumn, Qt::DescendingOrder); // newest first
    if (m_model->Answered()) {
        ShowFirstPage(); // shown before in this order: not read again
    }
    ShowFound();
    FitToContent();
    m_table->setFocus();
    m_follow->start();
    open();
}

void TJournalDialog::Refresh() {
    // The current row stays where it was, found again by its entry's id once the rows come.
    // A first page still to come keeps the row asked for it.
    if (const QModelIndex current = m_table->currentIndex(); m_model->Answered()) {
        m_current = {current.isValid() ? m_model->Row(current.row()).Id : -1, current.column(), false};
    }
    m_model->Refresh();
}

void TJournalDialog::ShowFirstPage() {
    ShowFound();
    const auto choose = [this](int row, int column) {
        // Through the selection model: selectRow() would read the Ctrl still held from Ctrl+J as a
        // toggle and leave nothing selected.
        m_table->selectionModel()->setCurrentIndex(
            m_model->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    for (int row = 0; m_current.Id >= 0 && row < m_model->rowCount(); ++row) {
        if (m_model->Row(row).Id == m_current.Id) {
            choose(row, m_current.Column);
            return;
        }
    }
    if (m_current.First && m_model->rowCount() > 0) {
        choose(0, 0);
    }
}

void TJournalDialog::FitColumns() {
    // Each column as wide as its figures or its header's longest line, whichever is wider. Qt's own
    // fit would keep room for the sort mark in every header; only the sorted one needs it.
    const QHeaderView* header = m_table->horizontalHeader();
    QFont bold = header->font(); // the headers of a selected row's columns are bold
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Half a character more than the style's margins: the measure and the drawing round apart.
    const int margin =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + metrics.averageCharWidth() / 2;
    const int mark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int title = 0;
        for (const QString& line :
             m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n')) {
            title = std::max(title, metrics.horizontalAdvance(line));
        }
        title += margin + (column == header->sortIndicatorSection() ? mark : 0);
        // Public in the base class: the table's own measure of the cells in view.
        const int cells = static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(column);
        m_table->setColumnWidth(column, std::max(cells, title));
    }
    // The notices, as long as a paragraph, get some forty characters and the rest of the width, a
    // name (up to 200) some twenty-five; the tooltip shows them whole.
    for (const auto& [column, characters] :
         {std::pair{TJournalModel::NoticeColumn, 40}, std::pair{TJournalModel::NameColumn, 25}}) {
        m_table->setColumnWidth(column, std::min(m_table->columnWidth(column),
                                                 characters * m_table->fontMetrics().averageCharWidth()));
    }
}

void TJournalDialog::ShowFound() {
    // Why the list is empty or ends where it does, else what the store did of itself (a damaged
    // journal set aside).
    const QString notice = QString::fromStdString(m_journal.Store()->Notice());
    const QString error = m_model->Error();
    // A failure is a clause, said after what was not done; the notice of a journal set aside, met by
    // the dialog's own reads, a sentence of its own.
    const QString said = error.isEmpty()        ? notice
                         : error.endsWith(u'.') ? error
                                                : ToQString(texts::JournalNotShownMessage(Utf16View(error)));
    m_said->setText(said);
    m_said->setVisible(!said.isEmpty());
    if (m_search->text().isEmpty()) {
        m_found->clear();
        return;
    }
    if (!m_model->Answered()) {
        m_found->setText(ToQString(texts::Searching));
        return;
    }
    if (!m_model->Total()) {
        m_found->setText(ToQString(texts::Counting)); // the entries found show meanwhile
        return;
    }
    const auto total = static_cast<long long>(*m_model->Total());
    m_found->setText(total == 0 ? ToQString(texts::NothingFound)
                                : ToQString(texts::FoundWords(total, texts::PluralForm(total, texts::EntryOne,
                                                                                       texts::EntryFew,
                                                                                       texts::EntryMany))));
}

void TJournalDialog::FollowOtherWindows() {
    // The timer is not stopped where the dialog closes; the first tick after that finds it hidden
    // and stops it. Show starts it again.
    if (!isVisible()) {
        m_follow->stop();
        return;
    }
    if (const std::int64_t version = m_journal.Store()->DataVersion(); version != m_seenVersion) {
        // Stored before the reread, so that a change arriving during it is noticed at the next
        // tick instead of being counted as seen.
        m_seenVersion = version;
        Refresh();
    }
}

void TJournalDialog::FitToContent() {
    // As wide as the columns' texts, as tall as some twenty rows; at most the screen's working area,
    // the table scrolling past that.
    FitColumns();
    // At least 5 rows, so that a short journal does not give a cramped window, and at most 20: 2
    // entries get the height of 5, and 300 get that of 20.
    const int rows = std::clamp(m_model->rowCount(), 5, 20);
    // The header's length is the sum of the column widths, hence the call of FitColumns first.
    // Room for both scroll bars is always included, so that one appearing does not cover cells.
    const int tableWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() +
                           m_table->verticalScrollBar()->sizeHint().width();
    const int tableHeight = m_table->horizontalHeader()->sizeHint().height() +
                            rows * m_table->verticalHeader()->defaultSectionSize() +
                            2 * m_table->frameWidth() + m_table->horizontalScrollBar()->sizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    // Counts the layout's three rows: the search row is item 0, the table item 1 and the buttons
    // item 2, with two gaps between them. A row added to the layout has to be added here too.
    const int height = margins.top() + margins.bottom() + 2 * layout()->spacing() +
                       layout()->itemAt(0)->sizeHint().height() + tableHeight +
                       layout()->itemAt(2)->sizeHint().height();
    const QSize available = (screen() != nullptr ? screen()->availableGeometry().size() : QSize(1024, 768)) -
                            QSize(32, 64); // the window frame
    // The screen's limit comes first and the minimum second. On a working area of 1366 by 728,
    // 1334 by 664 is available, so a wanted width of 1500 becomes 1334; a screen smaller than the
    // minimum still gets 480 by 320.
    resize(QSize(tableWidth + margins.left() + margins.right(), height)
               .boundedTo(available)
               .expandedTo(QSize(480, 320)));
}

// Walks the model from the top, so the rows come in the order shown and not in the order they were
// clicked. ExportTo keeps that order in the file.
std::vector<int> TJournalDialog::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_table->selectionModel()->isRowSelected(row, {})) {
            rows.push_back(row);
        }
    }
    return rows;
}

void TJournalDialog::ApplySearch() {
    m_current = {-1, 0, true};
    m_model->SetSearch(m_search->text());
    ShowFound();
}

void TJournalDialog::ApplyPendingSearch() {
    m_model->Settle();
}

void TJournalDialog::Substitute() {
    ApplyPendingSearch(); // Enter right after typing takes an entry the search found
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const tarnel::journal::TStoredEntry& row = m_model->Row(current.row());
    if (tarnel::journal::JournalInput(row.Entry)) {
        m_substituteBox(row, m_model->Generation());
        accept();
    }
}

void TJournalDialog::RemoveSelected() {
    ApplyPendingSearch();
    // The ids now, before the question: while it is open the view follows other windows, and the
    // rows shown may name other entries by the answer.
    std::vector<std::int64_t> ids;
    for (const int row : SelectedRows()) {
        ids.push_back(m_model->Row(row).Id);
    }
    const std::int64_t readFrom = m_model->Generation();
    if (ids.empty()) {
        return;
    }
    const auto count = static_cast<long long>(ids.size());
    QMessageBox ask(QMessageBox::Question, ToQString(texts::JournalTitle),
                    ToQString(texts::RemoveQuestion(
                        count, texts::PluralForm(count, texts::EntryOne, texts::EntryFew, texts::EntryMany))),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        return;
    }
    // By id: whatever other windows added meanwhile stays.
    if (const std::string failure = m_journal.Store()->Remove(ids, readFrom); !failure.empty()) {
        ShowError(ToQString(texts::EntriesNotRemovedMessage(ToUtf16(failure))));
    }
    Refresh();
}

void TJournalDialog::Export(bool selectedOnly) {
    const QString key = QStringLiteral("journal/folder");
    QString filters = kForPeopleFilter + QStringLiteral(";;") + kForBatchFilter;
    if (CanExportWorkbooks()) {
        filters += QStringLiteral(";;") + ToQString(texts::WorkbookFilter);
    }
    QString chosen = kForPeopleFilter;
    const QString path = QFileDialog::getSaveFileName(
        this, ToQString(texts::JournalExportTitle),
        QDir(SaveFolder(key)).filePath(ToQString(texts::JournalExportFileName)), filters, &chosen);
    if (!path.isEmpty() &&
        ExportTo(path, selectedOnly, chosen == kForBatchFilter ? TCsvFor::Batch : TCsvFor::People)) {
        RememberSaveFolder(key, path);
    }
}

namespace {

// Writes all of `bytes`, again after a short write: the write that meets a full disk writes what
// fits and says nothing, the next one says why (the device's error string).
// A stream onto a Qt device, for the workbook writer's bytes, put in parts of 64 KiB: the device is
// unbuffered, so that a write that fails says why.
class TDeviceBuffer : public std::streambuf {
public:
    explicit TDeviceBuffer(QIODevice& device) : m_device(device), m_bytes(64 << 10) {
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

private:
    int_type overflow(int_type c) override {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const qint64 count = pptr() - pbase();
        if (!WriteAll(m_device, pbase(), count)) {
            return -1;
        }
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
        return 0;
    }

    QIODevice& m_device;
    std::vector<char> m_bytes;
};

} // namespace

bool TJournalDialog::ExportTo(const QString& path, bool selectedOnly, TCsvFor csvFor) {
    ApplyPendingSearch();
    // Complete or not at all: a temporary file renamed over the chosen one. Unbuffered: a buffered
    // one says "Unknown error" of a full disk, and commits what was short written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ShowError(ToQString(
            texts::FileNotSaved(Utf16View(QDir::toNativeSeparators(path)), Utf16View(file.errorString()))));
        return false;
    }
    // The entries as one query reads them, each written as it comes: memory that does not grow
    // with the journal, and a progress that can be cancelled.
    QProgressDialog progress(ToQString(texts::JournalExportProgress), ToQString(texts::JournalExportCancel),
                             0,
                             static_cast<int>(std::min<std::size_t>(m_model->Total().value_or(0), INT_MAX)),
                             this); // 0 while counting: busy
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    int done = 0;
    bool cancelled = false;
    const auto counted = [&] {
        if (++done % 1024 == 0) {
            progress.setValue(done);
            cancelled = progress.wasCanceled();
        }
        return !cancelled;
    };
    const tarnel::journal::TEntrySource source =
        [&](const std::function<bool(const tarnel::journal::TJournalEntry&)>& take) -> std::string {
        if (selectedOnly) {
            for (const int row : SelectedRows()) {
                if (!take(m_model->Row(row).Entry)) {
                    break;
                }
            }
            return {};
        }
        return m_model->ForEachShown(
            [&](const tarnel::journal::TStoredEntry& row) { return take(row.Entry); });
    };
    // Another window's entries are not read into the view meanwhile: the export has the connection.
    m_follow->stop();
    QString failure;
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        TDeviceBuffer buffer(file);
        std::ostream output(&buffer);
        failure = WriteWorkbook(
            [&](const std::function<bool(const tarnel::journal::TJournalEntry&)>& take) {
                return source(
                    [&](const tarnel::journal::TJournalEntry& entry) { return take(entry) && counted(); });
            },
            output);
        if (failure.isEmpty() && !output.flush()) {
            failure = file.errorString();
        }
    } else {
        failure = WriteCsv(file, source, counted, csvFor);
    }
    // The device's own cause rather than the writer's words for it ("cannot copy the workbook").
    if (!failure.isEmpty() && file.error() != QFileDevice::NoError) {
        failure = WriteFailure(file, path);
    }
    m_follow->start();
    if (cancelled) {
        file.cancelWriting();
        return false;
    }
    if (failure.isEmpty() && !file.commit()) {
        failure = WriteFailure(file, path);
    }
    if (!failure.isEmpty()) {
        ShowError(
            ToQString(texts::FileNotSaved(Utf16View(QDir::toNativeSeparators(path)), Utf16View(failure))));
        return false;
    }
    return true;
}

QString TJournalDialog::WriteCsv(QIODevice& file, const tarnel::journal::TEntrySource& source,
                                 const std::function<bool()>& counted, TCsvFor csvFor) {
    // A few thousand entries at a time.
    constexpr std::size_t kBatch = 4096;
    std::vector<tarnel::journal::TJournalEntry> batch;
    bool header = true;
    QString failure;
    const auto write = [&] {
        std::vector<const tarnel::journal::TJournalEntry*> entries;
        for (const tarnel::journal::TJournalEntry& entry : batch) {
            entries.push_back(&entry);
        }
        const std::string bytes =
            csvFor == TCsvFor::People
                ? tarnel::journal::ExportCsvForPeople(entries, m_decimalSeparator, JournalLocalTime, header)
                : tarnel::journal::ExportCsv(entries, header);
        header = false;
        batch.clear();
        if (!WriteAll(file, bytes.data(), static_cast<qint64>(bytes.size()))) {
            failure = file.errorString();
        }
        return failure.isEmpty();
    };
    const std::string read = source([&](const tarnel::journal::TJournalEntry& entry) {
        batch.push_back(entry);
        return counted() && (batch.size() < kBatch || write());
    });
    if (!read.empty()) {
        return QString::fromStdString(read);
    }
    if (failure.isEmpty()) {
        write(); // the rest, and the header of an export of none
    }
    return failure;
}

} // namespace tarnel::window

#include "moc_JournalDialog.cpp"

#include "JournalModel.h"

#include "BalancedLines.h"
#include "JournalColumns.h"
#include "JournalSearch.h"
#include "JournalTexts.h"
#include "QtText.h"
#include "Utf16Text.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace tarnel::window {

std::optional<tarnel::journal::TLocalDateTime> JournalLocalTime(const std::string& utc) {
    const QDateTime local = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODate).toLocalTime();
    if (!local.isValid()) {
        return std::nullopt;
    }
    const QDate date = local.date();
    const QTime time = local.time();
    return tarnel::journal::TLocalDateTime{date.year(), date.month(),  date.day(),
                                           time.hour(), time.minute(), time.second()};
}

namespace {

using tarnel::journal::JournalColumns;
using tarnel::journal::TJournalColumn;

// The cells and the search both take their text from here, so a search matches what the user sees,
// decimal mark included.
QString ShownText(const tarnel::journal::TJournalEntry& entry, const TJournalColumn& column,
                  char16_t separator) {
    return ToQString(tarnel::journal::ShownField(entry, column, separator, JournalLocalTime));
}

// Rows are read this many at a time, as the table scrolls to them.
constexpr std::size_t kPageRows = 256;

} // namespace

TJournalModel::TJournalModel(tarnel::journal::TJournalStore& store, char16_t decimalSeparator,
                             QObject* parent, std::unique_ptr<TJournalReads> reads)
    : QAbstractTableModel(parent), m_store(store), m_decimalSeparator(decimalSeparator),
      m_orderField(tarnel::journal::TimeColumn), m_reads(std::move(reads)) {
    Read(kPageRows);
}

tarnel::journal::TJournalView TJournalModel::View() const {
    tarnel::journal::TJournalView view;
    view.OrderField = m_orderField;
    view.Descending = m_descending;
    // As typed, or in the Cyrillic letters it looks like ("T-27" finds Т-27), through the index.
    view.Search = tarnel::journal::SearchNeedles(m_search.toStdU16String(), m_decimalSeparator);
    return view;
}

void TJournalModel::Read(std::size_t rows) {
    ++m_serial; // whatever an earlier reading has still to answer is not shown
    m_fetching = false;
    if (m_reads != nullptr) {
        m_reads->Drop();
    }
    if (Searching()) {
        Search(rows);
        return;
    }
    beginResetModel();
    const tarnel::journal::TJournalView view = View();
    const tarnel::journal::TJournalCount count = m_store.Count(view);
    tarnel::journal::TJournalRows read = m_store.Rows(view, 0, std::max(rows, kPageRows));
    m_total = count.Count;
    m_rows = std::move(read.Rows);
    m_counted = m_answered = true;
    m_more = false;
    m_generation = m_store.Generation();
    m_error = QString::fromStdString(!count.Error.empty() ? count.Error : read.Error);
    endResetModel();
    emit FirstPage();
    emit Counted();
    if (!m_error.isEmpty()) {
        emit ReadFailed();
    }
}

void TJournalModel::Search(std::size_t rows) {
    m_answered = m_counted = false;
    const std::size_t asked = std::max(rows, kPageRows);
    const std::uint64_t serial = m_serial;
    const tarnel::journal::TJournalView view = View();
    m_reads->Run(
        [view, asked](tarnel::journal::TJournalStore& store) {
            return TJournalRead{store.Rows(view, 0, asked), {}, {}};
        },
        [this, serial, asked](const TJournalRead& read) {
            if (serial == m_serial) {
                ShowFirstPage(read.Rows, asked, read.File);
            }
        });
    // Then the count, which may read every entry: the list shows and scrolls meanwhile.
    Count(view);
}

void TJournalModel::Count(const tarnel::journal::TJournalView& view) {
    const std::uint64_t serial = m_serial;
    m_reads->Run(
        [view](tarnel::journal::TJournalStore& store) {
            return TJournalRead{{}, store.Count(view), {}};
        },
        [this, serial](const TJournalRead& read) {
            if (serial != m_serial || m_counted) {
                return;
            }
            if (!read.Count.Error.empty()) {
                m_error = QString::fromStdString(read.Count.Error);
                emit ReadFailed();
                return;
            }
            m_total = read.Count.Count;
            m_counted = true;
            emit Counted();
        });
}

void TJournalModel::ShowFirstPage(tarnel::journal::TJournalRows read, std::size_t rows,
                                  const std::optional<tarnel::journal::TFileIdentity>& file) {
    beginResetModel();
    m_rows = std::move(read.Rows);
    m_more = read.Error.empty() && m_rows.size() == rows;
    if (read.Error.empty() && !m_more) {
        m_total = m_rows.size(); // all it finds are shown: counted
        m_counted = true;
    }
    // A delete names the entries by the ids read: only in the file this window's store has open.
    m_store.DataVersion(); // follows the path to the file there now
    m_generation = file.has_value() && file == m_store.Identity() ? m_store.Generation() : -1;
    m_error = QString::fromStdString(read.Error);
    m_answered = true;
    endResetModel();
    emit FirstPage();
    if (m_counted) {
        emit Counted();
    }
    if (!m_error.isEmpty()) {
        emit ReadFailed();
    }
}

void TJournalModel::ShowMore(tarnel::journal::TJournalRows read) {
    m_fetching = false;
    if (!read.Error.empty() || read.Rows.empty()) {
        // A damaged page ends the list where it is: said, with how far it came.
        m_more = false;
        if (!read.Error.empty()) {
            m_error = EndedAt(read.Error);
            emit ReadFailed();
        }
    } else {
        const int first = static_cast<int>(m_rows.size());
        m_more = read.Rows.size() == kPageRows;
        beginInsertRows({}, first, first + static_cast<int>(read.Rows.size()) - 1);
        std::move(read.Rows.begin(), read.Rows.end(), std::back_inserter(m_rows));
        endInsertRows();
    }
    if (!m_more && !m_counted && m_error.isEmpty()) {
        m_total = m_rows.size();
        m_counted = true;
        emit Counted();
    }
}

QString TJournalModel::EndedAt(const std::string& error) const {
    // The store's notice of a journal set aside (a sentence, where a failure is a clause) says how
    // many it kept.
    return error.ends_with('.')
               ? QString::fromStdString(error)
               : ToQString(texts::JournalReadUpTo(ToUtf16(error), static_cast<long long>(m_rows.size())));
}

void TJournalModel::Settle() {
    if (!Searching() || m_answered) {
        return;
    }
    const std::size_t rows = kPageRows;
    ++m_serial;
    m_reads->Drop();
    ShowFirstPage(m_store.Rows(View(), 0, rows), rows, m_store.Identity());
    if (!m_counted) {
        Count(View());
    }
}

void TJournalModel::Refresh() {
    Read(m_rows.size());
}

void TJournalModel::SetSearch(const QString& text) {
    m_search = text;
    Read(kPageRows);
}

std::string
TJournalModel::ForEachShown(const std::function<bool(const tarnel::journal::TStoredEntry&)>& each) const {
    return m_store.ForEach(View(), each);
}

int TJournalModel::rowCount(const QModelIndex& parent) const {
    // In a table the cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TJournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(JournalColumns.size());
}

bool TJournalModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return false;
    }
    return Searching() ? m_answered && m_more && !m_fetching : m_rows.size() < m_total;
}

void TJournalModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    if (Searching()) {
        // Off the window's thread as the first page: rows come when found.
        m_fetching = true;
        const std::uint64_t serial = m_serial;
        m_reads->Run(
            [view = View(), offset = m_rows.size()](tarnel::journal::TJournalStore& store) {
                return TJournalRead{store.Rows(view, offset, kPageRows), {}, {}};
            },
            [this, serial](const TJournalRead& read) {
                if (serial == m_serial) {
                    ShowMore(read.Rows);
                }
            });
        return;
    }
    tarnel::journal::TJournalRows read = m_store.Rows(View(), m_rows.size(), kPageRows);
    if (!read.Error.empty() || read.Rows.empty()) {
        // A damaged page ends the list where it is: said, with how far it came.
        m_error = read.Error.empty() ? QString() : EndedAt(read.Error);
        m_total = m_rows.size(); // nothing more to fetch until the next refresh
        if (!m_error.isEmpty()) {
            emit ReadFailed();
        }
        return;
    }
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(read.Rows.size()) - 1);
    std::move(read.Rows.begin(), read.Rows.end(), std::back_inserter(m_rows));
    endInsertRows();
}

void TJournalModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= static_cast<int>(JournalColumns.size())) {
        return;
    }
    const std::size_t field = JournalColumns[static_cast<std::size_t>(column)].Field;
    const bool descending = order == Qt::DescendingOrder;
    if (field == m_orderField && descending == m_descending) {
        return; // already in this order: the view asks again when it is shown
    }
    m_orderField = field;
    m_descending = descending;
    Read(kPageRows);
}

QVariant TJournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const TJournalColumn& column = JournalColumns[static_cast<std::size_t>(index.column())];
    if (role == Qt::TextAlignmentRole) {
        return column.Kind == tarnel::journal::TColumnKind::Number
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    }
    if (role == Qt::ToolTipRole && index.column() != NoticeColumn && index.column() != NameColumn) {
        return {}; // the notices and names, cut to their column's width, are read whole in the tooltip
    }
    return ShownText(Row(index.row()).Entry, column, m_decimalSeparator);
}

QVariant TJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(JournalColumns.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Wrapped, so that a column need be no wider than its figures.
    return ToQString(
        BalancedLines(tarnel::journal::ColumnHeader(JournalColumns[static_cast<std::size_t>(section)]), 3));
}

} // namespace tarnel::window

#include "moc_JournalModel.cpp"

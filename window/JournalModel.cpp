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

QString ShownText(const tarnel::journal::TJournalEntry& entry, const TJournalColumn& column,
                  char16_t separator) {
    return ToQString(tarnel::journal::ShownField(entry, column, separator, JournalLocalTime));
}

// Rows are read this many at a time, as the table scrolls to them.
constexpr std::size_t kPageRows = 256;

} // namespace

TJournalModel::TJournalModel(tarnel::journal::TJournalStore& store, char16_t decimalSeparator,
                             QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_decimalSeparator(decimalSeparator),
      m_orderField(tarnel::journal::TimeColumn) {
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
    beginResetModel();
    const tarnel::journal::TJournalView view = View();
    const tarnel::journal::TJournalCount count = m_store.Count(view);
    tarnel::journal::TJournalRows read = m_store.Rows(view, 0, std::max(rows, kPageRows));
    m_total = count.Count;
    m_rows = std::move(read.Rows);
    m_generation = m_store.Generation();
    m_error = QString::fromStdString(!count.Error.empty() ? count.Error : read.Error);
    endResetModel();
    if (!m_error.isEmpty()) {
        emit ReadFailed();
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
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TJournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(JournalColumns.size());
}

bool TJournalModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_rows.size() < m_total;
}

void TJournalModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    tarnel::journal::TJournalRows read = m_store.Rows(View(), m_rows.size(), kPageRows);
    if (!read.Error.empty() || read.Rows.empty()) {
        // A damaged page ends the list where it is: said, with how far it came.
        // The store's notice of a journal set aside says how many it kept.
        m_error = read.Error.empty() ? QString()
                  : read.Error == m_store.Notice()
                      ? QString::fromStdString(read.Error)
                      : ToQString(texts::JournalReadUpTo(ToUtf16(read.Error),
                                                         static_cast<long long>(m_rows.size())));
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

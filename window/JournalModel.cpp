#include "JournalModel.h"

#include "CalculationRow.h"
#include "ChoiceTexts.h"
#include "QtText.h"
#include "Quantities.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace tarnel::window {

namespace {

using tarnel::journal::FirstResultColumn;

enum class TKind { Time, Number, StorageTerm, BoardType, Text };

struct TColumn {
    std::optional<texts::TQuantity> Quantity; // names the column; none for the time and the notices
    std::size_t Field;                        // in the journal line
    TKind Kind;
};

using texts::TQuantity;
constexpr std::array<TColumn, 15> kColumns{{
    {std::nullopt, tarnel::journal::TimeColumn, TKind::Time},
    {TQuantity::Length, 0, TKind::Number},
    {TQuantity::Width, 1, TKind::Number},
    {TQuantity::Height, 2, TKind::Number},
    {TQuantity::NetMass, 3, TKind::Number},
    {TQuantity::StorageTerm, 4, TKind::StorageTerm},
    {TQuantity::StackCount, 5, TKind::Number},
    {TQuantity::BoardType, 6, TKind::BoardType},
    {TQuantity::CompressionForce, FirstResultColumn + 0, TKind::Number},
    {TQuantity::StackLoad, FirstResultColumn + 1, TKind::Number},
    {TQuantity::EdgeCrush, FirstResultColumn + 2, TKind::Number},
    {TQuantity::Burst, FirstResultColumn + 3, TKind::Number},
    {TQuantity::CreaseTear, FirstResultColumn + 4, TKind::Number},
    {TQuantity::Grade, FirstResultColumn + tarnel::spreadsheet::GradeColumn, TKind::Text},
    {std::nullopt, FirstResultColumn + tarnel::spreadsheet::NoticeColumn, TKind::Text},
}};

QString ColumnHeader(const TColumn& column) {
    if (column.Quantity) {
        return ToQString(texts::ShortWithUnit(*column.Quantity));
    }
    return column.Kind == TKind::Time ? QStringLiteral("Время") : QStringLiteral("Замечания");
}

QString ChoiceText(const std::string& field, std::size_t count, const std::u16string_view* texts) {
    const std::size_t index = field.size() == 1 ? static_cast<std::size_t>(field[0] - '0') : count;
    return index < count ? ToQString(texts[index]) : QString::fromStdString(field);
}

// A field as the table shows it.
QString ShownText(const tarnel::journal::TJournalEntry& entry, const TColumn& column, char16_t separator) {
    const std::string& field = entry.Fields[column.Field];
    switch (column.Kind) {
    case TKind::Time:
        return QDateTime::fromString(QString::fromStdString(field), Qt::ISODate)
            .toLocalTime()
            .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case TKind::Number:
        // As the window shows numbers; the field itself keeps every digit for Подставить.
        if (const std::optional<double> value = tarnel::spreadsheet::FieldNumber(field)) {
            return FormatNumber(*value, separator);
        }
        return QString::fromStdString(field);
    case TKind::StorageTerm:
        return ChoiceText(field, tarnel::StorageTermTexts.size(), tarnel::StorageTermTexts.data());
    case TKind::BoardType:
        return ChoiceText(field, tarnel::BoardTypeTexts.size(), tarnel::BoardTypeTexts.data());
    case TKind::Text:
        return QString::fromStdString(field);
    }
    return {};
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
    if (!m_search.isEmpty()) {
        view.Keep = [search = m_search,
                     separator = m_decimalSeparator](const tarnel::journal::TJournalEntry& entry) {
            return std::any_of(kColumns.begin(), kColumns.end(), [&](const TColumn& column) {
                return ShownText(entry, column, separator).contains(search, Qt::CaseInsensitive);
            });
        };
    }
    return view;
}

void TJournalModel::Read(std::size_t rows) {
    beginResetModel();
    const tarnel::journal::TJournalView view = View();
    const tarnel::journal::TJournalCount count = m_store.Count(view);
    tarnel::journal::TJournalRows read = m_store.Rows(view, 0, std::max(rows, kPageRows));
    m_total = count.Count;
    m_rows = std::move(read.Rows);
    m_error = QString::fromStdString(!count.Error.empty() ? count.Error : read.Error);
    endResetModel();
}

void TJournalModel::Refresh() {
    Read(m_rows.size());
}

void TJournalModel::SetSearch(const QString& text) {
    m_search = text;
    Read(kPageRows);
}

tarnel::journal::TJournalRows TJournalModel::AllRows() const {
    return m_store.Rows(View(), 0, static_cast<std::size_t>(-1) >> 1);
}

int TJournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TJournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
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
        m_error = QString::fromStdString(read.Error);
        m_total = m_rows.size(); // nothing more to fetch until the next refresh
        return;
    }
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(read.Rows.size()) - 1);
    std::move(read.Rows.begin(), read.Rows.end(), std::back_inserter(m_rows));
    endInsertRows();
}

void TJournalModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= static_cast<int>(kColumns.size())) {
        return;
    }
    const std::size_t field = kColumns[static_cast<std::size_t>(column)].Field;
    const bool descending = order == Qt::DescendingOrder;
    if (field == m_orderField && descending == m_descending) {
        return; // already in this order: the view asks again when it is shown
    }
    m_orderField = field;
    m_descending = descending;
    Read(kPageRows);
}

QVariant TJournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) {
        return {};
    }
    const TColumn& column = kColumns[static_cast<std::size_t>(index.column())];
    if (role == Qt::TextAlignmentRole) {
        return column.Kind == TKind::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    return ShownText(Row(index.row()).Entry, column, m_decimalSeparator);
}

QVariant TJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumns.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return ColumnHeader(kColumns[static_cast<std::size_t>(section)]);
}

} // namespace tarnel::window

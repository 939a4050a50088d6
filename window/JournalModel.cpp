#include "JournalModel.h"

#include "CalculationRow.h"
#include "ChoiceTexts.h"
#include "QtText.h"
#include "Quantities.h"

#include <QDateTime>

#include <array>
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

} // namespace

TJournalModel::TJournalModel(char16_t decimalSeparator, QObject* parent)
    : QAbstractTableModel(parent), m_decimalSeparator(decimalSeparator) {}

void TJournalModel::SetEntries(std::vector<tarnel::journal::TJournalEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int TJournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int TJournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant TJournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::UserRole && role != Qt::TextAlignmentRole)) {
        return {};
    }
    const TColumn& column = kColumns[static_cast<std::size_t>(index.column())];
    const std::string& field = m_entries[static_cast<std::size_t>(index.row())].Fields[column.Field];
    if (role == Qt::TextAlignmentRole) {
        return column.Kind == TKind::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    switch (column.Kind) {
    case TKind::Time:
        if (role == Qt::UserRole) {
            return index.row(); // the journal's order, also within one second
        }
        return QDateTime::fromString(QString::fromStdString(field), Qt::ISODate)
            .toLocalTime()
            .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case TKind::Number:
        if (role == Qt::UserRole) {
            return tarnel::spreadsheet::FieldNumber(field).value_or(0.0);
        }
        // As the window shows numbers; the field itself keeps every digit for Подставить.
        if (const std::optional<double> value = tarnel::spreadsheet::FieldNumber(field)) {
            return FormatNumber(*value, m_decimalSeparator);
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

QVariant TJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumns.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return ColumnHeader(kColumns[static_cast<std::size_t>(section)]);
}

} // namespace tarnel::window

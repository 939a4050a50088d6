#pragma once

#include "JournalRecord.h"

#include <QAbstractTableModel>

#include <vector>

namespace tarnel::window {

// The journal's entries as a table: one row an entry in the journal's order, the time first. Sorted
// by Qt::UserRole: numbers as numbers, the time in the order the entries were made.
class TJournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TJournalModel(char16_t decimalSeparator, QObject* parent);

    void SetEntries(std::vector<tarnel::journal::TJournalEntry> entries);
    const std::vector<tarnel::journal::TJournalEntry>& Entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int TimeColumn = 0;

private:
    std::vector<tarnel::journal::TJournalEntry> m_entries;
    char16_t m_decimalSeparator;
};

} // namespace tarnel::window

#pragma once

#include "JournalColumns.h"
#include "JournalStore.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

namespace tarnel::window {

// An entry's stored UTC time in the local time of whoever reads it, as the journal shows it.
std::optional<tarnel::journal::TLocalDateTime> JournalLocalTime(const std::string& utc);

// The journal's entries as a table, read from the store a page at a time as the view scrolls: the
// time first, the name, the grade, then the inputs, the other results and the notices. Sorting and searching
// are queries, so a journal of any size opens at once.
class TJournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TJournalModel(tarnel::journal::TJournalStore& store, char16_t decimalSeparator, QObject* parent);

    // Reads the view again (after a change here or in another window), as many rows as were read.
    void Refresh();
    // Shows only the entries any of whose shown texts holds `text` (any case); all when it is empty.
    void SetSearch(const QString& text);

    const tarnel::journal::TStoredEntry& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // Every entry of the view in its order, read now one at a time: what "all shown" exports.
    std::string ForEachShown(const std::function<bool(const tarnel::journal::TStoredEntry&)>& each) const;
    // The store's generation the rows were read in, which a delete of them names.
    std::int64_t Generation() const { return m_generation; }
    // Why the last read failed; empty when it did not.
    const QString& Error() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // A read failed: Error() says why.
    void ReadFailed();

public:
    // How many entries the view holds, read or not.
    std::size_t Total() const { return m_total; }

    static constexpr int TimeColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int GradeColumn = 2;
    static constexpr int NoticeColumn = static_cast<int>(tarnel::journal::JournalColumns.size()) - 1;

private:
    tarnel::journal::TJournalView View() const;
    void Read(std::size_t rows);

    tarnel::journal::TJournalStore& m_store;
    char16_t m_decimalSeparator;
    QString m_search;
    std::size_t m_orderField;
    bool m_descending = true;
    std::vector<tarnel::journal::TStoredEntry> m_rows;
    std::size_t m_total = 0;
    std::int64_t m_generation = 0;
    QString m_error;
};

} // namespace tarnel::window

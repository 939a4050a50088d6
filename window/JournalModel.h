#pragma once

#include "JournalColumns.h"
#include "JournalReader.h"
#include "JournalStore.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::window {

// An entry's stored UTC time in the local time of whoever reads it, as the journal shows it.
std::optional<tarnel::journal::TLocalDateTime> JournalLocalTime(const std::string& utc);

// The journal's entries as a table, read from the store a page at a time as the view scrolls: the
// time first, the name, the grade, then the inputs, the other results and the notices. Sorting and searching
// are queries, so a journal of any size opens at once. A search runs through `reads` (off the
// window's thread; on `store` when none), its pages and its count each answered when found, and a
// newer search (or sort, or reading again) drops what an older one had still to answer.
class TJournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TJournalModel(tarnel::journal::TJournalStore& store, char16_t decimalSeparator, QObject* parent,
                  std::unique_ptr<TJournalReads> reads = nullptr);

    // Reads the view again (after a change here or in another window), as many rows as were read.
    void Refresh();
    // Shows only the entries any of whose shown texts holds `text` (any case); all when it is empty.
    void SetSearch(const QString& text);
    // Whether the first page of what is shown has come (a search's comes later than asked).
    bool Answered() const { return m_answered; }
    // The first page of a search not answered yet, read now on the window's thread: what Enter or
    // Delete right after typing act on.
    void Settle();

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
    // The first page of what is shown came (the model was reset to it).
    void FirstPage();
    // The count of what is shown came.
    void Counted();

public:
    // How many entries the view holds, read or not; none while a search counts them.
    std::optional<std::size_t> Total() const { return m_counted ? std::optional(m_total) : std::nullopt; }

    static constexpr int TimeColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int GradeColumn = 2;
    static constexpr int NoticeColumn = static_cast<int>(tarnel::journal::JournalColumns.size()) - 1;

private:
    tarnel::journal::TJournalView View() const;
    void Read(std::size_t rows);
    // The first `rows` rows of the search, and then its count, through m_reads.
    void Search(std::size_t rows);
    // Shows the first page `read` (of `rows` asked for), read from `file`.
    void ShowFirstPage(tarnel::journal::TJournalRows read, std::size_t rows,
                       const std::optional<tarnel::journal::TFileIdentity>& file);
    void ShowMore(tarnel::journal::TJournalRows read);
    // The search's count, through m_reads.
    void Count(const tarnel::journal::TJournalView& view);
    // Why a page after the first was not read, and how far the list came.
    QString EndedAt(const std::string& error) const;
    bool Searching() const { return m_reads != nullptr && !m_search.isEmpty(); }

    tarnel::journal::TJournalStore& m_store;
    char16_t m_decimalSeparator;
    QString m_search;
    std::size_t m_orderField;
    bool m_descending = true;
    std::vector<tarnel::journal::TStoredEntry> m_rows;
    std::size_t m_total = 0;
    bool m_counted = true;
    bool m_answered = true;
    bool m_more = false;        // a search's next page may hold more
    bool m_fetching = false;    // a search's next page is asked for
    std::uint64_t m_serial = 0; // of the reading shown: an answer to an earlier one is dropped
    std::int64_t m_generation = 0;
    QString m_error;
    std::unique_ptr<TJournalReads> m_reads;
};

} // namespace tarnel::window

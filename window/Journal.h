#pragma once

#include "JournalRecord.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tarnel::window {

// The journal of calculations, kept between runs in one file. At start only its end is looked at,
// for a line a crash tore; the entries are read when first shown. Each entry is appended and
// flushed to the disk before it counts, so that a crash at any moment loses at most the entry being
// written.
class TJournal {
public:
    // The file in the user's data folder.
    static QString DefaultPath();

    explicit TJournal(QString path, std::size_t capacity = tarnel::journal::JournalCapacity);

    const QString& Path() const { return m_path; }
    // Looks at the file's end only: true when its last line is torn, to be skipped and written over.
    bool CheckTail();
    // Reads the whole file once; later calls do nothing. Empty on success, else why it cannot be read.
    QString Load();
    // The entries, oldest first (read from the file if not yet).
    const std::vector<tarnel::journal::TJournalEntry>& Entries();
    // Lines of the file that were not complete entries when it was read.
    std::size_t SkippedOnLoad() const { return m_skipped; }

    // Adds an entry, on the disk first. Empty on success, else why it was not kept.
    QString Append(const tarnel::journal::TJournalEntry& entry);
    // Removes the entries at these indexes of Entries(). Empty on success, else why nothing changed.
    QString Remove(std::vector<std::size_t> indexes);

private:
    // Writes the file anew with the entries kept, replacing it only once all is on the disk.
    QString Rewrite(const std::vector<tarnel::journal::TJournalEntry>& entries);

    QString m_path;
    std::size_t m_capacity;
    bool m_loaded = false;
    bool m_tailChecked = false;
    std::vector<tarnel::journal::TJournalEntry> m_entries;
    std::optional<std::size_t> m_fileLines; // entries in the file, counted when first appended to
    std::size_t m_skipped = 0;
    qint64 m_completeBytes = -1; // where a torn last line began; -1 when the file ends whole
};

} // namespace tarnel::window

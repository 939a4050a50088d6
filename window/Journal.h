#pragma once

#include "JournalStore.h"

#include <QString>

#include <memory>

namespace tarnel::window {

// The journal of calculations in the user's data folder: an SQLite database that every window of
// the program shares. It is opened on first use, and a journal.csv that an earlier release kept
// beside it is imported then, once. A journal that cannot be opened is tried again on the next use.
class TJournal {
public:
    // The database in the user's data folder.
    static QString DefaultPath();

    explicit TJournal(QString path);

    const QString& Path() const { return m_path; }
    // Opens the database if it is not open. Empty on success, else why not.
    QString Open();
    // What importing an earlier journal.csv gave to say, once; empty when there is nothing to say.
    QString TakeImportNotice();
    // Adds an entry. Empty on success, else why it was not kept.
    QString Append(const tarnel::journal::TJournalEntry& entry);
    // The open database, or null.
    tarnel::journal::TJournalStore* Store() const { return m_store.get(); }

private:
    QString m_path;
    std::unique_ptr<tarnel::journal::TJournalStore> m_store;
    QString m_importNotice;
};

} // namespace tarnel::window

#pragma once

#include "JournalStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace tarnel::window {

// The journal of calculations in the user's data folder: an SQLite database that every window of
// the program shares. It is opened on first use, and a journal.csv that an earlier release kept
// beside it is imported then, once, in the background (the window is usable meanwhile, and entries
// made meanwhile are kept beside the imported ones). A journal that cannot be opened is tried
// again on the next use.

class TJournal {
public:
    // The database in the user's data folder.
    static QString DefaultPath();

    explicit TJournal(QString path);
    // Stops an import between two of its batches; the next start goes on with it.
    ~TJournal();

    const QString& Path() const { return m_path; }
    // Opens the database if it is not open. Empty on success, else why not (a clause in the
    // window's words, as the store's failures are).
    QString Open();
    // What the journal has to say of itself is handed to `notice`, on this thread: what importing an
    // earlier journal.csv gave, once it has ended, or that a damaged journal was set aside.
    void OnNotice(std::function<void(const QString&)> notice) { m_notice = std::move(notice); }
    // Adds an entry. Empty on success, else why it was not kept.
    QString Append(const tarnel::journal::TJournalEntry& entry);
    // Names the entry `id` of the journal's `generation` (as the store counts them). Empty on
    // success, else why not.
    QString Rename(std::int64_t id, std::int64_t generation, const QString& name);
    // The open database, or null.
    tarnel::journal::TJournalStore* Store() const { return m_store.get(); }

private:
    // Imports `csv` if there is one, then indexes for searching what is not indexed yet.
    void StartBackground(const QString& csv);

    QString m_path;
    std::unique_ptr<tarnel::journal::TJournalStore> m_store;
    std::function<void(const QString&)> m_notice;
    QObject m_thread;      // the import's notice is delivered through this object's thread
    std::jthread m_import; // joined first, before the object it delivers through
};

} // namespace tarnel::window

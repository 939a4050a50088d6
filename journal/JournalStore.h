#pragma once

#include "JournalColumns.h"
#include "JournalFileIdentity.h"
#include "JournalRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarnel::journal {

class TViewFilter;

// An entry as the store holds it: its id (what a delete names) and its fields.
struct TStoredEntry {
    std::int64_t Id = 0;
    TJournalEntry Entry;

    bool operator==(const TStoredEntry&) const = default;
};

// Which entries a view shows and in which order. `Keep` (all when empty) sees each entry's fields;
// `Search` (SearchNeedles) keeps the entries whose search text holds any of its forms, found through
// an index; `OrderField` is an index of TJournalEntry::Fields, the time meaning the order the
// entries were made.
struct TJournalView {
    std::function<bool(const TJournalEntry&)> Keep;
    std::vector<std::string> Search;
    std::size_t OrderField = TimeColumn;
    bool Descending = true;
};

struct TJournalRows {
    std::vector<TStoredEntry> Rows;
    std::string Error; // empty on success
};

struct TJournalCount {
    std::size_t Count = 0;
    std::string Error; // empty on success
};

// What a failure came of, for a message in the user's words: SQLite's extended code, the system's
// errno where a system call failed, and whether the journal is a later release's.
struct TJournalFailure {
    int Code = 0;
    int System = 0;
    bool Newer = false;
};

// What a failure came of, as a message would name it.
enum class TFailureKind {
    Unknown,
    Newer,   // a later release's journal
    Link,    // the journal file is a symbolic link
    Damaged, // damaged, or not a database
    DiskFull,
    Quota,
    ReadOnlyDisk,
    NoPermission, // the folder or the file may not be written
    DiskError,    // input/output error
    Busy,         // another connection held it past the wait
    NoMemory,
};
TFailureKind KindOf(const TJournalFailure& failure);

// What the store was doing when it failed, which the message says of a cause it cannot name.
enum class TDoing { Opening, Reading, Writing };

// Why the journal at `path` (UTF-8) failed, as a clause in the window's words that names the file or
// its folder: the cause `kind`, else what was being done and `detail` (the system's or SQLite's own
// words).
std::string FailureText(TFailureKind kind, const std::string& path, TDoing doing, const std::string& detail);

struct TJournalImport {
    std::size_t Imported = 0;
    std::size_t Skipped = 0; // lines that were not entries, each skipped alone
    std::string Error;       // empty on success; on failure nothing was imported
};

// The journal in an SQLite database that any number of windows share: each append is one
// transaction, on the disk (synchronous=FULL, WAL) before it returns, and the others' entries are
// never touched. A file that is not a database, a link, a damaged database: the store opens none of
// them, writes nothing and deletes nothing, and says why with the path. Each error is a clause in
// the window's words (FailureText), said after what was not done.
class TJournalStore {
public:
    struct TOpened;
    // Opens the database at `path` (UTF-8), making it and its table when there is none; the times
    // a search finds are `localTime`'s (UTC when none is given).
    static TOpened Open(const std::string& path, TLocalTime localTime = {});

    TJournalStore(const TJournalStore&) = delete;
    TJournalStore& operator=(const TJournalStore&) = delete;
    ~TJournalStore();

    const std::string& Path() const { return m_path; }

    // Adds an entry; empty on success, else why it was not kept.
    std::string Append(const TJournalEntry& entry);
    // The id of the entry the last Append that succeeded made.
    std::int64_t LastAppended() const { return m_lastAppended; }
    // Gives the entry `id` the name `name` (UTF-8), in one transaction with its search text; empty
    // on success. Like Remove, nothing is written when `readFrom` is not the Generation() now.
    std::string Rename(std::int64_t id, const std::string& name,
                       std::optional<std::int64_t> readFrom = std::nullopt);
    // Removes the entries with these ids, in one transaction; empty on success. Ids read from a
    // journal that has since been replaced (`readFrom`, the Generation() they were read in) name
    // other entries, and nothing is removed.
    std::string Remove(std::span<const std::int64_t> ids,
                       std::optional<std::int64_t> readFrom = std::nullopt);
    // Changes whenever the journal is opened anew (removed, replaced, or set aside as damaged).
    std::int64_t Generation() const { return m_reconnections; }

    TJournalCount Count(const TJournalView& view);
    // `limit` entries of the view from `offset`.
    TJournalRows Rows(const TJournalView& view, std::size_t offset, std::size_t limit);
    // Every entry of the view in its order, handed to `each` one at a time as one query reads them
    // (memory that does not grow with the journal), until `each` says false. Empty on success.
    std::string ForEach(const TJournalView& view, const std::function<bool(const TStoredEntry&)>& each);

    // What the store did of itself that the user should know (a damaged journal set aside); empty
    // when nothing.
    const std::string& Notice() const { return m_notice; }
    // What the last failure came of (all zero when it named none).
    const TJournalFailure& LastFailure() const { return m_failure; }

    // Indexes for searching the entries that are not yet (those of a journal from before the
    // index, or written by such a release), a batch at a time, until there are none or `stop`.
    // Empty on success.
    std::string FillSearchIndex(const std::function<bool()>& stop = {});

    // The journal's format (SQLite's user_version): what this release writes, or a later one's.
    std::int64_t SchemaVersion();

    // Changes whenever another connection commits: a view asks it to know when to read again.
    std::int64_t DataVersion();
    // The file open now (none when closed): rows read through two stores of one file name the same
    // entries.
    const std::optional<TFileIdentity>& Identity() const { return m_identity; }

    // A read running on this store stops (fails) once `stop` says true, asked now and then on the
    // thread that reads: how a search no longer wanted is given up.
    void StopWhen(std::function<bool()> stop);

    // A part of a journal.csv read from byte `from` on: its entries, the lines that were none, and
    // how many bytes it took (whole lines; the rest of the file at its end).
    struct TCsvBatch {
        std::vector<TJournalEntry> Entries;
        std::size_t Skipped = 0;
        std::int64_t Bytes = 0;
        std::string Error; // empty on success
    };
    // The journal.csv `file` of `size` bytes, last written at `modified`: how far its import has
    // come, kept in the journal, so that a killed import goes on where it stopped.
    struct TCsvProgress {
        std::int64_t Done = 0; // bytes
        std::size_t Imported = 0;
        std::size_t Skipped = 0;
        std::string Error; // empty on success
    };
    // Imports the next batch of `file` (`read` gives it from the bytes done so far) in one
    // transaction with its progress, so that windows importing at once take turns, never twice.
    TCsvProgress ImportCsvBatch(const std::string& file, std::int64_t size, std::int64_t modified,
                                const std::function<TCsvBatch(std::int64_t from)>& read);

private:
    TJournalStore(sqlite3* database, std::string path);
    std::string Failure(TDoing doing) const;
    // Opens the database at m_real; empty on success.
    std::string Connect();
    // Brings a journal of an earlier format to this one's, in place; empty on success.
    std::string Upgrade();
    // Opens the journal at the path again when the file there is not the one open (removed, or
    // replaced by another); empty when the open one is there or was opened.
    std::string FollowPath();
    // The entry with its search text (within a transaction), as `id` when given, else the next.
    std::string Insert(const TJournalEntry& entry, std::optional<std::int64_t> id = std::nullopt);
    // Insert in a transaction of its own.
    std::string InsertAlone(const TJournalEntry& entry);
    std::string IndexForSearch(std::int64_t id, const TJournalEntry& entry);
    TJournalCount CountIn(const TJournalView& view);
    // The rows, or each handed to `each` (when given) instead of kept.
    TJournalRows RowsIn(const TJournalView& view, std::size_t offset, std::size_t limit,
                        const std::function<bool(const TStoredEntry&)>& each = {});
    // The rows the statement `rows` gives (the id, then the entry's columns), or each handed to `each`.
    TJournalRows Read(sqlite3_stmt* rows, const std::function<bool(const TStoredEntry&)>& each);
    // The rows of a search in the order of making, each entry looked at as the walk meets it.
    TJournalRows WalkIn(const TViewFilter& filter, const TJournalView& view, std::size_t offset,
                        std::size_t limit, const std::function<bool(const TStoredEntry&)>& each);
    // Keeps what the view's search finds in the temporary table "found", unless it holds that
    // already; a text in `many` entries or more is not kept (m_found.Complete false). Empty on success.
    std::string KeepFound(const TViewFilter& filter, const TJournalView& view,
                          std::optional<std::size_t> many);
    // Whether the newest entries hold a page of a text too short for the index.
    bool Common(const TViewFilter& filter);
    // The index's terms that begin with any of `starts`, as a MATCH of any of them (empty: none).
    std::optional<std::string> TermsBeginning(const std::vector<std::string>& starts);
    // The index's terms that end a search text with one of the one-character `forms`, as a MATCH of
    // any of them (empty: none).
    std::optional<std::string> TermsEnding(const std::vector<std::string>& forms);
    std::int64_t DataVersionHere();
    // Whether the last failure was a damaged page.
    bool Damaged() const;
    // Sets the damaged journal aside under a name of its own and puts a new one in its place,
    // holding every entry that could be read; empty on success (Notice() says what was done).
    std::string SetAside();

    sqlite3* m_database;
    std::string m_path;
    std::string m_real; // the path with the folders' links resolved
    std::optional<TFileIdentity> m_identity;
    std::int64_t m_reconnections = 0;
    std::int64_t m_ownWrites = 0; // entries written or removed through this store
    // What the last search found, in the temporary table "found", and when.
    struct TFound {
        bool Valid = false;
        std::vector<std::string> Needles;
        std::int64_t OtherWrites = 0, OwnWrites = 0, Generation = 0;
        std::size_t Count = 0;
        bool Complete = false;    // false: a text in many entries, whose entries are walked to
        std::size_t CommonAt = 0; // found in at least this many, when not Complete
    } m_found;
    // A page's search keeps fewer found than this and sorts them; more are walked to in the order of
    // making. A count keeps fewer than kManyFound; more are counted one by one.
    static constexpr std::size_t kFewFound = 10'000;
    static constexpr std::size_t kManyFound = 200'000;
    // Where the last page walked to ended: the next page goes on from there.
    struct TWalk {
        bool Valid = false;
        std::vector<std::string> Needles;
        bool Descending = true;
        std::int64_t OtherWrites = 0, OwnWrites = 0, Generation = 0;
        std::size_t Reached = 0; // rows read up to its last
        std::string Time;
        std::int64_t Id = 0;
    } m_walk;
    std::int64_t m_lastAppended = 0;
    mutable int m_failedCode = 0; // of the last Failure()
    mutable TJournalFailure m_failure;
    std::string m_notice;
    TLocalTime m_localTime;
    std::function<bool()> m_stop;
};

struct TJournalStore::TOpened {
    std::unique_ptr<TJournalStore> Store; // null on failure
    std::string Error;
    TJournalFailure Cause;
};

// Imports `csvPath` (a journal.csv) into `store` once, a batch at a time (each its own transaction,
// so that other windows write between them), then renames it "<csvPath>.imported" once every batch
// is on the disk. A kill or `stop` between batches leaves the file where it was, and the next call
// goes on after the last batch kept. A window that finds it renamed by another says nothing.
TJournalImport ImportJournalFile(TJournalStore& store, const std::string& csvPath,
                                 const std::function<bool()>& stop = {});

} // namespace tarnel::journal

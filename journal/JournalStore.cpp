#include "JournalStore.h"

#include "CalculationRow.h"
#include "FilePath.h"
#include "JournalFileIdentity.h"
#include "JournalSearch.h"
#include "JournalTexts.h"
#include "NumberText.h"
#include "Utf16Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarnel::journal {

namespace {

// The table: inputs as the doubles and whole numbers calculated from, results as numbers (for
// order) and as the texts shown, the time in UTC as ISO 8601, the user's name for it. Ids grow with each
// entry; the entries of an earlier journal.csv, imported in the background, may come after newer ones, so the
// order of making is the time's, then the id's.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    length REAL NOT NULL, width REAL NOT NULL, height REAL NOT NULL, net_mass REAL NOT NULL,
    storage_term INTEGER NOT NULL, stack_count INTEGER NOT NULL, board_type INTEGER NOT NULL,
    compression_force REAL, stack_load REAL, edge_crush REAL, burst REAL, crease_tear REAL,
    compression_force_text TEXT NOT NULL, stack_load_text TEXT NOT NULL, edge_crush_text TEXT NOT NULL,
    burst_text TEXT NOT NULL, crease_tear_text TEXT NOT NULL,
    grade TEXT NOT NULL, error TEXT NOT NULL, notice TEXT NOT NULL, name TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS entries_by_time ON entries(time);
CREATE VIRTUAL TABLE IF NOT EXISTS entries_search USING fts5(text, tokenize = 'trigram', detail = 'none',
                                                            columnsize = 0);
CREATE TABLE IF NOT EXISTS search_index (filled_to INTEGER NOT NULL);
INSERT INTO search_index SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM search_index);
CREATE TABLE IF NOT EXISTS csv_imports (
    file TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL,
    done INTEGER NOT NULL, imported INTEGER NOT NULL, skipped INTEGER NOT NULL,
    PRIMARY KEY (file, size, modified));
)";

// 1: the table of journal.csv imports added (0, unset, before it); 2: the search index (each
// entry's search text in a trigram index, and how far the entries from before it are indexed);
// 3: the entries' names (a column with a default, which the releases before it neither read nor
// write).
constexpr std::int64_t kSchemaVersion = 3;

// Adds the name column to a journal from before it; in a transaction, so that two windows opening
// one such journal at once add it once.
constexpr const char* kAddNames = "ALTER TABLE entries ADD COLUMN name TEXT NOT NULL DEFAULT ''";

// The columns an entry is read from, in the order of TJournalEntry::Fields (the time last).
constexpr const char* kEntryColumns =
    "length, width, height, net_mass, storage_term, stack_count, board_type, compression_force_text, "
    "stack_load_text, edge_crush_text, burst_text, crease_tear_text, grade, error, notice, time, name";
constexpr int kEntryColumnCount = 17;
static_assert(kEntryColumnCount == static_cast<int>(ColumnCount));

// The column each field orders by: numbers by their values, the time by itself (then the id).
constexpr std::array<const char*, ColumnCount> kOrderColumns{
    "length",       "width",       "height",     "net_mass",
    "storage_term", "stack_count", "board_type", "compression_force",
    "stack_load",   "edge_crush",  "burst",      "crease_tear",
    "grade",        "error",       "notice",     "time",
    "name"};

constexpr int kRealInputs = 4;    // length, width, height, net mass
constexpr int kWholeInputs = 3;   // storage term, stack count, board type
constexpr int kResultNumbers = 5; // the five numeric results

// A statement that finalises itself.
class TStatement {
public:
    TStatement(sqlite3* database, const std::string& sql) {
        if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
            SQLITE_OK) {
            m_statement = nullptr;
        }
    }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    ~TStatement() { sqlite3_finalize(m_statement); }

    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// An entry from its columns, read through `text`, `real` and `whole` at indexes 0-16.
template <class TText, class TReal, class TWhole>
TJournalEntry EntryFrom(TText text, TReal real, TWhole whole) {
    TJournalEntry entry;
    for (int k = 0; k < kRealInputs; ++k) {
        entry.Fields[static_cast<std::size_t>(k)] = ExactText(real(k));
    }
    for (int k = kRealInputs; k < kRealInputs + kWholeInputs; ++k) {
        entry.Fields[static_cast<std::size_t>(k)] = std::to_string(whole(k));
    }
    for (int k = kRealInputs + kWholeInputs; k < kEntryColumnCount; ++k) {
        entry.Fields[static_cast<std::size_t>(k)] = text(k);
    }
    return entry;
}

std::string Text(const unsigned char* text, int bytes) {
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

TJournalEntry EntryOfRow(sqlite3_stmt* row, int first) {
    return EntryFrom(
        [&](int k) {
            return Text(sqlite3_column_text(row, first + k), sqlite3_column_bytes(row, first + k));
        },
        [&](int k) { return sqlite3_column_double(row, first + k); },
        [&](int k) { return sqlite3_column_int64(row, first + k); });
}

// An entry from the arguments of an SQL function given its columns.
TJournalEntry EntryOfValues(sqlite3_value** values) {
    return EntryFrom(
        [&](int k) { return Text(sqlite3_value_text(values[k]), sqlite3_value_bytes(values[k])); },
        [&](int k) { return sqlite3_value_double(values[k]); },
        [&](int k) { return sqlite3_value_int64(values[k]); });
}

// The SQL function keep(<entry columns>): the view's Keep on the entry.
void KeepFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    const auto& keep =
        *static_cast<const std::function<bool(const TJournalEntry&)>*>(sqlite3_user_data(context));
    if (count != kEntryColumnCount) {
        sqlite3_result_error(context, "keep() takes an entry's columns", -1);
        return;
    }
    const TJournalEntry entry = EntryOfValues(values);
    sqlite3_result_int(context, keep(entry) ? 1 : 0);
}

} // namespace

// The SQL function searched(<entry columns>): whether the entry's search text holds a needle, for
// the entries not in the index yet.
struct TSearch {
    const std::vector<std::string>* Needles;
    const TLocalTime* LocalTime;
};
static void SearchedFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    const auto& search = *static_cast<const TSearch*>(sqlite3_user_data(context));
    if (count != kEntryColumnCount) {
        sqlite3_result_error(context, "searched() takes an entry's columns", -1);
        return;
    }
    const TJournalEntry entry = EntryOfValues(values);
    const std::string text = SearchText(entry, *search.LocalTime);
    sqlite3_result_int(context, std::any_of(search.Needles->begin(), search.Needles->end(),
                                            [&](const std::string& needle) {
                                                return text.find(needle) != std::string::npos;
                                            })
                                    ? 1
                                    : 0);
}

// The WHERE clause of a view, with keep() and searched() registered for as long as the query runs;
// the search's patterns are parameters 3 on (1 and 2 are the page's).
class TViewFilter {
public:
    TViewFilter(sqlite3* database, const TJournalView& view, const TLocalTime& localTime)
        : m_database(database), m_keep(bool(view.Keep)), m_search{&view.Search, &localTime} {
        if (m_keep) {
            sqlite3_create_function_v2(database, "keep", kEntryColumnCount, SQLITE_UTF8,
                                       const_cast<void*>(static_cast<const void*>(&view.Keep)), KeepFunction,
                                       nullptr, nullptr, nullptr);
        }
        if (!view.Search.empty()) {
            sqlite3_create_function_v2(database, "searched", kEntryColumnCount, SQLITE_UTF8, &m_search,
                                       SearchedFunction, nullptr, nullptr, nullptr);
        }
    }
    TViewFilter(const TViewFilter&) = delete;
    TViewFilter& operator=(const TViewFilter&) = delete;
    ~TViewFilter() {
        if (m_keep) {
            sqlite3_create_function_v2(m_database, "keep", kEntryColumnCount, SQLITE_UTF8, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
        }
        if (!m_search.Needles->empty()) {
            sqlite3_create_function_v2(m_database, "searched", kEntryColumnCount, SQLITE_UTF8, nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
        }
    }
    bool Searches() const { return !m_search.Needles->empty(); }
    // The trigram index answers LIKE without ESCAPE, and only for three characters or more (it finds
    // nothing for fewer): a shorter text, or one with LIKE's own % or _, is looked for in every
    // search text instead.
    static std::ptrdiff_t Characters(const std::string& text) {
        return std::count_if(text.begin(), text.end(), [](char byte) {
            return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; // not a UTF-8 continuation
        });
    }
    static bool ThroughIndex(const std::string& needle) {
        return Characters(needle) >= 3 && needle.find_first_of("%_") == std::string::npos;
    }
    // The ids the search finds: through the index (the forms bound as patterns; the newest `few` of
    // each, when given); where it cannot answer, in one pass over every search text (bound raw), or
    // for two characters among the texts that hold the index's terms they begin (`terms`, bound after
    // the forms as a MATCH of them; none finds nothing); and the entries it does not hold yet one by
    // one.
    std::string Found(std::optional<std::size_t> few = std::nullopt,
                      std::optional<bool> terms = std::nullopt) const {
        std::string found;
        if (Indexed()) {
            for (std::size_t k = 0; k < m_search.Needles->size(); ++k) {
                const std::string part =
                    "SELECT rowid FROM entries_search WHERE text LIKE ?" + std::to_string(k + 3);
                found += (few ? "SELECT rowid FROM (" + part + " ORDER BY rowid DESC LIMIT " +
                                    std::to_string(*few) + ")"
                              : part) +
                         " UNION ";
            }
        } else if (!terms) {
            found += "SELECT rowid FROM entries_search WHERE " + Holds("entries_search") + " UNION ";
        } else if (*terms) {
            found += "SELECT rowid FROM entries_search WHERE entries_search MATCH ?" +
                     std::to_string(Forms() + 3) + " AND " + Holds("entries_search") + " UNION ";
        }
        return found +
               "SELECT id FROM entries WHERE id > (SELECT filled_to FROM search_index) AND searched(" +
               kEntryColumns + ")";
    }
    // Whether every form is one or two characters, which the index's terms find: a search text ends
    // in a line break (one follows every column), so each place a pair stands in it begins a term,
    // and so does each place of one character but the last before that break, which the middle of
    // the text's last term holds. Only characters the index folds to themselves (no capital of
    // another script than Russian), so that a term found holds them as typed.
    bool Short() const {
        return std::all_of(m_search.Needles->begin(), m_search.Needles->end(), [](const std::string& needle) {
            const std::u16string form = ToUtf16(needle);
            return (form.size() == 1 || form.size() == 2) &&
                   std::all_of(form.begin(), form.end(), [](char16_t c) {
                       return c < 0x80 || (c >= u'а' && c <= u'џ') || (c >= 0xA0 && c <= 0xBF) ||
                              (c >= 0x2000 && c <= 0x206F) || c == u'№';
                   });
        });
    }
    const std::vector<std::string>& Needles() const { return *m_search.Needles; }
    // Whether every form is one the index answers (they are all as long, and hold % or _ alike).
    bool Indexed() const {
        return std::all_of(m_search.Needles->begin(), m_search.Needles->end(), ThroughIndex);
    }
    // How many of the newest `few` search texts hold a form (bound raw).
    std::string FoundAmongNewest(std::size_t few) const {
        return "SELECT count(*) FROM (SELECT text FROM entries_search ORDER BY rowid DESC LIMIT " +
               std::to_string(few) + ") AS newest WHERE " + Holds("newest");
    }
    // Whether the entry's search text (column `text` of `index`) holds a form, the forms bound raw.
    std::string Holds(const std::string& index) const {
        std::string holds;
        for (std::size_t k = 0; k < m_search.Needles->size(); ++k) {
            holds += (holds.empty() ? "" : " OR ") + std::string("instr(") + index + ".text, ?" +
                     std::to_string(k + 3) + ") > 0";
        }
        return "(" + holds + ")";
    }
    // Whether an entry of the table `entries` is found, looked at alone: its indexed search text, or
    // (not indexed yet) its columns.
    std::string EntryFound() const {
        return "(CASE WHEN entries.id > (SELECT filled_to FROM search_index) THEN searched(" +
               std::string(kEntryColumns) +
               ") ELSE EXISTS (SELECT 1 FROM entries_search WHERE entries_search.rowid = entries.id AND " +
               Holds("entries_search") + ") END)";
    }
    // How many entries are found, each looked at: the indexed ones as the index holds them (in its
    // order, each then looked up), the rest by their columns.
    std::string CountEach() const {
        const std::string keep = m_keep ? std::string(" AND keep(") + kEntryColumns + ")" : "";
        return "SELECT (SELECT count(*) FROM entries_search CROSS JOIN entries ON entries.id = "
               "entries_search.rowid WHERE entries_search.rowid <= (SELECT filled_to FROM search_index) "
               "AND " +
               Holds("entries_search") + keep +
               ") + (SELECT count(*) FROM entries WHERE id > (SELECT filled_to FROM search_index) AND "
               "searched(" +
               kEntryColumns + ")" + keep + ")";
    }
    // How the entries found are told: among those kept as found, the entries walked in the view's
    // order and each looked up among those (quicker than sorting what was found when that is most of
    // the journal), or each entry looked at alone as the view's order walks it (for a text in so many
    // entries that a page is found long before all of them).
    enum class TBy { Found, FoundInOrder, Each };
    std::string Where(TBy by = TBy::Found) const {
        std::vector<std::string> terms;
        if (m_keep) {
            terms.push_back(std::string("keep(") + kEntryColumns + ")");
        }
        if (Searches()) {
            // What the search found, kept by the store (TJournalStore::KeepFound).
            terms.push_back(by == TBy::Each ? EntryFound()
                                            : std::string(by == TBy::FoundInOrder ? "+id" : "id") +
                                                  " IN (SELECT id FROM temp.found)");
        }
        std::string where;
        for (const std::string& term : terms) {
            where += (where.empty() ? " WHERE " : " AND ") + term;
        }
        return where;
    }
    // The forms as parameters 3 on: as LIKE's patterns where the index answers them, else (and for
    // Holds(), `raw`) as they are.
    void Bind(sqlite3_stmt* statement, bool raw = false) const {
        for (std::size_t k = 0; k < m_search.Needles->size(); ++k) {
            const std::string& needle = (*m_search.Needles)[k];
            const std::string pattern = !raw && ThroughIndex(needle) ? "%" + needle + "%" : needle;
            sqlite3_bind_text(statement, static_cast<int>(k + 3), pattern.data(),
                              static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        }
    }
    std::size_t Forms() const { return m_search.Needles->size(); }

private:
    sqlite3* m_database;
    bool m_keep;
    TSearch m_search;
};

namespace {

bool IsSystemFailure(int code) {
    switch (code & 0xFF) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// Why the system refuses to write the journal (an existing file) or make it (in its folder): a
// read-only file system, a permission. Empty when it would not refuse, and for a link, which
// SQLite refuses in its own words. SQLite falls back to reading what it may not write and then
// fails on a file of its own, so its errno ("No such file or directory") would name the wrong one.
std::string WriteRefusal(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path named = PathFromUtf8(path);
    const fs::file_status status = fs::symlink_status(named, failed);
    if (fs::is_symlink(status)) {
        return {};
    }
    fs::path where = fs::exists(status) ? named : named.parent_path();
    if (where.empty()) {
        where = ".";
    }
#ifdef _WIN32
    constexpr int kWritable = 2;
    const int refused = ::_waccess(where.c_str(), kWritable);
#else
    int refused = ::access(where.c_str(), W_OK);
    // The WAL's files are made beside the journal: a folder that refuses them refuses the journal.
    if (refused == 0 && where == named && !named.parent_path().empty()) {
        refused = ::access(named.parent_path().c_str(), W_OK);
    }
#endif
    return refused == 0 ? std::string() : std::strerror(errno);
}

} // namespace

TFailureKind KindOf(const TJournalFailure& failure) {
    const int primary = failure.Code & 0xFF;
    if (failure.Newer) {
        return TFailureKind::Newer;
    }
    if (failure.Code == SQLITE_CANTOPEN_SYMLINK) {
        return TFailureKind::Link;
    }
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        return TFailureKind::Damaged;
    }
    switch (failure.System) {
    case ENOSPC:
        return TFailureKind::DiskFull;
#ifdef EDQUOT
    case EDQUOT:
        return TFailureKind::Quota;
#endif
    case EROFS:
        return TFailureKind::ReadOnlyDisk;
    case EACCES:
    case EPERM:
        return TFailureKind::NoPermission;
    case EIO:
        return TFailureKind::DiskError;
    default:
        break;
    }
    if (primary == SQLITE_FULL) {
        return TFailureKind::DiskFull;
    }
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM) {
        return TFailureKind::NoPermission;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return TFailureKind::Busy;
    }
    if (primary == SQLITE_NOMEM) {
        return TFailureKind::NoMemory;
    }
    return TFailureKind::Unknown;
}

namespace {

// A path as the user's system writes it (backslashes on Windows), in UTF-16 for a message.
std::u16string Shown(const std::string& path) {
    return ToUtf16(Utf8FromPath(PathFromUtf8(path).make_preferred()));
}

std::u16string ShownFolder(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::absolute(PathFromUtf8(path), failed).parent_path();
    return failed ? Shown(path) : ToUtf16(Utf8FromPath(std::filesystem::path(folder).make_preferred()));
}

} // namespace

std::string FailureText(TFailureKind kind, const std::string& path, TDoing doing, const std::string& detail) {
    const std::u16string file = Shown(path);
    switch (kind) {
    case TFailureKind::Newer:
        return ToUtf8(texts::JournalNewer(file, ToUtf16(detail), texts::Integer(kSchemaVersion)));
    case TFailureKind::Link:
        return ToUtf8(texts::JournalLink(file));
    case TFailureKind::Damaged:
        return ToUtf8(texts::JournalDamaged(file));
    case TFailureKind::DiskFull:
        return ToUtf8(texts::DiskFullIn(ShownFolder(path)));
    case TFailureKind::Quota:
        return ToUtf8(texts::JournalQuota(ShownFolder(path)));
    case TFailureKind::ReadOnlyDisk:
        return ToUtf8(texts::JournalReadOnlyDisk(ShownFolder(path)));
    case TFailureKind::NoPermission:
        return ToUtf8(texts::JournalNoPermission(ShownFolder(path)));
    case TFailureKind::DiskError:
        return ToUtf8(texts::JournalDiskError(ShownFolder(path)));
    case TFailureKind::Busy:
        return ToUtf8(texts::JournalBusy(file));
    case TFailureKind::NoMemory:
        return ToUtf8(texts::JournalNoMemory);
    case TFailureKind::Unknown:
        break;
    }
    switch (doing) {
    case TDoing::Opening:
        return ToUtf8(texts::JournalNotOpened(file, ToUtf16(detail)));
    case TDoing::Reading:
        return ToUtf8(texts::JournalNotRead(file, ToUtf16(detail)));
    case TDoing::Writing:
        break;
    }
    return ToUtf8(texts::JournalNotWritten(file, ToUtf16(detail)));
}

TJournalStore::TJournalStore(sqlite3* database, std::string path)
    : m_database(database), m_path(std::move(path)) {}

TJournalStore::~TJournalStore() {
    sqlite3_close_v2(m_database);
}

std::string TJournalStore::Failure(TDoing doing) const {
    const int code = sqlite3_extended_errcode(m_database);
    m_failedCode = code;
    int system = sqlite3_system_errno(m_database);
    if ((code & 0xFF) == SQLITE_FULL && system == 0) {
        system = ENOSPC; // a short write, which sets no errno: the disk is full all the same
    }
    m_failure = {code, IsSystemFailure(code) ? system : 0, false};
    // The system's own words where a system call failed, else SQLite's: said only of a cause the
    // message cannot name.
    std::string detail =
        IsSystemFailure(code) && system != 0 ? std::strerror(system) : sqlite3_errmsg(m_database);
    if ((code & 0xFF) == SQLITE_ERROR) {
        // A later release's journal, whose tables this one does not know: said as such, not as a
        // missing column.
        TStatement version(m_database, "PRAGMA user_version");
        if (version && sqlite3_step(version.get()) == SQLITE_ROW &&
            sqlite3_column_int64(version.get(), 0) > kSchemaVersion) {
            m_failure.Newer = true;
            detail = std::to_string(sqlite3_column_int64(version.get(), 0));
        }
    }
    return FailureText(KindOf(m_failure), m_path, doing, detail);
}

TJournalStore::TOpened TJournalStore::Open(const std::string& path, TLocalTime localTime) {
    namespace fs = std::filesystem;
    // Links in the folders above are the user's (a home on another disk, /home -> /var/home): the
    // folder is followed to where it is. The journal itself must not be one: a journal replaced by a
    // link to another file writes into none.
    std::error_code failed;
    const fs::path given = PathFromUtf8(path);
    if (fs::is_symlink(fs::symlink_status(given, failed))) {
        return {
            nullptr, FailureText(TFailureKind::Link, path, TDoing::Opening, {}), {SQLITE_CANTOPEN_SYMLINK}};
    }
    const fs::path folder =
        fs::weakly_canonical(given.has_parent_path() ? given.parent_path() : fs::path("."), failed);
    const std::string real = failed ? path : Utf8FromPath(folder / given.filename());
    std::unique_ptr<TJournalStore> store(new TJournalStore(nullptr, path));
    store->m_real = real;
    store->m_localTime = localTime ? std::move(localTime) : TLocalTime(UtcShownTime);
    if (std::string failure = store->Connect(); !failure.empty()) {
        return {nullptr, std::move(failure), store->m_failure};
    }
    return {std::move(store), {}, {}};
}

std::string TJournalStore::Connect() {
    const auto refused = [this](std::string failure) {
        sqlite3_close_v2(std::exchange(m_database, nullptr));
        return failure;
    };
    // SQLite refuses a link anywhere in the path it is given; the folder's own are resolved.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    const int opened = sqlite3_open_v2(m_real.c_str(), &m_database, flags, nullptr);
    if (m_database == nullptr) {
        m_failure = {opened};
        return FailureText(KindOf(m_failure), m_path, TDoing::Opening, sqlite3_errstr(opened));
    }
    if (sqlite3_extended_errcode(m_database) == SQLITE_CANTOPEN_SYMLINK) {
        m_failure = {SQLITE_CANTOPEN_SYMLINK};
        return refused(FailureText(TFailureKind::Link, m_path, TDoing::Opening, {}));
    }
    // Asked first whatever SQLite made of it: a folder that refuses the WAL's files opens, and then
    // fails as "attempt to write a readonly database".
    errno = 0;
    if (const std::string why = WriteRefusal(m_real); !why.empty()) {
        m_failure = {SQLITE_READONLY, errno};
        return refused(FailureText(KindOf(m_failure), m_path, TDoing::Opening, why));
    }
    if (opened != SQLITE_OK) {
        return refused(Failure(TDoing::Opening));
    }
    sqlite3_extended_result_codes(m_database, 1);
    if (m_stop) {
        StopWhen(m_stop);
    }
    // Other windows hold the database for a moment at a time; wait for them rather than fail.
    sqlite3_busy_timeout(m_database, 10'000);
    // The first statement reads the file: one that is not a database (or is damaged) fails here,
    // before anything is written to it.
    // The WAL checkpointed every 32 pages (128 KiB) and cut back to that once checkpointed, so
    // that it never holds much more than the data it waits to put in place: on a nearly full disk
    // an entry fails for want of room for itself, not for a WAL of hundreds of old pages.
    for (const char* setting : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                "PRAGMA wal_autocheckpoint=32", "PRAGMA journal_size_limit=131072"}) {
        if (sqlite3_exec(m_database, setting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return refused(Failure(TDoing::Opening));
        }
    }
    // The format's version, raised whenever a table or a column is added (none is ever renamed, so
    // that an earlier release reads a later journal); a later release's number is left as it is.
    // A journal of this format or a later one has its tables: it is opened without a write, which
    // would wait on another window's import, batch after batch, past the busy timeout.
    if (SchemaVersion() < kSchemaVersion) {
        if (sqlite3_exec(m_database, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return refused(Failure(TDoing::Opening));
        }
        if (std::string failure = Upgrade(); !failure.empty()) {
            return refused(std::move(failure));
        }
    }
    m_identity = FileIdentityAt(m_real);
    return {};
}

std::string TJournalStore::Upgrade() {
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Opening);
    }
    // Another window may have upgraded it since this one looked.
    TStatement named(m_database, "SELECT count(*) FROM pragma_table_info('entries') WHERE name = 'name'");
    bool done = named && sqlite3_step(named.get()) == SQLITE_ROW;
    if (done && sqlite3_column_int64(named.get(), 0) == 0) {
        done = sqlite3_exec(m_database, kAddNames, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    done = done && sqlite3_exec(m_database, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    if (done && sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return {};
    }
    std::string failure = Failure(TDoing::Opening);
    sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

std::string TJournalStore::Rename(std::int64_t id, const std::string& name,
                                  std::optional<std::int64_t> readFrom) {
    m_failure = {};
    if (std::string failure = FollowPath(); !failure.empty()) {
        return failure;
    }
    if (readFrom && *readFrom != m_reconnections) {
        return ToUtf8(texts::JournalReplacedSinceMade(Shown(m_path)));
    }
    ++m_ownWrites; // what a search found may change
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Writing);
    }
    const auto failed = [this](std::string failure) {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    };
    TStatement rename(m_database, "UPDATE entries SET name = ? WHERE id = ?");
    if (!rename) {
        return failed(Failure(TDoing::Writing));
    }
    sqlite3_bind_text(rename.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(rename.get(), 2, id);
    if (sqlite3_step(rename.get()) != SQLITE_DONE) {
        return failed(Failure(TDoing::Writing));
    }
    if (sqlite3_changes(m_database) == 0) {
        return failed(ToUtf8(texts::JournalEntryDeleted));
    }
    // Its search text anew, the name in it.
    TStatement row(m_database, std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = ?");
    if (!row) {
        return failed(Failure(TDoing::Reading));
    }
    sqlite3_bind_int64(row.get(), 1, id);
    if (sqlite3_step(row.get()) != SQLITE_ROW) {
        return failed(Failure(TDoing::Reading));
    }
    if (std::string failure = IndexForSearch(id, EntryOfRow(row.get(), 0)); !failure.empty()) {
        return failed(std::move(failure));
    }
    if (sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed(Failure(TDoing::Writing));
    }
    return {};
}

std::string TJournalStore::FollowPath() {
    if (m_database != nullptr && m_identity && FileIdentityAt(m_real) == m_identity) {
        return {};
    }
    // Removed, or replaced (a backup put back): what is at the path now is the journal, made anew
    // if there is none. The file left behind is let go without SQLite's removing its WAL by name,
    // which may be the new journal's by now; emptied first, so that a journal put back beside it
    // does not read its pages.
    if (m_database != nullptr) {
        sqlite3_exec(m_database, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        int persist = 1;
        sqlite3_file_control(m_database, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        sqlite3_close_v2(std::exchange(m_database, nullptr));
    }
    ++m_reconnections;
    return Connect();
}

std::string TJournalStore::Append(const TJournalEntry& entry) {
    m_failure = {};
    if (std::string failure = FollowPath(); !failure.empty()) {
        return failure;
    }
    m_failedCode = SQLITE_OK;
    std::string failure = InsertAlone(entry);
    if (Damaged()) {
        // Kept in the new journal the damaged one's entries went to.
        if (failure = SetAside(); failure.empty()) {
            failure = InsertAlone(entry);
        }
    }
    return failure;
}

bool TJournalStore::Damaged() const {
    return (m_failedCode & 0xFF) == SQLITE_CORRUPT;
}

std::string TJournalStore::SetAside() {
    namespace fs = std::filesystem;
    // The damaged file's readable entries, with their ids (what an open dialog deletes by), copied
    // a few at a time into a new file beside it: from the first entry up to the damage, then from
    // the last down to it.
    const std::string fresh = m_real + ".new-" + std::to_string(std::time(nullptr));
    TOpened made = Open(fresh, m_localTime);
    if (made.Store == nullptr) {
        return ToUtf8(texts::JournalNotSetAside(Shown(m_path), ToUtf16(made.Error)));
    }
    TJournalStore& into = *made.Store;
    sqlite3_exec(into.m_database, "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr); // synced once, below
    std::size_t kept = 0;
    // The entries between `low` and `high` (neither included) nearest the one or the other end;
    // the last id copied, or nothing at the damage (the batch is lost with it).
    const auto copy = [&](std::int64_t low, std::int64_t high, bool fromHigh, int limit) {
        TStatement rows(m_database, std::string("SELECT id, ") + kEntryColumns +
                                        " FROM entries WHERE id > ? AND id < ? ORDER BY id" +
                                        (fromHigh ? " DESC" : "") + " LIMIT " + std::to_string(limit));
        if (!rows) {
            return std::optional<std::int64_t>();
        }
        sqlite3_bind_int64(rows.get(), 1, low);
        sqlite3_bind_int64(rows.get(), 2, high);
        std::vector<TStoredEntry> batch;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            batch.push_back({sqlite3_column_int64(rows.get(), 0), EntryOfRow(rows.get(), 1)});
        }
        if (step != SQLITE_DONE) {
            return std::optional<std::int64_t>();
        }
        sqlite3_exec(into.m_database, "BEGIN", nullptr, nullptr, nullptr);
        for (const TStoredEntry& row : batch) {
            if (into.Insert(row.Entry, row.Id).empty()) {
                ++kept;
            }
        }
        sqlite3_exec(into.m_database, "COMMIT", nullptr, nullptr, nullptr);
        return std::optional<std::int64_t>(batch.empty() ? (fromHigh ? low : high) : batch.back().Id);
    };
    constexpr std::int64_t kNoId = std::numeric_limits<std::int64_t>::max();
    std::int64_t below = 0;     // every id up to this one copied
    std::int64_t above = kNoId; // and every id from this one on
    // 256 at a time, and one at a time once a batch meets the damage, so that only the entries of
    // the damaged pages are lost.
    std::optional<std::int64_t> reached;
    for (const int limit : {256, 1}) {
        while ((reached = copy(below, kNoId, false, limit)) && *reached != kNoId) {
            below = *reached;
        }
        if (reached) {
            break; // the end, with no damage met
        }
    }
    if (!reached) { // the damage: from the last entry down to it
        for (const int limit : {256, 1}) {
            std::optional<std::int64_t> down;
            while ((down = copy(below, above, true, limit)) && *down != below) {
                above = *down;
            }
            if (down) {
                break;
            }
        }
    }
    const bool synced = sqlite3_exec(into.m_database, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    made.Store.reset();
    if (!synced) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return ToUtf8(texts::JournalNotSetAside(Shown(m_path), texts::JournalNewNotWritten));
    }
    // The damaged file under a name of its own (its WAL with it), the new one in its place.
    sqlite3_close_v2(std::exchange(m_database, nullptr));
    const std::string stem = fs::path(m_real).replace_extension().string();
    std::string aside = stem + ".damaged.db";
    for (int k = 2; fs::exists(aside); ++k) {
        aside = stem + ".damaged-" + std::to_string(k) + ".db";
    }
    std::error_code failed;
    fs::rename(m_real, aside, failed);
    if (!failed && fs::exists(m_real + "-wal")) {
        fs::rename(m_real + "-wal", aside + "-wal", failed);
    }
    std::error_code ignored;
    fs::remove(m_real + "-shm", ignored);
    if (!failed) {
        fs::rename(fresh, m_real, failed);
    }
    if (failed) {
        fs::remove(fresh, ignored);
        Connect();
        return ToUtf8(texts::JournalNotSetAside(Shown(m_path), ToUtf16(failed.message())));
    }
    ++m_reconnections;
    const std::string shownAside = (fs::path(m_path).parent_path() / fs::path(aside).filename()).string();
    m_notice = ToUtf8(texts::JournalSetAside(Shown(m_path), static_cast<long long>(kept), Shown(shownAside)));
    return Connect();
}

std::string TJournalStore::InsertAlone(const TJournalEntry& entry) {
    // The entry and its search text, one transaction: on the disk when it returns, or not there.
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Writing);
    }
    if (std::string failure = Insert(entry); !failure.empty()) {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    if (sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string failure = Failure(TDoing::Writing);
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return {};
}

std::string TJournalStore::IndexForSearch(std::int64_t id, const TJournalEntry& entry) {
    TStatement index(m_database, "INSERT OR REPLACE INTO entries_search (rowid, text) VALUES (?, ?)");
    if (!index) {
        return Failure(TDoing::Writing);
    }
    const std::string text = SearchText(entry, m_localTime);
    sqlite3_bind_int64(index.get(), 1, id);
    sqlite3_bind_text(index.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return sqlite3_step(index.get()) == SQLITE_DONE ? std::string() : Failure(TDoing::Writing);
}

std::string TJournalStore::FillSearchIndex(const std::function<bool()>& stop) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return failure;
    }
    for (;;) {
        if (stop && stop()) {
            return {};
        }
        // A batch at a time, each its own transaction, so that other windows write between them.
        if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Failure(TDoing::Writing);
        }
        TStatement rows(m_database,
                        std::string("SELECT id, ") + kEntryColumns +
                            " FROM entries WHERE id > (SELECT filled_to FROM search_index) ORDER BY "
                            "id LIMIT 2000");
        std::string failure = rows ? std::string() : Failure(TDoing::Reading);
        std::int64_t last = -1;
        int step = SQLITE_ROW;
        while (failure.empty() && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            last = sqlite3_column_int64(rows.get(), 0);
            failure = IndexForSearch(last, EntryOfRow(rows.get(), 1));
        }
        if (failure.empty() && step != SQLITE_DONE) {
            failure = Failure(TDoing::Reading);
        }
        if (failure.empty() && last >= 0) {
            TStatement filled(m_database, "UPDATE search_index SET filled_to = ?");
            sqlite3_bind_int64(filled.get(), 1, last);
            if (!filled || sqlite3_step(filled.get()) != SQLITE_DONE) {
                failure = Failure(TDoing::Writing);
            }
        }
        if (failure.empty() && sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failure = Failure(TDoing::Writing);
        }
        if (!failure.empty() || last < 0) {
            sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        }
    }
}

std::string TJournalStore::Insert(const TJournalEntry& entry, std::optional<std::int64_t> id) {
    // One statement, so one transaction: on the disk when it returns, or not there at all (inside
    // an import's transaction, part of that one).
    static const std::string sql =
        std::string("INSERT INTO entries (") + kEntryColumns +
        ", compression_force, stack_load, edge_crush, burst, crease_tear, id) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    TStatement insert(m_database, sql);
    if (!insert) {
        return Failure(TDoing::Writing);
    }
    sqlite3_stmt* s = insert.get();
    const std::optional<TBoxInput> input = JournalInput(entry);
    if (!input) {
        return ToUtf8(texts::JournalInputsNotNumbers);
    }
    const double reals[kRealInputs] = {input->Length, input->Width, input->Height, input->NetMass};
    for (int k = 0; k < kRealInputs; ++k) {
        sqlite3_bind_double(s, k + 1, reals[k]);
    }
    const sqlite3_int64 wholes[kWholeInputs] = {static_cast<int>(input->StorageTerm), input->StackCount,
                                                static_cast<int>(input->BoardType)};
    for (int k = 0; k < kWholeInputs; ++k) {
        sqlite3_bind_int64(s, kRealInputs + k + 1, wholes[k]);
    }
    for (int k = kRealInputs + kWholeInputs; k < kEntryColumnCount; ++k) {
        const std::string& field = entry.Fields[static_cast<std::size_t>(k)];
        sqlite3_bind_text(s, k + 1, field.data(), static_cast<int>(field.size()), SQLITE_STATIC);
    }
    for (int k = 0; k < kResultNumbers; ++k) {
        const std::string& field = entry.Fields[FirstResultColumn + static_cast<std::size_t>(k)];
        if (const std::optional<double> value = spreadsheet::FieldNumber(field)) {
            sqlite3_bind_double(s, kEntryColumnCount + k + 1, *value);
        } else {
            sqlite3_bind_null(s, kEntryColumnCount + k + 1);
        }
    }
    if (id) {
        sqlite3_bind_int64(s, kEntryColumnCount + kResultNumbers + 1, *id);
    } else {
        sqlite3_bind_null(s, kEntryColumnCount + kResultNumbers + 1); // the next id
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
        return Failure(TDoing::Writing);
    }
    const std::int64_t made = sqlite3_last_insert_rowid(m_database);
    ++m_ownWrites;
    m_lastAppended = made;
    if (std::string failure = IndexForSearch(made, entry); !failure.empty()) {
        return failure;
    }
    // The entries indexed without a gap reach this one: a search needs not look at it alone.
    TStatement filled(m_database, "UPDATE search_index SET filled_to = ?1 WHERE filled_to = ?1 - 1");
    sqlite3_bind_int64(filled.get(), 1, made);
    return filled && sqlite3_step(filled.get()) == SQLITE_DONE ? std::string() : Failure(TDoing::Writing);
}

std::string TJournalStore::Remove(std::span<const std::int64_t> ids, std::optional<std::int64_t> readFrom) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return failure;
    }
    if (readFrom && *readFrom != m_reconnections) {
        return ToUtf8(texts::JournalReplacedSinceShown(Shown(m_path)));
    }
    ++m_ownWrites;
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Writing);
    }
    TStatement remove(m_database, "DELETE FROM entries WHERE id = ?");
    TStatement unindex(m_database, "DELETE FROM entries_search WHERE rowid = ?");
    bool done = bool(remove) && bool(unindex);
    for (std::size_t k = 0; done && k < ids.size(); ++k) {
        for (sqlite3_stmt* statement : {remove.get(), unindex.get()}) {
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, ids[k]);
            done = done && sqlite3_step(statement) == SQLITE_DONE;
        }
    }
    if (done && sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return {};
    }
    std::string failure = Failure(TDoing::Writing);
    sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

TJournalCount TJournalStore::Count(const TJournalView& view) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return {0, std::move(failure)};
    }
    m_failedCode = SQLITE_OK;
    TJournalCount count = CountIn(view);
    if (Damaged()) {
        const std::string failure = SetAside();
        count = {0, failure.empty() ? m_notice : failure}; // read again, from the new journal
    }
    return count;
}

TJournalCount TJournalStore::CountIn(const TJournalView& view) {
    const TViewFilter filter(m_database, view, m_localTime);
    bool each = false;
    if (filter.Searches()) {
        if (std::string failure = KeepFound(filter, view, kManyFound); !failure.empty()) {
            return {0, std::move(failure)};
        }
        if (m_found.Complete && !view.Keep) {
            return {m_found.Count, {}};
        }
        each = !m_found.Complete;
    }
    TStatement count(m_database, each ? filter.CountEach() : "SELECT count(*) FROM entries" + filter.Where());
    if (count) {
        filter.Bind(count.get(), each);
    }
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW) {
        return {0, Failure(TDoing::Reading)};
    }
    return {static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0)), {}};
}

TJournalRows TJournalStore::Rows(const TJournalView& view, std::size_t offset, std::size_t limit) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return {{}, std::move(failure)};
    }
    m_failedCode = SQLITE_OK;
    TJournalRows rows = RowsIn(view, offset, limit);
    if (Damaged()) {
        const std::string failure = SetAside();
        rows = {{}, failure.empty() ? m_notice : failure}; // read again, from the new journal
    }
    return rows;
}

TJournalRows TJournalStore::RowsIn(const TJournalView& view, std::size_t offset, std::size_t limit,
                                   const std::function<bool(const TStoredEntry&)>& each) {
    const TViewFilter filter(m_database, view, m_localTime);
    const char* direction = view.Descending ? " DESC" : " ASC";
    const std::size_t orderField = view.OrderField < ColumnCount ? view.OrderField : TimeColumn;
    const char* order = kOrderColumns[orderField];
    TViewFilter::TBy by = TViewFilter::TBy::Found;
    if (filter.Searches()) {
        // In the order of making, a text in many entries is walked to: the index of time gives them
        // newest first, and a page is found long before all of them.
        if (std::string failure =
                KeepFound(filter, view, orderField == TimeColumn ? std::optional(kFewFound) : std::nullopt);
            !failure.empty()) {
            return {{}, std::move(failure)};
        }
        if (!m_found.Complete) {
            return WalkIn(filter, view, offset, limit, each);
        }
        // A few found are sorted; most of the journal found is walked in order, each entry looked
        // up among those found (above this, the quicker).
        by = m_found.Count > 20'000 ? TViewFilter::TBy::FoundInOrder : TViewFilter::TBy::Found;
    }
    TStatement rows(m_database, std::string("SELECT id, ") + kEntryColumns + " FROM entries" +
                                    filter.Where(by) + " ORDER BY " + order + direction + ", id" + direction +
                                    " LIMIT ?1 OFFSET ?2");
    if (!rows) {
        return {{}, Failure(TDoing::Reading)};
    }
    filter.Bind(rows.get());
    sqlite3_bind_int64(rows.get(), 1, static_cast<sqlite3_int64>(limit));
    sqlite3_bind_int64(rows.get(), 2, static_cast<sqlite3_int64>(offset));
    return Read(rows.get(), each);
}

TJournalRows TJournalStore::Read(sqlite3_stmt* rows, const std::function<bool(const TStoredEntry&)>& each) {
    TJournalRows result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        TStoredEntry row{sqlite3_column_int64(rows, 0), EntryOfRow(rows, 1)};
        if (each) {
            if (!each(row)) {
                return result;
            }
        } else {
            result.Rows.push_back(std::move(row));
        }
    }
    if (step != SQLITE_DONE) {
        return {{}, Failure(TDoing::Reading)};
    }
    return result;
}

TJournalRows TJournalStore::WalkIn(const TViewFilter& filter, const TJournalView& view, std::size_t offset,
                                   std::size_t limit, const std::function<bool(const TStoredEntry&)>& each) {
    // A page that follows the last one read goes on from its last entry, not over all before it.
    const std::int64_t otherWrites = DataVersionHere();
    const TWalk at{true, view.Search, view.Descending, otherWrites, m_ownWrites, m_reconnections, 0, {}, 0};
    const bool goesOn = !each && !view.Keep && m_walk.Valid && m_walk.Needles == at.Needles &&
                        m_walk.Descending == at.Descending && m_walk.OtherWrites == at.OtherWrites &&
                        m_walk.OwnWrites == at.OwnWrites && m_walk.Generation == at.Generation &&
                        m_walk.Reached == offset;
    const int key = static_cast<int>(filter.Forms()) + 3;
    const std::string after = std::string(view.Descending ? " AND time <= ?" : " AND time >= ?") +
                              std::to_string(key) + (view.Descending ? " AND (time < ?" : " AND (time > ?") +
                              std::to_string(key) + (view.Descending ? " OR id < ?" : " OR id > ?") +
                              std::to_string(key + 1) + ")";
    const char* direction = view.Descending ? " DESC" : " ASC";
    TStatement rows(m_database, std::string("SELECT id, ") + kEntryColumns + " FROM entries" +
                                    filter.Where(TViewFilter::TBy::Each) + (goesOn ? after : "") +
                                    " ORDER BY time" + direction + ", id" + direction +
                                    " LIMIT ?1 OFFSET ?2");
    if (!rows) {
        return {{}, Failure(TDoing::Reading)};
    }
    filter.Bind(rows.get(), true);
    sqlite3_bind_int64(rows.get(), 1, static_cast<sqlite3_int64>(limit));
    sqlite3_bind_int64(rows.get(), 2, static_cast<sqlite3_int64>(goesOn ? 0 : offset));
    if (goesOn) {
        sqlite3_bind_text(rows.get(), key, m_walk.Time.data(), static_cast<int>(m_walk.Time.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(rows.get(), key + 1, m_walk.Id);
    }
    m_walk.Valid = false;
    TJournalRows result = Read(rows.get(), each);
    if (!each && result.Error.empty() && !result.Rows.empty()) {
        m_walk = at;
        m_walk.Reached = offset + result.Rows.size();
        m_walk.Time = result.Rows.back().Entry.Time();
        m_walk.Id = result.Rows.back().Id;
    }
    return result;
}

std::string TJournalStore::ForEach(const TJournalView& view,
                                   const std::function<bool(const TStoredEntry&)>& each) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return failure;
    }
    m_failedCode = SQLITE_OK;
    std::string failure =
        RowsIn(view, 0, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()), each).Error;
    if (Damaged()) {
        const std::string asideFailure = SetAside();
        failure = asideFailure.empty() ? m_notice : asideFailure;
    }
    return failure;
}

bool TJournalStore::Common(const TViewFilter& filter) {
    // Too short for the index: common when the newest entries hold a page of it or more, so that
    // walking to a page is quicker than reading every search text.
    TStatement newest(m_database, filter.FoundAmongNewest(kFewFound));
    if (!newest) {
        return false;
    }
    filter.Bind(newest.get(), true);
    return sqlite3_step(newest.get()) == SQLITE_ROW && sqlite3_column_int64(newest.get(), 0) >= 256;
}

namespace {

// A term of the index as a phrase of FTS5's query, its quotes doubled.
std::string Phrase(const std::string& term) {
    std::string quoted = "\"";
    for (const char c : term) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

std::optional<std::string> TJournalStore::TermsBeginning(const std::vector<std::string>& starts) {
    if (sqlite3_exec(
            m_database,
            "CREATE VIRTUAL TABLE IF NOT EXISTS temp.search_terms USING fts5vocab(main, entries_search, row)",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    TStatement terms(m_database, "SELECT term FROM temp.search_terms WHERE term >= ?1 AND term < ?2");
    if (!terms) {
        return std::nullopt;
    }
    std::string match;
    for (const std::string& start : starts) {
        // Every text that begins with `start` sorts below it with its last byte one higher (UTF-8's
        // last byte is never 0xFF).
        std::string end = start;
        end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
        sqlite3_reset(terms.get());
        sqlite3_bind_text(terms.get(), 1, start.data(), static_cast<int>(start.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(terms.get(), 2, end.data(), static_cast<int>(end.size()), SQLITE_TRANSIENT);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(terms.get())) == SQLITE_ROW) {
            match += (match.empty() ? "" : " OR ") +
                     Phrase(Text(sqlite3_column_text(terms.get(), 0), sqlite3_column_bytes(terms.get(), 0)));
        }
        if (step != SQLITE_DONE) {
            return std::nullopt;
        }
    }
    return match;
}

std::optional<std::string> TJournalStore::TermsEnding(const std::vector<std::string>& forms) {
    // A pair never ends a search text: its line break does.
    std::vector<std::string> characters;
    std::copy_if(forms.begin(), forms.end(), std::back_inserter(characters),
                 [](const std::string& form) { return ToUtf16(form).size() == 1; });
    if (characters.empty()) {
        return std::string();
    }
    // The last term of a search text is a character, the form and the line break. Its first
    // character is one that begins some term, and there are few of those (digits, letters, marks):
    // each is found by a seek past the last, in the table of the terms' instances, which reads one
    // entry of a term where the table of terms would read all of them.
    if (sqlite3_exec(m_database,
                     "CREATE VIRTUAL TABLE IF NOT EXISTS temp.search_instances USING fts5vocab(main, "
                     "entries_search, instance)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    TStatement first(m_database, "SELECT term FROM temp.search_instances WHERE term >= ? LIMIT 1");
    if (!first) {
        return std::nullopt;
    }
    // The first term from `from` on; nothing past the last.
    const auto termFrom = [&](const std::string& from) -> std::optional<std::optional<std::string>> {
        sqlite3_reset(first.get());
        sqlite3_bind_text(first.get(), 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(first.get());
        if (step == SQLITE_DONE) {
            return std::optional<std::string>();
        }
        if (step != SQLITE_ROW) {
            return std::nullopt;
        }
        return std::optional(Text(sqlite3_column_text(first.get(), 0), sqlite3_column_bytes(first.get(), 0)));
    };
    std::string match;
    std::string from;
    for (;;) {
        const auto term = termFrom(from);
        if (!term) {
            return std::nullopt;
        }
        if (!*term || term->value().empty()) {
            return match;
        }
        // Its first character's UTF-8 bytes, by the first byte.
        const unsigned char lead = static_cast<unsigned char>(term->value()[0]);
        const std::string character = term->value().substr(0, lead < 0x80   ? 1
                                                              : lead < 0xE0 ? 2
                                                              : lead < 0xF0 ? 3
                                                                            : 4);
        for (const std::string& form : characters) {
            const std::string last = character + form + "\n";
            const auto found = termFrom(last);
            if (!found) {
                return std::nullopt;
            }
            if (*found == last) {
                match += (match.empty() ? "" : " OR ") + Phrase(last);
            }
        }
        // Past every term that begins with it (UTF-8's last byte is never 0xFF).
        from = character;
        from.back() = static_cast<char>(static_cast<unsigned char>(from.back()) + 1);
    }
}

std::string TJournalStore::KeepFound(const TViewFilter& filter, const TJournalView& view,
                                     std::optional<std::size_t> many) {
    // As long as nothing was written here or elsewhere and the journal is the same one, what the
    // same search found stays found: the count and each page read it, not the index again. A text
    // found common at some number is common at any smaller one.
    const std::int64_t otherWrites = DataVersionHere();
    if (m_found.Valid && m_found.Needles == view.Search && m_found.OtherWrites == otherWrites &&
        m_found.OwnWrites == m_ownWrites && m_found.Generation == m_reconnections &&
        (m_found.Complete || (many && *many <= m_found.CommonAt))) {
        return {};
    }
    m_found.Valid = false;
    TFound found{true, view.Search, otherWrites, m_ownWrites, m_reconnections, 0, false, 0};
    // A text in many entries is not kept where `many` is given: the view walks to its entries, or
    // counts them one by one. Too short for the index, the newest entries tell; else the index,
    // up to `many` of each form.
    const auto common = [&](std::size_t at) {
        found.CommonAt = at;
        m_found = std::move(found);
        return std::string();
    };
    if (many && !filter.Indexed() && Common(filter)) {
        return common(std::numeric_limits<std::size_t>::max());
    }
    if (sqlite3_exec(m_database,
                     "CREATE TEMP TABLE IF NOT EXISTS found (id INTEGER PRIMARY KEY); DELETE FROM temp.found",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Reading);
    }
    // One or two characters, rare: found through the index's terms that begin with them, and one
    // also through the terms that end a search text with it.
    std::optional<std::string> terms;
    if (!filter.Indexed() && filter.Short()) {
        terms = TermsBeginning(filter.Needles());
        const std::optional<std::string> ending = terms ? TermsEnding(filter.Needles()) : std::nullopt;
        if (!ending) {
            return Failure(TDoing::Reading);
        }
        *terms += terms->empty() || ending->empty() ? *ending : " OR " + *ending;
    }
    TStatement keep(m_database, "INSERT INTO temp.found " +
                                    filter.Found(filter.Indexed() ? many : std::nullopt,
                                                 terms ? std::optional(!terms->empty()) : std::nullopt));
    if (!keep) {
        return Failure(TDoing::Reading);
    }
    filter.Bind(keep.get(), !filter.Indexed());
    if (terms) {
        sqlite3_bind_text(keep.get(), static_cast<int>(filter.Forms()) + 3, terms->data(),
                          static_cast<int>(terms->size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(keep.get()) != SQLITE_DONE) {
        return Failure(TDoing::Reading);
    }
    if (many && filter.Indexed() && static_cast<std::size_t>(sqlite3_changes64(m_database)) >= *many) {
        return common(*many); // as many found, of one form or of all: more may be
    }
    // Only the entries there are: an index row an earlier release did not remove finds nothing.
    if (sqlite3_exec(m_database,
                     "DELETE FROM temp.found WHERE NOT EXISTS (SELECT 1 FROM entries WHERE entries.id = "
                     "temp.found.id)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure(TDoing::Reading);
    }
    TStatement kept(m_database, "SELECT count(*) FROM temp.found");
    if (!kept || sqlite3_step(kept.get()) != SQLITE_ROW) {
        return Failure(TDoing::Reading);
    }
    found.Count = static_cast<std::size_t>(sqlite3_column_int64(kept.get(), 0));
    found.Complete = true;
    m_found = std::move(found);
    return {};
}

std::int64_t TJournalStore::DataVersionHere() {
    TStatement version(m_database, "PRAGMA data_version");
    return version && sqlite3_step(version.get()) == SQLITE_ROW ? sqlite3_column_int64(version.get(), 0) : -1;
}

std::int64_t TJournalStore::SchemaVersion() {
    TStatement version(m_database, "PRAGMA user_version");
    return version && sqlite3_step(version.get()) == SQLITE_ROW ? sqlite3_column_int64(version.get(), 0) : -1;
}

void TJournalStore::StopWhen(std::function<bool()> stop) {
    m_stop = std::move(stop);
    if (m_database != nullptr) {
        // Asked every thousand steps of the virtual machine: well under a millisecond.
        sqlite3_progress_handler(
            m_database, m_stop ? 1000 : 0,
            [](void* store) { return static_cast<TJournalStore*>(store)->m_stop() ? 1 : 0; }, this);
    }
}

std::int64_t TJournalStore::DataVersion() {
    if (!FollowPath().empty()) {
        return -1;
    }
    // A journal opened anew counts its changes from the start: the count of openings tells them apart.
    TStatement version(m_database, "PRAGMA data_version");
    return version && sqlite3_step(version.get()) == SQLITE_ROW
               ? sqlite3_column_int64(version.get(), 0) + (m_reconnections << 40)
               : -1;
}

TJournalStore::TCsvProgress
TJournalStore::ImportCsvBatch(const std::string& file, std::int64_t size, std::int64_t modified,
                              const std::function<TCsvBatch(std::int64_t)>& read) {
    if (std::string failure = FollowPath(); !failure.empty()) {
        return {0, 0, 0, std::move(failure)};
    }
    const auto failed = [this](std::string failure) {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        return TCsvProgress{0, 0, 0, std::move(failure)};
    };
    if (sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return {0, 0, 0, Failure(TDoing::Writing)};
    }
    TCsvProgress progress;
    {
        TStatement seen(m_database, "SELECT done, imported, skipped FROM csv_imports WHERE file = ? AND "
                                    "size = ? AND modified = ?");
        if (!seen) {
            return failed(Failure(TDoing::Reading));
        }
        sqlite3_bind_text(seen.get(), 1, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
        sqlite3_bind_int64(seen.get(), 2, size);
        sqlite3_bind_int64(seen.get(), 3, modified);
        if (sqlite3_step(seen.get()) == SQLITE_ROW) {
            progress.Done = sqlite3_column_int64(seen.get(), 0);
            progress.Imported = static_cast<std::size_t>(sqlite3_column_int64(seen.get(), 1));
            progress.Skipped = static_cast<std::size_t>(sqlite3_column_int64(seen.get(), 2));
        }
    }
    if (progress.Done >= size) {
        sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr); // read only
        return progress;
    }
    TCsvBatch batch = read(progress.Done);
    if (!batch.Error.empty()) {
        return failed(std::move(batch.Error));
    }
    for (const TJournalEntry& entry : batch.Entries) {
        if (std::string failure = Insert(entry); !failure.empty()) {
            return failed(std::move(failure));
        }
    }
    progress.Done += batch.Bytes;
    progress.Imported += batch.Entries.size();
    progress.Skipped += batch.Skipped;
    TStatement note(m_database, "INSERT OR REPLACE INTO csv_imports (file, size, modified, done, imported, "
                                "skipped) VALUES (?, ?, ?, ?, ?, ?)");
    if (!note) {
        return failed(Failure(TDoing::Writing));
    }
    sqlite3_bind_text(note.get(), 1, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
    const std::int64_t numbers[] = {size, modified, progress.Done,
                                    static_cast<std::int64_t>(progress.Imported),
                                    static_cast<std::int64_t>(progress.Skipped)};
    for (int k = 0; k < 5; ++k) {
        sqlite3_bind_int64(note.get(), k + 2, numbers[k]);
    }
    if (sqlite3_step(note.get()) != SQLITE_DONE ||
        sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed(Failure(TDoing::Writing));
    }
    return progress;
}

namespace {

// A batch is about this many bytes of whole lines (some two thousand entries): memory that does
// not grow with the file, and a transaction short enough for other windows to wait out.
constexpr std::int64_t kBatchBytes = 256 << 10;

// The whole lines of `file` from `from` on, about kBatchBytes of them; at the end of the file the
// rest, a torn last line with it. A line longer than a batch is skipped whole, read in pieces.
TJournalStore::TCsvBatch ReadCsvBatch(std::ifstream& file, std::int64_t from, std::int64_t size,
                                      const std::string& path) {
    TJournalStore::TCsvBatch batch;
    std::string bytes(static_cast<std::size_t>(std::min(kBatchBytes, size - from)), '\0');
    file.clear();
    file.seekg(from);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        batch.Error = ToUtf8(texts::JournalFileNotRead(Shown(path), ToUtf16(std::strerror(errno))));
        return batch;
    }
    std::size_t whole = bytes.size();
    if (from + static_cast<std::int64_t>(bytes.size()) < size) {
        const std::size_t lastBreak = bytes.find_last_of('\n');
        if (lastBreak == std::string::npos) {
            // A line longer than a batch is no entry: skipped whole, read on up to its break.
            std::int64_t end = from + static_cast<std::int64_t>(bytes.size());
            for (char c = 0; end < size && file.get(c); ++end) {
                if (c == '\n') {
                    ++end;
                    break;
                }
            }
            batch.Skipped = 1;
            batch.Bytes = end - from;
            return batch;
        }
        whole = lastBreak + 1;
    }
    TJournalContents contents = ReadJournal(std::string_view(bytes).substr(0, whole));
    batch.Entries = std::move(contents.Entries);
    batch.Skipped += contents.Skipped;
    batch.Bytes = static_cast<std::int64_t>(whole);
    return batch;
}

} // namespace

TJournalImport ImportJournalFile(TJournalStore& store, const std::string& csvPath,
                                 const std::function<bool()>& stop) {
    namespace fs = std::filesystem;
    const fs::path csvFile = PathFromUtf8(csvPath);
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(csvFile, missing))) {
        return {};
    }
    std::ifstream file(csvFile, std::ios::binary);
    if (!file && errno == ENOENT) {
        return {}; // renamed by another window's import since
    }
    const std::int64_t size = static_cast<std::int64_t>(fs::file_size(csvFile, missing));
    const std::int64_t modified =
        static_cast<std::int64_t>(fs::last_write_time(csvFile, missing).time_since_epoch().count());
    if (!file || missing) {
        return {0, 0, ToUtf8(texts::JournalFileNotRead(Shown(csvPath), ToUtf16(std::strerror(errno))))};
    }
    const std::string name = Utf8FromPath(csvFile.filename());
    TJournalStore::TCsvProgress progress;
    do {
        if (stop && stop()) {
            return {0, 0, {}}; // the next start goes on
        }
        progress = store.ImportCsvBatch(
            name, size, modified, [&](std::int64_t from) { return ReadCsvBatch(file, from, size, csvPath); });
        if (!progress.Error.empty()) {
            return {0, 0, std::move(progress.Error)};
        }
    } while (progress.Done < size);
    file.close();
    // Only now, with every entry on the disk: a kill before this leaves the file to be read again.
    // Windows renames no file that another window holds open: that window's import of it finds every
    // entry kept and renames it a moment later, so this one tries again meanwhile. A file gone is
    // another window's import, which said what there was to say (Windows' libstdc++ says EIO for it,
    // not ENOENT).
#ifdef _WIN32
    constexpr int kRenameTries = 100; // 5 s
#else
    constexpr int kRenameTries = 1;
#endif
    std::error_code notRenamed;
    for (int tries = 1;; ++tries) {
        fs::rename(csvFile, PathFromUtf8(csvPath + ".imported"), notRenamed);
        std::error_code gone;
        if (notRenamed && !fs::exists(fs::symlink_status(csvFile, gone))) {
            return {};
        }
        if (!notRenamed || tries == kRenameTries) {
            break;
        }
        if (stop && stop()) {
            return {0, 0, {}}; // the next start goes on
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (notRenamed) {
        return {0, 0, ToUtf8(texts::JournalFileNotRenamed(Shown(csvPath), ToUtf16(notRenamed.message())))};
    }
    return {progress.Imported, progress.Skipped, {}};
}

} // namespace tarnel::journal

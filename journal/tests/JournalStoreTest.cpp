#include "JournalStore.h"

#include "JournalSearch.h"
#include "Utf16Text.h"

#include "CalculateBoard.h"
#include "FilePath.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#ifdef __linux__
#include <csignal>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarnel::journal {
namespace {

namespace fs = std::filesystem;

// The time is fixed by default, so two calls with equal arguments are expected to give equal
// entries. Tests tell entries apart by stack count, and by length where digits matter.
TJournalEntry Entry(int stackCount, double length = 600, const std::string& time = "2026-12-16T05:00:00Z") {
    TBoxInput input;
    input.Length = length;
    input.Width = 400;
    input.Height = 400;
    input.NetMass = 3;
    input.StorageTerm = TStorageTerm::UpTo30Days;
    input.StackCount = stackCount;
    input.BoardType = TBoardType::ThreeLayer;
    return MakeJournalEntry(input, CalculateBoard(input), time);
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The view is taken by value because its direction is overwritten: results are always ascending,
// which for the default order field means oldest first. Ids are dropped, so callers compare only
// the fields.
std::vector<TJournalEntry> Entries(TJournalStore& store, TJournalView view = {}) {
    view.Descending = false;
    const TJournalRows rows = store.Rows(view, 0, 1'000'000);
    EXPECT_EQ(rows.Error, "");
    std::vector<TJournalEntry> entries;
    for (const TStoredEntry& row : rows.Rows) {
        entries.push_back(row.Entry);
    }
    return entries;
}

#ifdef __linux__
// A tmpfs mounted on `folder` for the guard's life, where the test may mount one (as root).
class TMountedDisk {
public:
    // The folder must exist before it can serve as a mount point. errno is saved at once, before
    // another call can change it.
    TMountedDisk(const fs::path& folder, const char* options) : m_folder(folder) {
        fs::create_directories(folder);
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    // A copy would unmount the same folder a second time.
    TMountedDisk(const TMountedDisk&) = delete;
    TMountedDisk& operator=(const TMountedDisk&) = delete;
    // Runs when the test body ends, before TearDown, so that remove_all does not meet a live mount
    // point. MNT_DETACH takes the mount out of the tree even if something on it is still open.
    ~TMountedDisk() {
        if (m_mounted) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return m_mounted; }
    std::string Why() const { return std::strerror(m_error); }

private:
    fs::path m_folder;
    bool m_mounted = false;
    int m_error = 0;
};
#endif

class JournalStore : public testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: the suite may run in several trees at once on one machine.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = fs::temp_directory_path() /
                   ("tarnel-journal-" + test + "-" + std::to_string(std::random_device{}()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    std::unique_ptr<TJournalStore> Open(const std::string& name = "journal.db") {
        TJournalStore::TOpened opened = TJournalStore::Open(PathOf(name));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(opened.Error, "");
        return std::move(opened.Store);
    }

    fs::path m_folder;
};

TEST_F(JournalStore, EntriesComeBackAsTheyWereWrittenInTheirOrder) {
    // The lengths need all of a double's digits or an exponent to survive. All four entries carry
    // the same time, so their order has to come from the order of appending.
    const std::vector<TJournalEntry> written{Entry(8), Entry(35, 0x1.94969e4683903p+28), Entry(1, 1e22),
                                             Entry(8, 0.30000000000000004)};
    {
        // The inner scope closes the first store, so the entries below are read through a new
        // connection.
        const auto store = Open();
        for (const TJournalEntry& entry : written) {
            ASSERT_EQ(store->Append(entry), "");
        }
    }
    const auto store = Open(); // as the next start sees them
    EXPECT_EQ(Entries(*store), written);
    // The default view is descending: limit 2 of the four gives written[3], then written[2].
    const TJournalRows newestFirst = store->Rows({}, 0, 2);
    ASSERT_EQ(newestFirst.Rows.size(), 2u);
    EXPECT_EQ(newestFirst.Rows[0].Entry, written[3]);
    EXPECT_GT(newestFirst.Rows[0].Id, newestFirst.Rows[1].Id);
}

TEST_F(JournalStore, ViewsOrderByValueAndKeepWhatTheyAskFor) {
    const auto store = Open();
    for (const int count : {8, 100, 20, 3}) {
        ASSERT_EQ(store->Append(Entry(count)), "");
    }
    TJournalView byCount;
    // Ordered as text, the counts would come out as 100, 20, 3, 8.
    byCount.OrderField = 5; // stack count, as a number: 100 after 20
    std::vector<std::string> counts;
    for (const TJournalEntry& entry : Entries(*store, byCount)) {
        counts.push_back(entry.Fields[5]);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "8", "20", "100"}));

    TJournalView large;
    large.Keep = [](const TJournalEntry& entry) {
        return entry.Fields[5].size() > 1;
    };
    EXPECT_EQ(store->Count(large).Count, 2u);
    // The offset counts kept entries only. Newest first, the counts are 3, 20, 100, 8 and the
    // filter keeps 20 and 100; skipping one leaves one. An offset applied before the filter would
    // skip the 3 and return two.
    EXPECT_EQ(store->Rows(large, 1, 10).Rows.size(), 1u);
}

// A search finds an entry by any text the dialog shows of it, in either case, the decimal mark as
// the desktop writes it, a grade typed in Latin letters; through the index, and the same for the
// entries a release before the index wrote (looked at one by one until they are indexed).
TEST_F(JournalStore, ASearchFindsWhatTheDialogShows) {
    const auto store = Open();
    for (const double length : {411.5, 522.0, 633.25}) {
        ASSERT_EQ(store->Append(Entry(3, length)), "");
    }
    // One entry as the release before the index writes it, and the index of another lost.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  database,
                  "INSERT INTO entries SELECT NULL, time, 744, width, height, net_mass, storage_term, "
                  "stack_count, board_type, compression_force, stack_load, edge_crush, burst, crease_tear, "
                  "compression_force_text, stack_load_text, edge_crush_text, burst_text, crease_tear_text, "
                  "grade, error, notice, name FROM entries WHERE id = 1",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    const struct {
        std::u16string Typed;
        char16_t DecimalMark;
        std::size_t Found;
    } cases[] = {
        {u"522", u'.', 1}, {u"411.5", u'.', 1},       {u"411,5", u',', 1}, {u"411,5", u'.', 0},
        {u"T-2", u'.', 4}, {u"т-2", u'.', 4},         {u"П-3", u'.', 0},   {u"16.12.2026 05:00", u'.', 4},
        {u"744", u'.', 1}, {u"не оговорен", u'.', 0}, {u"до 30", u'.', 4}, {u"%", u'.', 0},
    };
    for (const bool filled : {false, true}) {
        if (filled) {
            ASSERT_EQ(store->FillSearchIndex(), "");
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Typed.begin(), c.Typed.end()) + (filled ? ", indexed" : ""));
            TJournalView view;
            view.Search = SearchNeedles(c.Typed, c.DecimalMark);
            EXPECT_EQ(store->Count(view).Count, c.Found);
            EXPECT_EQ(store->Rows(view, 0, 10).Rows.size(), c.Found);
        }
    }
    // What a search found is read again once anything is written, here or by another window.
    TJournalView view;
    view.Search = SearchNeedles(u"522", u'.');
    ASSERT_EQ(store->Count(view).Count, 1u);
    ASSERT_EQ(Open()->Append(Entry(5, 522)), "");
    EXPECT_EQ(store->Count(view).Count, 2u);
    ASSERT_EQ(store->Append(Entry(6, 522)), "");
    EXPECT_EQ(store->Count(view).Count, 3u);
    ASSERT_EQ(store->Remove(std::vector<std::int64_t>{store->Rows(view, 0, 1).Rows.at(0).Id}), "");
    EXPECT_EQ(store->Count(view).Count, 2u);
    EXPECT_EQ(store->Rows(view, 0, 10).Rows.size(), 2u);
}

// The pages of a search read one after another, as the list scrolls, are the entries it finds in
// the view's order, each once, whichever way the store finds them (each entry looked at as the
// order of making walks to it, for a text in most entries; those found kept and sorted, for fewer):
// among many entries of one time, entries older than their ids say (imported), and entries not
// indexed yet.
TEST_F(JournalStore, SearchPagesAreWhatItFindsInOrderEachOnce) {
    const auto store = Open();
    ASSERT_EQ(store->Append(Entry(3)), "");
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
    const auto copies = [&](int count, const std::string& time) {
        const std::string copy =
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
            std::to_string(count) + ") INSERT INTO entries SELECT NULL, " + time +
            ", 100 + k % 37, width, height, net_mass, storage_term, stack_count, board_type, "
            "compression_force, "
            "stack_load, edge_crush, burst, crease_tear, compression_force_text, stack_load_text, "
            "edge_crush_text, burst_text, crease_tear_text, grade, error, notice, name FROM entries, n WHERE "
            "id = 1";
        return sqlite3_exec(database, copy.c_str(), nullptr, nullptr, nullptr);
    };
    // Characters in few entries (fewer than a page among the newest), among those not indexed yet
    // too: the last of a notice (the last character of a search text but its line break, which no
    // term of the index begins), in the middle of one, in a name.
    const auto rare = [&](int every) {
        const std::string notIndexed =
            "id > (SELECT filled_to FROM search_index) AND id % " + std::to_string(every);
        return sqlite3_exec(database,
                            ("UPDATE entries SET notice = notice || 'ъ' WHERE " + notIndexed +
                             " = 1; UPDATE entries SET notice = notice || 'чэ' WHERE " + notIndexed +
                             " = 2; UPDATE entries SET name = 'ёж 5' WHERE " + notIndexed + " = 3")
                                .c_str(),
                            nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(copies(10'100, "printf('2026-12-%02dT05:00:00Z', 10 + k % 5)"), SQLITE_OK);
    ASSERT_EQ(rare(53), SQLITE_OK);
    ASSERT_EQ(store->FillSearchIndex(), "");
    ASSERT_EQ(copies(40, "'2026-12-01T00:00:00Z'"), SQLITE_OK); // as a release before the index writes
    ASSERT_EQ(rare(10), SQLITE_OK);
    sqlite3_close(database);

    for (const std::u16string typed :
         {u"1", u"т", u"13", u"T-2", u"113", u"1\x1e", u"ъ", u"ч", u"э", u"ё", u"ф", u"чэ", u"ж "}) {
        for (const bool descending : {true, false}) {
            SCOPED_TRACE(ToUtf8(typed) + (descending ? ", newest first" : ", oldest first"));
            TJournalView all;
            all.Descending = descending;
            TJournalView view = all;
            view.Search = SearchNeedles(typed, u'.');
            std::vector<std::int64_t> expected;
            for (const TStoredEntry& row : store->Rows(all, 0, 100'000).Rows) {
                const std::string text = SearchText(row.Entry, UtcShownTime);
                if (std::any_of(view.Search.begin(), view.Search.end(), [&](const std::string& needle) {
                        return text.find(needle) != std::string::npos;
                    })) {
                    expected.push_back(row.Id);
                }
            }
            std::vector<std::int64_t> paged;
            for (std::size_t offset = 0;; offset += 100) {
                const TJournalRows page = store->Rows(view, offset, 100);
                ASSERT_EQ(page.Error, "");
                for (const TStoredEntry& row : page.Rows) {
                    paged.push_back(row.Id);
                }
                if (page.Rows.size() < 100) {
                    break;
                }
            }
            EXPECT_EQ(paged, expected);
            EXPECT_EQ(store->Count(view).Count, expected.size());
            // A page read out of turn (the list scrolled far at once).
            if (expected.size() > 350) {
                std::vector<std::int64_t> far;
                for (const TStoredEntry& row : store->Rows(view, 300, 50).Rows) {
                    far.push_back(row.Id);
                }
                EXPECT_EQ(far, std::vector<std::int64_t>(expected.begin() + 300, expected.begin() + 350));
            }
        }
    }
}

TJournalEntry Named(TJournalEntry entry, std::string name) {
    entry.Fields[NameColumn] = std::move(name);
    return entry;
}

// A name given with the entry or after it (by another window too) is kept as typed, found by a
// search, orders the view; naming an entry deleted since, or in a journal replaced since, writes
// nothing and says so.
TEST_F(JournalStore, EntriesAreNamedAsTypedAndFoundByTheirNames) {
    const auto store = Open();
    const auto other = Open();
    ASSERT_EQ(store->Append(Named(Entry(1), "Короб «Север», арт. 7")), "");
    ASSERT_EQ(store->Append(Entry(2)), "");
    const std::int64_t second = store->LastAppended();
    ASSERT_EQ(store->Append(Entry(3)), "");
    const std::int64_t third = store->LastAppended();
    EXPECT_EQ(third, second + 1);
    ASSERT_EQ(other->Rename(second, "ООО \"Юг\"", other->Generation()), "");
    TJournalView winter;
    winter.Search = SearchNeedles(u"зима", u'.');
    EXPECT_EQ(store->Count(winter).Count, 0u);
    ASSERT_EQ(store->Rename(third, "Зима"), "");
    EXPECT_EQ(store->Count(winter).Count, 1u);
    ASSERT_EQ(store->Rename(third, ""), ""); // the name taken back
    EXPECT_EQ(store->Count(winter).Count, 0u);
    EXPECT_EQ(Entries(*store), (std::vector<TJournalEntry>{Named(Entry(1), "Короб «Север», арт. 7"),
                                                           Named(Entry(2), "ООО \"Юг\""), Entry(3)}));
    const struct {
        std::u16string Typed;
        std::size_t Found;
    } cases[] = {{u"север", 1},
                 {u"юг\"", 1},
                 {u"арт. 7", 1},
                 {u"ООО", 1},
                 {u"зима", 0},
                 // fewer characters than the index's three
                 {u"юг", 1},
                 {u"«", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Typed));
        TJournalView view;
        view.Search = SearchNeedles(c.Typed, u'.');
        EXPECT_EQ(store->Count(view).Count, c.Found);
    }
    TJournalView byName;
    byName.OrderField = NameColumn;
    std::vector<std::string> names;
    for (const TJournalEntry& entry : Entries(*store, byName)) {
        names.push_back(entry.Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "Короб «Север», арт. 7", "ООО \"Юг\""}));

    ASSERT_EQ(store->Remove(std::vector<std::int64_t>{second}), "");
    EXPECT_EQ(other->Rename(second, "y"), "запись расчёта удалена из журнала");
#ifndef _WIN32 // Windows removes no file that a window holds open
    const std::int64_t before = store->Generation();
    fs::remove(PathOf("journal.db"));
    EXPECT_EQ(store->Rename(third, "z", before),
              "журнал " + PathOf("journal.db") + " заменён другим файлом после расчёта");
    EXPECT_EQ(Entries(*store), std::vector<TJournalEntry>{});
#endif
}

// A journal the release before names made, with an entry it wrote: opened, it is upgraded in place
// (its entries unnamed, then named), and the release before reads and writes it still.
TEST_F(JournalStore, AJournalOfTheFormatBeforeNamesIsUpgradedInPlace) {
    const TJournalEntry earlier = Entry(8);
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
        // That release's tables, as it made them.
        ASSERT_EQ(sqlite3_exec(database, R"(
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    length REAL NOT NULL, width REAL NOT NULL, height REAL NOT NULL, net_mass REAL NOT NULL,
    storage_term INTEGER NOT NULL, stack_count INTEGER NOT NULL, board_type INTEGER NOT NULL,
    compression_force REAL, stack_load REAL, edge_crush REAL, burst REAL, crease_tear REAL,
    compression_force_text TEXT NOT NULL, stack_load_text TEXT NOT NULL, edge_crush_text TEXT NOT NULL,
    burst_text TEXT NOT NULL, crease_tear_text TEXT NOT NULL,
    grade TEXT NOT NULL, error TEXT NOT NULL, notice TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS entries_by_time ON entries(time);
CREATE VIRTUAL TABLE IF NOT EXISTS entries_search USING fts5(text, tokenize = 'trigram', detail = 'none',
                                                            columnsize = 0);
CREATE TABLE IF NOT EXISTS search_index (filled_to INTEGER NOT NULL);
INSERT INTO search_index SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM search_index);
CREATE TABLE IF NOT EXISTS csv_imports (
    file TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL,
    done INTEGER NOT NULL, imported INTEGER NOT NULL, skipped INTEGER NOT NULL,
    PRIMARY KEY (file, size, modified));
PRAGMA user_version=2;
)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
        TJournalStore::TOpened made = TJournalStore::Open(PathOf("journal.db"));
        ASSERT_EQ(made.Error, "");
        ASSERT_EQ(made.Store->Append(earlier), "");
    }
    // The release before's insert, its columns only (what it writes into an upgraded journal too).
    const auto insertAsBefore = [&] {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database,
                               "INSERT INTO entries (time, length, width, height, net_mass, storage_term, "
                               "stack_count, board_type, compression_force, stack_load, edge_crush, burst, "
                               "crease_tear, compression_force_text, stack_load_text, edge_crush_text, "
                               "burst_text, crease_tear_text, grade, error, notice) SELECT time, length, "
                               "width, height, net_mass, storage_term, stack_count, board_type, "
                               "compression_force, stack_load, edge_crush, burst, crease_tear, "
                               "compression_force_text, stack_load_text, edge_crush_text, burst_text, "
                               "crease_tear_text, grade, error, notice FROM entries WHERE id = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
    };
    const auto store = Open();
    EXPECT_EQ(store->SchemaVersion(), 3);
    EXPECT_EQ(Entries(*store), std::vector<TJournalEntry>{earlier});
    ASSERT_EQ(store->Rename(1, "Ящик 1"), "");
    ASSERT_EQ(store->Append(Named(Entry(9), "Ящик 2")), "");
    insertAsBefore();
    EXPECT_EQ(Entries(*store),
              (std::vector<TJournalEntry>{Named(earlier, "Ящик 1"), Named(Entry(9), "Ящик 2"), earlier}));
    TJournalView search;
    search.Search = SearchNeedles(u"ящик", u'.');
    EXPECT_EQ(store->Count(search).Count, 2u);
    EXPECT_EQ(Open()->SchemaVersion(), 3); // opened again, upgraded once
}

// Two windows on one journal: each one's entries and deletions reach the other, and a delete
// removes only the entries it names.
TEST_F(JournalStore, TwoWindowsAppendReadAndDeleteWithoutLosingTheOthersEntries) {
    const auto a = Open();
    const auto b = Open();
    // Taken before either append and compared later with a value from the same store.
    const std::int64_t versionSeenByA = a->DataVersion();
    ASSERT_EQ(a->Append(Entry(1)), "");
    ASSERT_EQ(b->Append(Entry(2)), "");
    EXPECT_NE(a->DataVersion(), versionSeenByA); // A learns that B wrote
    ASSERT_EQ(a->Append(Entry(3)), "");
    const TJournalRows seenByB = b->Rows({}, 0, 10);
    // Fatal, because back() below needs a row. Rows come newest first, so the last of the three is
    // Entry(1).
    ASSERT_EQ(seenByB.Rows.size(), 3u);
    // B deletes A's first entry while A appends again.
    const std::int64_t first = seenByB.Rows.back().Id;
    ASSERT_EQ(a->Append(Entry(4)), "");
    // The id was read before Entry(4) was added, and it still names Entry(1), since it is not a
    // position in the list.
    ASSERT_EQ(b->Remove(std::vector<std::int64_t>{first}), "");
    EXPECT_EQ(Entries(*a), (std::vector<TJournalEntry>{Entry(2), Entry(3), Entry(4)}));
    EXPECT_EQ(Entries(*b), Entries(*a));
}

// The journal removed, or replaced by a backup put back, while a window has it open: the window's
// next entries go to the journal at the path, none into the file that is gone.
TEST_F(JournalStore, AJournalRemovedOrReplacedUnderAnOpenWindowIsFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows removes no file that a window holds open";
#endif
    const struct {
        const char* Name;
        bool PutBack;
        std::size_t Seen; // by the next start, after three more entries
    } cases[] = {{"removed with its WAL", false, 3}, {"a backup of 40 entries put back", true, 43}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            const auto backup = Open("backup.db");
            for (int k = 1; k <= 40; ++k) {
                ASSERT_EQ(backup->Append(Entry(k)), "");
            }
        }
        const auto window = Open();
        ASSERT_EQ(window->Append(Entry(1)), "");
        ASSERT_EQ(window->Append(Entry(2)), "");
        const std::int64_t seen = window->DataVersion();
        const std::vector<std::int64_t> shown{window->Rows({}, 0, 1).Rows.at(0).Id};
        const std::int64_t shownFrom = window->Generation();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(PathOf(std::string("journal.db") + suffix));
        }
        if (c.PutBack) {
            fs::rename(PathOf("backup.db"), PathOf("journal.db"));
        }
        for (int k = 3; k <= 5; ++k) {
            ASSERT_EQ(window->Append(Entry(k)), "");
        }
        EXPECT_NE(window->DataVersion(), seen); // an open dialog reads the journal again
        EXPECT_EQ(window->Count({}).Count, c.Seen);
        // An id shown from the file that is gone names another entry here: nothing is deleted.
        EXPECT_EQ(window->Remove(shown, shownFrom),
                  "журнал " + PathOf("journal.db") + " заменён другим файлом, пока записи были показаны");
        EXPECT_EQ(Open()->Count({}).Count, c.Seen);
        fs::remove(PathOf("backup.db"));
    }
}

// A journal of a later release whose tables this one does not know (a column renamed there): said
// as such, and its format's number left as it is.
TEST_F(JournalStore, ANewerJournalSaysSo) {
    Open()->Append(Entry(1));
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database,
                           "ALTER TABLE entries RENAME COLUMN grade TO grade_name; PRAGMA user_version=4",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    const auto store = Open();
    const std::string newer =
        "журнал " + PathOf("journal.db") +
        " записан более новой версией tarnel (формат 4, эта версия читает форматы до 3)";
    EXPECT_EQ(store->Rows({}, 0, 10).Error, newer);
    EXPECT_EQ(store->Append(Entry(2)), newer);
    EXPECT_EQ(store->SchemaVersion(), 4);
}

// One damaged page: the read that meets it says so with how many entries could be read, those are
// kept (with their ids) in a new journal in its place, the damaged file is kept beside it, and the
// next entries go to the new one.
TEST_F(JournalStore, ADamagedJournalIsSetAsideAndWhatCanBeReadKept) {
    const struct {
        const char* Damaged; // the table or index whose middle page is damaged
        std::size_t FewestKept, MostKept;
    } cases[] = {{"entries", 2950, 2999}, {"entries_by_time", 3000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Damaged);
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            fs::remove(entry.path());
        }
        {
            const auto store = Open();
            for (int k = 1; k <= 3000; ++k) {
                ASSERT_EQ(store->Append(Entry(k % 100 + 1, 300 + k)), "");
            }
        }
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(PathOf("journal.db").c_str(), &database), SQLITE_OK);
        sqlite3_stmt* page = nullptr;
        const std::string pages = std::string("SELECT pageno FROM dbstat WHERE name = '") + c.Damaged +
                                  "' AND pagetype = 'leaf' ORDER BY pageno";
        ASSERT_EQ(sqlite3_prepare_v2(database, pages.c_str(), -1, &page, nullptr), SQLITE_OK);
        std::vector<std::int64_t> leaves;
        while (sqlite3_step(page) == SQLITE_ROW) {
            leaves.push_back(sqlite3_column_int64(page, 0));
        }
        sqlite3_finalize(page);
        sqlite3_close(database);
        ASSERT_GT(leaves.size(), 4u);
        {
            std::fstream file(PathOf("journal.db"), std::ios::binary | std::ios::in | std::ios::out);
            file.seekp((leaves[leaves.size() / 2] - 1) * 4096 + 100);
            const std::string garbage(2000, '\xA5');
            file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }

        const auto store = Open();
        const TJournalRows damaged = store->Rows({}, 0, 10'000);
        EXPECT_NE(damaged.Error.find("Журнал " + PathOf("journal.db") + " был повреждён: "),
                  std::string::npos)
            << damaged.Error;
        EXPECT_NE(damaged.Error.find("повреждённый файл сохранён как " + PathOf("journal.damaged.db") + "."),
                  std::string::npos)
            << damaged.Error;
        EXPECT_EQ(store->Notice(), damaged.Error);
        const std::vector<TJournalEntry> kept = Entries(*store);
        EXPECT_GE(kept.size(), c.FewestKept);
        EXPECT_LE(kept.size(), c.MostKept);
        EXPECT_NE(damaged.Error.find(": прочитано записей — " + std::to_string(kept.size()) + ", "),
                  std::string::npos)
            << damaged.Error;
        EXPECT_EQ(kept.front(), Entry(2, 301));
        EXPECT_EQ(kept.back(), Entry(1, 3300));
        EXPECT_EQ(store->Rows({}, 0, 1).Rows.at(0).Id, 3000); // the ids the dialog showed
        ASSERT_EQ(store->Append(Entry(7)), "");
        EXPECT_EQ(Open()->Count({}).Count, kept.size() + 1);
        EXPECT_TRUE(fs::exists(PathOf("journal.damaged.db")));
    }
}

TEST_F(JournalStore, AFileThatIsNoJournalIsNeitherOpenedNorWritten) {
    const std::string garbage(5000, 'x');
    std::ofstream(PathOf("garbage.db"), std::ios::binary) << garbage;
    const TJournalStore::TOpened notDatabase = TJournalStore::Open(PathOf("garbage.db"));
    EXPECT_EQ(notDatabase.Store, nullptr);
    EXPECT_EQ(notDatabase.Error, "файл " + PathOf("garbage.db") + " повреждён или не является журналом");
    EXPECT_EQ(KindOf(notDatabase.Cause), TFailureKind::Damaged);
    EXPECT_EQ(Bytes(PathOf("garbage.db")), garbage);

    // A journal replaced by a link to another file: nothing is written through it.
    std::ofstream(PathOf("other.txt"), std::ios::binary) << "the user's own file";
#ifdef _WIN32
    GTEST_SKIP() << "a link needs a privilege on Windows";
#endif
    fs::create_symlink(PathOf("other.txt"), PathOf("link.db"));
    const TJournalStore::TOpened link = TJournalStore::Open(PathOf("link.db"));
    EXPECT_EQ(link.Store, nullptr);
    EXPECT_EQ(link.Error,
              "файл журнала " + PathOf("link.db") + " — символическая ссылка, по ней журнал не пишется");
    EXPECT_EQ(KindOf(link.Cause), TFailureKind::Link);
    EXPECT_EQ(Bytes(PathOf("other.txt")), "the user's own file");
}

// A home or a data folder reached through a link (a home on another disk, /home -> /var/home):
// the journal opens there, and the next start finds its entries.
TEST_F(JournalStore, LinksInTheFoldersAboveAreFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "a link needs a privilege on Windows";
#endif
    fs::create_directories(m_folder / "var/home/user/.local/share/tarnel");
    fs::create_directory_symlink(m_folder / "var/home", m_folder / "home");
    fs::create_directories(m_folder / "disk/tarnel");
    fs::create_directories(m_folder / "home/user/.local/share");
    fs::create_directory_symlink(m_folder / "disk/tarnel", m_folder / "home/user/.local/share/linked");
    for (const std::string folder : {"home/user/.local/share/tarnel", "home/user/.local/share/linked",
                                     "home/user/../user/.local/share/tarnel"}) {
        SCOPED_TRACE(folder);
        const std::string path = PathOf(folder + "/journal.db");
        for (int start = 1; start <= 2; ++start) {
            TJournalStore::TOpened opened = TJournalStore::Open(path);
            ASSERT_EQ(opened.Error, "");
            ASSERT_EQ(opened.Store->Append(Entry(start)), "");
            EXPECT_EQ(opened.Store->Count({}).Count, static_cast<std::size_t>(start));
        }
        // In the folder the links lead to.
        EXPECT_TRUE(fs::remove(fs::canonical(fs::path(path).parent_path()) / "journal.db"));
    }
}

// A profile folder with Cyrillic letters, which Windows' ANSI code page may not hold: the journal
// and the file it imports are named in UTF-8 on every system.
TEST_F(JournalStore, AFolderNamedInCyrillicHoldsTheJournalAndItsImport) {
    const fs::path folder = m_folder / fs::path(u8"Иван");
    fs::create_directories(folder);
    std::ofstream(folder / "journal.csv", std::ios::binary) << JournalHeaderLine() + JournalLine(Entry(1));
    TJournalStore::TOpened opened = TJournalStore::Open(Utf8FromPath(folder / "journal.db"));
    ASSERT_EQ(opened.Error, "");
    EXPECT_EQ(ImportJournalFile(*opened.Store, Utf8FromPath(folder / "journal.csv")).Imported, 1u);
    EXPECT_EQ(opened.Store->Append(Entry(2)), "");
    EXPECT_EQ(opened.Store->Count({}).Count, 2u);
    EXPECT_TRUE(fs::exists(folder / "journal.db"));
    EXPECT_TRUE(fs::exists(folder / "journal.csv.imported"));
}

TEST_F(JournalStore, AJournalCsvIsImportedOnceEveryReadableLineKept) {
    const std::string csv = JournalHeaderLine() + JournalLine(Entry(1)) + "\"an open quote,1,2\r\n" +
                            JournalLine(Entry(2)) + JournalLine(Entry(3)).substr(0, 30); // torn at the end
    const std::string csvPath = PathOf("journal.csv");
    std::ofstream(csvPath, std::ios::binary) << csv;
    const auto store = Open();

    // The import fails at its last step (the rename): the file as it was, and its entries, kept,
    // are not imported again by the next try.
    fs::create_directories(csvPath + ".imported/in-the-way");
    const TJournalImport failed = ImportJournalFile(*store, csvPath);
    EXPECT_NE(failed.Error, "");
    EXPECT_EQ(Bytes(csvPath), csv);
    fs::remove_all(csvPath + ".imported");

    const TJournalImport imported = ImportJournalFile(*store, csvPath);
    EXPECT_EQ(imported.Error, "");
    EXPECT_EQ(imported.Imported, 2u);
    EXPECT_EQ(imported.Skipped, 2u);
    EXPECT_EQ(Entries(*store), (std::vector<TJournalEntry>{Entry(1), Entry(2)}));
    EXPECT_FALSE(fs::exists(csvPath));
    EXPECT_EQ(Bytes(csvPath + ".imported"), csv);
    const TJournalImport again = ImportJournalFile(*store, csvPath);
    EXPECT_EQ(again.Imported + again.Skipped, 0u);
    EXPECT_EQ(store->Count({}).Count, 2u);
}

// A journal.csv of many batches, a line longer than a batch among them: every entry once, in order.
TEST_F(JournalStore, AJournalCsvOfManyBatchesKeepsEveryEntryOnce) {
    std::string csv = JournalHeaderLine();
    std::vector<TJournalEntry> entries;
    for (int k = 1; k <= 6000; ++k) {
        entries.push_back(Entry(k));
        csv += JournalLine(entries.back());
        if (k == 2500) {
            csv += std::string(700 << 10, 'x') + "\r\n";
        }
    }
    csv += "\"torn";
    const std::string csvPath = PathOf("journal.csv");
    std::ofstream(csvPath, std::ios::binary) << csv;
    const auto store = Open();
    const TJournalImport imported = ImportJournalFile(*store, csvPath);
    EXPECT_EQ(imported.Error, "");
    EXPECT_EQ(imported.Imported, entries.size());
    EXPECT_EQ(imported.Skipped, 2u);
    EXPECT_EQ(Entries(*store), entries);
    EXPECT_EQ(Bytes(csvPath + ".imported"), csv);
}

// Two windows started together import the same journal.csv: they take turns, each entry is kept
// once, and neither says the file was missing when the other renamed it.
TEST_F(JournalStore, TwoWindowsImportingTogetherKeepEachEntryOnceAndSayNothingFalse) {
    std::string csv = JournalHeaderLine();
    for (int k = 1; k <= 6000; ++k) {
        csv += JournalLine(Entry(k % 1000 + 1, 300 + k));
    }
    const std::string csvPath = PathOf("journal.csv");
    std::ofstream(csvPath, std::ios::binary) << csv;
    Open();
    TJournalImport results[2];
    {
        std::vector<std::jthread> windows;
        for (TJournalImport& result : results) {
            windows.emplace_back([&] {
                TJournalStore::TOpened opened = TJournalStore::Open(PathOf("journal.db"));
                result = ImportJournalFile(*opened.Store, csvPath);
            });
        }
    }
    EXPECT_EQ(results[0].Error, "");
    EXPECT_EQ(results[1].Error, "");
    EXPECT_EQ(results[0].Imported + results[1].Imported, 6000u); // told by the one that renamed it
    EXPECT_EQ(Open()->Count({}).Count, 6000u);
    EXPECT_FALSE(fs::exists(csvPath));
}

// kill -9 while a journal.csv is imported, at whatever moment: the next import brings every entry,
// once, or the file is where it was.
TEST_F(JournalStore, AKilledImportIsCompletedByTheNext) {
#ifdef __linux__
    std::string csv = JournalHeaderLine();
    std::vector<TJournalEntry> entries;
    for (int k = 1; k <= 40000; ++k) {
        entries.push_back(Entry(k % 1000 + 1, 300 + k));
        csv += JournalLine(entries.back());
    }
    const std::string csvPath = PathOf("journal.csv");
    std::ofstream(csvPath, std::ios::binary) << csv;
    Open(); // made before the child writes, so that the parent reads a journal from the start
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TJournalStore::TOpened opened = TJournalStore::Open(PathOf("journal.db"));
        ImportJournalFile(*opened.Store, csvPath);
        ::_exit(0);
    }
    {
        const auto watcher = Open();
        // The first sign of the import, whichever comes first: entries kept or the file renamed.
        while (watcher->Count({}).Count == 0 && fs::exists(csvPath)) {
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the import ended before the kill";
    const auto store = Open();
    if (fs::exists(csvPath)) {
        EXPECT_EQ(ImportJournalFile(*store, csvPath).Error, "");
    }
    const std::vector<TJournalEntry> kept = Entries(*store);
    ASSERT_EQ(kept.size(), entries.size());
    EXPECT_TRUE(kept == entries);
#else
    GTEST_SKIP() << "a process is forked and killed only on Linux";
#endif
}

// A full disk: the entry is not kept and the message says so in the system's words; once there is
// room again the next entry is kept and none before it is lost.
TEST_F(JournalStore, AFullDiskLosesOnlyTheEntryBeingWritten) {
#ifdef __linux__
    const fs::path disk = m_folder / "small-disk";
    const TMountedDisk mounted(disk, "size=256k");
    if (!mounted.Mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << mounted.Why() << ")";
    }
    TJournalStore::TOpened opened = TJournalStore::Open((disk / "journal.db").string());
    ASSERT_EQ(opened.Error, "");
    TJournalStore& store = *opened.Store;
    ASSERT_EQ(store.Append(Entry(1)), "");
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    std::string failure;
    for (int k = 0; k < 200 && failure.empty(); ++k) {
        failure = store.Append(Entry(2));
    }
    EXPECT_EQ(failure, "нет места на диске с папкой " + disk.string());
    EXPECT_EQ(KindOf(store.LastFailure()), TFailureKind::DiskFull);
    const std::size_t kept = store.Count({}).Count;
    fs::remove(disk / "filler");
    EXPECT_EQ(store.Append(Entry(3)), "");
    EXPECT_EQ(store.Count({}).Count, kept + 1);
    EXPECT_EQ(Entries(store).front(), Entry(1));
#else
    GTEST_SKIP() << "a small file system is mounted only on Linux";
#endif
}

// A disk of 1 MB: the WAL is checkpointed and cut back as it goes, so that it never fills the disk
// that the entries themselves leave room on.
TEST_F(JournalStore, TheWalStaysSmall) {
#ifdef __linux__
    const fs::path disk = m_folder / "one-megabyte";
    const TMountedDisk mounted(disk, "size=1m");
    if (!mounted.Mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << mounted.Why() << ")";
    }
    TJournalStore::TOpened opened = TJournalStore::Open((disk / "journal.db").string());
    ASSERT_EQ(opened.Error, "");
    std::uintmax_t largest = 0;
    for (int k = 1; k <= 600; ++k) {
        ASSERT_EQ(opened.Store->Append(Entry(k)), "") << k;
        largest = std::max(largest, fs::file_size(disk / "journal.db-wal"));
    }
    EXPECT_LT(largest, 256u << 10);
    EXPECT_EQ(opened.Store->Count({}).Count, 600u);
#else
    GTEST_SKIP() << "a small file system is mounted only on Linux";
#endif
}

// A read-only folder (here a file system mounted read-only, which binds root too): a journal there
// is not written, and saying so is the whole of it; a new one is not made.
TEST_F(JournalStore, AReadOnlyFolderIsNotWrittenAndSaysWhy) {
#ifdef __linux__
    const fs::path disk = m_folder / "read-only";
    const TMountedDisk mounted(disk, "size=1m");
    if (!mounted.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << mounted.Why() << ")";
    }
    const std::string path = (disk / "journal.db").string();
    {
        TJournalStore::TOpened opened = TJournalStore::Open(path);
        ASSERT_EQ(opened.Error, "");
        ASSERT_EQ(opened.Store->Append(Entry(1)), "");
    }
    const std::string before = Bytes(path);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    TJournalStore::TOpened opened = TJournalStore::Open(path);
    EXPECT_EQ(opened.Store, nullptr);
    EXPECT_EQ(opened.Error, "папка " + disk.string() + " на диске только для чтения");
    EXPECT_EQ(KindOf(opened.Cause), TFailureKind::ReadOnlyDisk);
    EXPECT_EQ(Bytes(path), before);

    const std::string fresh = (disk / "new.db").string();
    EXPECT_EQ(TJournalStore::Open(fresh).Error, "папка " + disk.string() + " на диске только для чтения");
    EXPECT_EQ(KindOf(TJournalStore::Open(fresh).Cause), TFailureKind::ReadOnlyDisk);
    EXPECT_FALSE(fs::exists(fresh));
#else
    GTEST_SKIP() << "a file system is mounted only on Linux";
#endif
}

} // namespace
// What a failure came of, as the window's message names it: the system's errno before SQLite's
// code, which says less ("attempt to write a readonly database" for a folder that refuses the WAL).
TEST(JournalFailure, KindFollowsTheSystemThenSQLite) {
    const struct {
        TJournalFailure Failure;
        TFailureKind Kind;
    } cases[]{
        {{SQLITE_IOERR_WRITE, ENOSPC}, TFailureKind::DiskFull},
        {{SQLITE_FULL, 0}, TFailureKind::DiskFull},
        {{SQLITE_IOERR_FSYNC, EIO}, TFailureKind::DiskError},
        {{SQLITE_READONLY, EACCES}, TFailureKind::NoPermission},
        {{SQLITE_READONLY_DIRECTORY, 0}, TFailureKind::NoPermission},
        {{SQLITE_READONLY, EROFS}, TFailureKind::ReadOnlyDisk},
#ifdef EDQUOT // not in Windows' errno
        {{SQLITE_CANTOPEN, EDQUOT}, TFailureKind::Quota},
#endif
        {{SQLITE_CORRUPT, 0}, TFailureKind::Damaged},
        {{SQLITE_NOTADB, 0}, TFailureKind::Damaged},
        {{SQLITE_ERROR, 0, true}, TFailureKind::Newer},
        {{SQLITE_CANTOPEN_SYMLINK, 0}, TFailureKind::Link},
        {{SQLITE_BUSY, 0}, TFailureKind::Busy},
        {{SQLITE_NOMEM, 0}, TFailureKind::NoMemory},
        {{SQLITE_CANTOPEN, ENOENT}, TFailureKind::Unknown},
        {{}, TFailureKind::Unknown},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(KindOf(test.Failure), test.Kind) << test.Failure.Code << " " << test.Failure.System;
    }
}

// Why it failed, in the window's words with the folder or the file; the system's or SQLite's own
// words only after what failed, where no cause is known.
TEST(JournalFailure, TheTextNamesTheCauseAndTheFolder) {
    const std::string path = fs::path("/data/tarnel/journal.db").make_preferred().string();
    const std::string folder = fs::absolute("/data/tarnel").make_preferred().string();
    const struct {
        TFailureKind Kind;
        TDoing Doing;
        std::string Text;
    } cases[]{
        {TFailureKind::DiskFull, TDoing::Writing, "нет места на диске с папкой " + folder},
        {TFailureKind::NoPermission, TDoing::Opening, "нет прав на запись в папку " + folder},
        {TFailureKind::ReadOnlyDisk, TDoing::Writing, "папка " + folder + " на диске только для чтения"},
        {TFailureKind::DiskError, TDoing::Writing, "ошибка ввода-вывода диска с папкой " + folder},
        {TFailureKind::Quota, TDoing::Writing, "исчерпана дисковая квота для папки " + folder},
        {TFailureKind::Damaged, TDoing::Reading, "файл " + path + " повреждён или не является журналом"},
        {TFailureKind::Busy, TDoing::Writing, "журнал " + path + " долго занят другим окном или программой"},
        {TFailureKind::Newer, TDoing::Reading,
         "журнал " + path + " записан более новой версией tarnel (формат 4, эта версия читает форматы до 3)"},
        {TFailureKind::Unknown, TDoing::Opening, "журнал " + path + " не открывается (the detail)"},
        {TFailureKind::Unknown, TDoing::Reading, "журнал " + path + " не читается (the detail)"},
        {TFailureKind::Unknown, TDoing::Writing, "журнал " + path + " не записывается (the detail)"},
    };
    for (const auto& test : cases) {
        const std::string detail = test.Kind == TFailureKind::Newer ? "4" : "the detail";
        EXPECT_EQ(FailureText(test.Kind, "/data/tarnel/journal.db", test.Doing, detail), test.Text);
    }
}

} // namespace tarnel::journal

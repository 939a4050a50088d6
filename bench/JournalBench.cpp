// The journal at a size of years: what a journal of a million entries adds to the first calculation
// after a start (opening the database and keeping one entry), in time and in memory, and what the
// dialog's first page, a search and a delete cost.
#include "CalculateBoard.h"
#include "JournalExport.h"
#include "JournalSearch.h"
#include "JournalStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnel::journal::TJournalStore;

constexpr long kEntries = 1'000'000;

// The columns the journal is copied by, named, so that a column a later format adds takes its
// default (the length's varies with the copy).
constexpr const char* kCopied =
    "time, length, width, height, net_mass, storage_term, stack_count, board_type, compression_force, "
    "stack_load, edge_crush, burst, crease_tear, compression_force_text, stack_load_text, edge_crush_text, "
    "burst_text, crease_tear_text, grade, error, notice";
constexpr const char* kCopiedFrom =
    "time, length + k % 500, width, height, net_mass, storage_term, stack_count, board_type, "
    "compression_force, "
    "stack_load, edge_crush, burst, crease_tear, compression_force_text, stack_load_text, edge_crush_text, "
    "burst_text, crease_tear_text, grade, error, notice";

tarnel::journal::TJournalEntry Entry() {
    tarnel::TBoxInput input;
    input.Length = 600;
    input.Width = 400;
    input.Height = 400;
    input.NetMass = 3;
    input.StackCount = 8;
    return tarnel::journal::MakeJournalEntry(input, tarnel::CalculateBoard(input), "2026-12-16T05:00:00Z");
}

// A journal of kEntries entries, made once: one entry through the store, then copied by SQL (a
// million appends one by one would each wait for the disk).
const std::string& MillionEntryJournal() {
    static const std::string path = [] {
        const fs::path folder = fs::temp_directory_path() / "tarnel-journal-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string file = (folder / "journal.db").string();
        {
            TJournalStore::TOpened opened = TJournalStore::Open(file);
            opened.Store->Append(Entry());
        }
        sqlite3* database = nullptr;
        sqlite3_open(file.c_str(), &database);
        const std::string copy = "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                                 std::to_string(kEntries - 1) + ") INSERT INTO entries (" + kCopied +
                                 ") SELECT " + kCopiedFrom + " FROM entries, n";
        // Figures of an empty journal would mean nothing: a copy that fails ends the run.
        if (sqlite3_exec(database, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot make the journal: %s\n", sqlite3_errmsg(database));
            std::exit(1);
        }
        sqlite3_close(database);
        // Indexed for searching, as a window's first opening does in the background.
        TJournalStore::Open(file).Store->FillSearchIndex();
        return file;
    }();
    return path;
}

// The heap in use now: small blocks and those mapped apart.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opening the journal and keeping one entry: what the first calculation after a start does.
void FirstEntryAfterAStart(benchmark::State& state) {
    const std::string& path = MillionEntryJournal();
    const tarnel::journal::TJournalEntry entry = Entry();
    const long before = PeakKilobytes();
    for (auto _ : state) {
        TJournalStore::TOpened opened = TJournalStore::Open(path);
        benchmark::DoNotOptimize(opened.Store->Append(entry));
    }
    state.counters["peak_growth_MB"] = static_cast<double>(PeakKilobytes() - before) / 1024;
}
BENCHMARK(FirstEntryAfterAStart)->Unit(benchmark::kMillisecond)->Iterations(20);

// The journal dialog's first page: the count of entries and the newest 256.
void DialogFirstPage(benchmark::State& state) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.Store->Count({}));
        benchmark::DoNotOptimize(opened.Store->Rows({}, 0, 256));
    }
}
BENCHMARK(DialogFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// The CSV export of every entry as the dialog writes it, a few thousand at a time as they are read:
// the most heap it holds at once must not grow with the journal.
void ExportEveryEntry(benchmark::State& state) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    const std::size_t before = HeapInUse();
    std::size_t most = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<tarnel::journal::TJournalEntry> batch;
        std::vector<const tarnel::journal::TJournalEntry*> entries;
        bool header = true;
        const auto write = [&] {
            for (const tarnel::journal::TJournalEntry& entry : batch) {
                entries.push_back(&entry);
            }
            const std::string part = tarnel::journal::ExportCsv(entries, header);
            most = std::max(most, HeapInUse() - before);
            bytes += part.size();
            header = false;
            entries.clear();
            batch.clear();
        };
        opened.Store->ForEach({}, [&](const tarnel::journal::TStoredEntry& row) {
            batch.push_back(row.Entry);
            if (batch.size() == 4096) {
                write();
            }
            return true;
        });
        write();
    }
    state.counters["MB_written"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["heap_held_MB"] = static_cast<double>(most) / (1 << 20);
}
BENCHMARK(ExportEveryEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

// A search as the dialog runs it for a typed text: the count found and the first page (the goal is
// 200 ms a keystroke), and the next page as scrolling reads it.
void SearchFirstPage(benchmark::State& state, const std::u16string& typed) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    tarnel::journal::TJournalView view;
    view.Search = tarnel::journal::SearchNeedles(typed, u'.');
    tarnel::journal::TJournalView other;
    other.Search = tarnel::journal::SearchNeedles(u"none such", u'.');
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.Store->Count(view));
        benchmark::DoNotOptimize(opened.Store->Rows(view, 0, 256));
        benchmark::DoNotOptimize(opened.Store->Rows(view, 256, 256));
        // The next keystroke's search is another: what this one found is not kept for it.
        state.PauseTiming();
        benchmark::DoNotOptimize(opened.Store->Count(other));
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(SearchFirstPage, 1234, u"1234")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchFirstPage, T - 27, u"T-27")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchFirstPage, 650, u"650")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchFirstPage, every entry, u"T-21")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SearchFirstPage, 1, u"1")->Unit(benchmark::kMillisecond)->Iterations(3);

// Deleting one entry and the dialog's page read again after it (the goal is 50 ms).
void DeleteOne(benchmark::State& state) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    for (auto _ : state) {
        const std::int64_t newest = opened.Store->Rows({}, 0, 1).Rows.at(0).Id;
        benchmark::DoNotOptimize(opened.Store->Remove(std::vector<std::int64_t>{newest}));
        benchmark::DoNotOptimize(opened.Store->Count({}));
        benchmark::DoNotOptimize(opened.Store->Rows({}, 0, 256));
    }
}
BENCHMARK(DeleteOne)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();

// The journal at a size of years: what a journal of a million entries adds to the first calculation
// after a start (opening the database and keeping one entry), in time and in memory, and what the
// dialog's first page, a search and a delete cost.
#include "CalculateBoard.h"
#include "JournalExport.h"
#include "JournalRecord.h"
#include "JournalSearch.h"
#include "JournalStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnel::journal::TJournalStore;

constexpr long kEntries = 1'000'000;

tarnel::journal::TJournalEntry Entry() {
    tarnel::TBoxInput input;
    input.Length = 600;
    input.Width = 400;
    input.Height = 400;
    input.NetMass = 3;
    input.StackCount = 8;
    return tarnel::journal::MakeJournalEntry(input, tarnel::CalculateBoard(input), "2026-12-16T05:00:00Z");
}

// The k-th entry of a journal of years: boxes of many sizes, masses, terms, stacks and both board
// types (so most grades, and calculations with none), a minute apart, one in a thousand named
// ("арт. 417"): what a search meets in a journal kept in use.
tarnel::journal::TJournalEntry VariedEntry(long k) {
    tarnel::TBoxInput input;
    input.Length = 200 + static_cast<double>(k % 397);
    input.Width = 150 + static_cast<double>((k * 7) % 251);
    input.Height = 100 + static_cast<double>((k * 13) % 301) / 2;
    input.NetMass = 1 + static_cast<double>((k * 3) % 89) / 4;
    input.StorageTerm = static_cast<tarnel::TStorageTerm>(k % 3);
    input.StackCount = 1 + static_cast<std::int32_t>((k * 5) % 23);
    input.BoardType = static_cast<tarnel::TBoardType>((k / 3) % 2);
    const std::time_t at = 1'735'689'600 + k * 60; // from 2025-01-01 on, a minute apart
    std::tm utc{};
    gmtime_r(&at, &utc);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return tarnel::journal::MakeJournalEntry(input, tarnel::CalculateBoard(input), time,
                                             k % 1000 == 999 ? "арт. " + std::to_string(k / 1000) : "");
}

// A journal of kEntries varied entries, made once: an earlier release's journal.csv of them imported
// (a batch a transaction; a million appends one by one would each wait for the disk).
const std::string& MillionEntryJournal() {
    static const std::string path = [] {
        const fs::path folder = fs::temp_directory_path() / "tarnel-journal-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string file = (folder / "journal.db").string();
        const std::string csv = (folder / "journal.csv").string();
        {
            std::ofstream lines(csv, std::ios::binary);
            lines << tarnel::journal::JournalHeaderLine();
            for (long k = 0; k < kEntries; ++k) {
                lines << tarnel::journal::JournalLine(VariedEntry(k));
            }
        }
        TJournalStore::TOpened opened = TJournalStore::Open(file);
        const tarnel::journal::TJournalImport imported =
            tarnel::journal::ImportJournalFile(*opened.Store, csv);
        // Figures of an empty journal would mean nothing: an import that fails ends the run.
        if (!imported.Error.empty() || imported.Imported != static_cast<std::size_t>(kEntries)) {
            std::fprintf(stderr, "cannot make the journal: %s (%zu entries)\n", imported.Error.c_str(),
                         imported.Imported);
            std::exit(1);
        }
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

// A search as the dialog runs it for a typed text, on its connection off the window's thread: the
// first page (what the typist waits for; the goal is 200 ms a keystroke) and the next as scrolling
// reads it. The count found comes after, apart (SearchCount). `found` counts what the text finds.
tarnel::journal::TJournalView SearchView(const std::u16string& typed) {
    tarnel::journal::TJournalView view;
    view.Search = tarnel::journal::SearchNeedles(typed, u'.');
    return view;
}

void SearchFirstPage(benchmark::State& state, const std::u16string& typed) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    const tarnel::journal::TJournalView view = SearchView(typed);
    const tarnel::journal::TJournalView other = SearchView(u"none such");
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = opened.Store->Rows(view, 0, 256).Rows.size();
        benchmark::DoNotOptimize(opened.Store->Rows(view, 256, 256));
        // The next keystroke's search is another: what this one found is not kept for it.
        state.PauseTiming();
        benchmark::DoNotOptimize(opened.Store->Rows(other, 0, 256));
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(shown);
}

void SearchCount(benchmark::State& state, const std::u16string& typed) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    const tarnel::journal::TJournalView view = SearchView(typed);
    const tarnel::journal::TJournalView other = SearchView(u"none such");
    std::size_t found = 0;
    for (auto _ : state) {
        found = opened.Store->Count(view).Count;
        state.PauseTiming();
        benchmark::DoNotOptimize(opened.Store->Count(other));
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
}

// A rare text, a grade, a text of every entry, one and two characters (common, the first of a
// name, one in no entry), a name.
#define TARNEL_SEARCHES(bench, iterations)                                                                   \
    BENCHMARK_CAPTURE(bench, rare 1234, u"1234")->Unit(benchmark::kMillisecond)->Iterations(iterations);     \
    BENCHMARK_CAPTURE(bench, grade T - 27, u"T-27")->Unit(benchmark::kMillisecond)->Iterations(iterations);  \
    BENCHMARK_CAPTURE(bench, every entry, u"слойный")                                                        \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(iterations);                                                                            \
    BENCHMARK_CAPTURE(bench, one 1, u"1")->Unit(benchmark::kMillisecond)->Iterations(iterations);            \
    BENCHMARK_CAPTURE(bench, two T -, u"T-")->Unit(benchmark::kMillisecond)->Iterations(iterations);         \
    BENCHMARK_CAPTURE(bench, one of a name, u"а")->Unit(benchmark::kMillisecond)->Iterations(iterations);    \
    BENCHMARK_CAPTURE(bench, one in none, u"ф")->Unit(benchmark::kMillisecond)->Iterations(iterations);      \
    BENCHMARK_CAPTURE(bench, two of a name, u"ар")->Unit(benchmark::kMillisecond)->Iterations(iterations);   \
    BENCHMARK_CAPTURE(bench, name, u"арт. 417")->Unit(benchmark::kMillisecond)->Iterations(iterations)
TARNEL_SEARCHES(SearchFirstPage, 5);
TARNEL_SEARCHES(SearchCount, 3);

// A text typed key by key, each key's first page read as the dialog asks for it then (the count
// comes after, apart): the slowest key against the 200 ms of the goal.
void TypingKeyByKey(benchmark::State& state, const std::u16string& typed) {
    TJournalStore::TOpened opened = TJournalStore::Open(MillionEntryJournal());
    double slowest = 0;
    for (auto _ : state) {
        for (std::size_t keys = 1; keys <= typed.size(); ++keys) {
            const tarnel::journal::TJournalView view = SearchView(typed.substr(0, keys));
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(opened.Store->Rows(view, 0, 256));
            slowest = std::max(
                slowest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["slowest_key_ms"] = slowest;
}
BENCHMARK_CAPTURE(TypingKeyByKey, 1234, u"1234")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(TypingKeyByKey, T - 27, u"T-27")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(TypingKeyByKey, a name, u"арт. 417")->Unit(benchmark::kMillisecond)->Iterations(3);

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

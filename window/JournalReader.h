#pragma once

#include "JournalColumns.h"
#include "JournalStore.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tarnel::window {

// What a read of the journal off the window's thread gave: rows, or a count, or why neither; and
// the file it was read from.
struct TJournalRead {
    tarnel::journal::TJournalRows Rows;
    tarnel::journal::TJournalCount Count;
    std::optional<tarnel::journal::TFileIdentity> File;
};

// Where the journal's model runs its searches: Run() queues a read of a store of the reader's own;
// its answer comes back later on the window's thread, in the order run, unless Drop() was called
// since (the reads queued and the one running are then given up, and never answered).
class TJournalReads {
public:
    using TReadOf = std::function<TJournalRead(tarnel::journal::TJournalStore&)>;
    using TAnswer = std::function<void(const TJournalRead&)>;
    virtual ~TJournalReads() = default;
    virtual void Run(TReadOf read, TAnswer answer) = 0;
    virtual void Drop() = 0;
};

// The reads on a thread and a connection of their own, so that a search of a million entries
// never holds the window; a read given up stops within a millisecond or so.
class TJournalReader final : public TJournalReads {
public:
    TJournalReader(std::string path, tarnel::journal::TLocalTime localTime);
    ~TJournalReader() override;

    void Run(TReadOf read, TAnswer answer) override;
    void Drop() override;

private:
    void Loop(const std::stop_token& stop);

    std::string m_path;
    tarnel::journal::TLocalTime m_localTime;
    QObject m_window; // the answers are delivered through this object's thread
    std::mutex m_lock;
    std::condition_variable_any m_queued;
    std::deque<std::pair<TReadOf, TAnswer>> m_queue;
    std::uint64_t m_dropped = 0; // Drop() calls so far, under m_lock
    std::jthread m_thread;       // last: joined first, before what it uses
};

} // namespace tarnel::window

/*
 * Runs the queued journal reads one after another on a worker thread, on a store that thread opens
 * itself, and posts the answers to the thread m_window lives in. m_lock guards the queue and the
 * drop count, which both threads use. A drop is noticed by comparing counts, not by touching the
 * running read, so a read given up ends by itself and its answer is discarded.
 */
#include "JournalReader.h"

#include <QMetaObject>

namespace tarnel::window {

TJournalReader::TJournalReader(std::string path, tarnel::journal::TLocalTime localTime)
    : m_path(std::move(path)), m_localTime(std::move(localTime)),
      m_thread([this](const std::stop_token& stop) { Loop(stop); }) {}

TJournalReader::~TJournalReader() {
    m_thread.request_stop(); // a read running stops at its next check
    m_thread.join();
}

void TJournalReader::Run(TReadOf read, TAnswer answer) {
    {
        const std::lock_guard hold(m_lock);
        m_queue.emplace_back(std::move(read), std::move(answer));
    }
    m_queued.notify_one();
}

void TJournalReader::Drop() {
    const std::lock_guard hold(m_lock);
    m_queue.clear();
    ++m_dropped;
}

void TJournalReader::Loop(const std::stop_token& stop) {
    std::unique_ptr<tarnel::journal::TJournalStore> store;
    std::uint64_t reading = 0; // the Drop() count the read running was queued under
    for (;;) {
        std::pair<TReadOf, TAnswer> next;
        {
            std::unique_lock hold(m_lock);
            if (!m_queued.wait(hold, stop, [this] { return !m_queue.empty(); })) {
                return;
            }
            next = std::move(m_queue.front());
            m_queue.pop_front();
            // Taken under the same lock as the pop: if the count is 2 here and Drop() makes it 3
            // during the read, the two differ and the answer is not posted.
            reading = m_dropped;
        }
        TJournalRead read;
        if (store == nullptr) {
            tarnel::journal::TJournalStore::TOpened opened =
                tarnel::journal::TJournalStore::Open(m_path, m_localTime);
            store = std::move(opened.Store);
            if (store == nullptr) {
                read.Rows.Error = read.Count.Error = opened.Error; // tried again with the next read
            } else {
                // Holds reading by reference, so this one callback serves the later reads too,
                // judging each by the count it was taken under.
                store->StopWhen([this, &stop, &reading] {
                    const std::lock_guard hold(m_lock);
                    return stop.stop_requested() || reading != m_dropped;
                });
            }
        }
        if (store != nullptr) {
            read = next.first(*store);
            read.File = store->Identity();
        }
        const std::lock_guard hold(m_lock);
        if (stop.stop_requested()) {
            return;
        }
        if (reading == m_dropped) {
            // Queued, so in the order run; an answer still on its way when the reader goes is lost with
            // m_window.
            QMetaObject::invokeMethod(
                &m_window, [answer = std::move(next.second), read = std::move(read)] { answer(read); },
                Qt::QueuedConnection);
        }
    }
}

} // namespace tarnel::window

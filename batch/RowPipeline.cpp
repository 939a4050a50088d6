#include "RowPipeline.h"

#include <functional>
#include <system_error>
#include <utility>

namespace tarnel::batch {

namespace {

// A chunk also ends at this many bytes of records, so that long records take no more memory than
// short ones.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

} // namespace

std::unique_ptr<TRowPipeline> TRowPipeline::Start(std::size_t workers, std::size_t chunkRows,
                                                  const TRowWriter& writer,
                                                  const spreadsheet::TColumnMap& columns, TPassOn passOn) {
    // Two chunks for each worker, one being filled and one waiting for its turn.
    std::unique_ptr<TRowPipeline> pipeline(
        new TRowPipeline(2 * workers + 2, chunkRows, columns, std::move(passOn)));
    for (std::size_t k = 0; k < workers; ++k) {
        try {
            pipeline->m_workers.emplace_back(&TRowPipeline::Work, pipeline.get(), writer);
        } catch (const std::system_error&) {
            break; // no more threads (a process or memory limit): fewer cores, or the caller's own
        }
    }
    if (pipeline->m_workers.empty()) {
        return nullptr;
    }
    return pipeline;
}

TRowPipeline::TRowPipeline(std::size_t slots, std::size_t chunkRows, const spreadsheet::TColumnMap& columns,
                           TPassOn passOn)
    : m_chunkRows(chunkRows), m_columns(columns), m_passOn(std::move(passOn)), m_chunks(slots) {}

TRowPipeline::~TRowPipeline() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

void TRowPipeline::Add(const std::vector<std::string_view>& record, std::string_view asRead, std::size_t line,
                       bool unclosed) {
    // The ring is never full here, so the chunk after those handed over is nobody else's.
    TChunk& chunk = m_chunks[m_handed % m_chunks.size()];
    TRecord& added = chunk.Records.emplace_back();
    added.Line = line;
    added.Unclosed = unclosed;
    added.Text = chunk.Text.size();
    added.FirstField = chunk.Fields.size();
    added.FieldCount = record.size();
    chunk.Fields.resize(added.FirstField + record.size());
    TField* const fields = chunk.Fields.data() + added.FirstField;
    // Where the reader viewed the record in place, its text once and its fields where they lie in
    // it; else each field's bytes.
    const std::less_equal<const char*> notAfter;
    bool within = !asRead.empty();
    for (std::size_t k = 0; within && k < record.size(); ++k) {
        const std::string_view field = record[k];
        within = field.empty() || (notAfter(asRead.data(), field.data()) &&
                                   notAfter(field.data() + field.size(), asRead.data() + asRead.size()));
        fields[k] = {field.empty() ? added.Text
                                   : added.Text + static_cast<std::size_t>(field.data() - asRead.data()),
                     field.size()};
    }
    if (within) {
        added.AsReadSize = asRead.size();
        chunk.Text.append(asRead);
    } else {
        for (std::size_t k = 0; k < record.size(); ++k) {
            fields[k] = {chunk.Text.size(), record[k].size()};
            chunk.Text.append(record[k]);
        }
    }
    if (chunk.Records.size() >= m_chunkRows || chunk.Text.size() >= kChunkBytes) {
        Dispatch();
        std::unique_lock lock(m_mutex);
        m_passedOn.wait(lock, [this] { return m_handed - m_passed < m_chunks.size(); });
        ThrowIfFailed();
    }
}

std::size_t TRowPipeline::Finish() {
    std::unique_lock lock(m_mutex);
    if (m_thrown) {
        return 0;
    }
    if (!m_chunks[m_handed % m_chunks.size()].Records.empty()) {
        ++m_handed;
        m_work.notify_one();
    }
    m_passedOn.wait(lock, [this] { return m_passed == m_handed; });
    ThrowIfFailed();
    return std::exchange(m_failedRows, 0);
}

void TRowPipeline::Dispatch() {
    {
        const std::lock_guard lock(m_mutex);
        ++m_handed;
    }
    m_work.notify_one();
}

void TRowPipeline::ThrowIfFailed() {
    if (m_error && !m_thrown) {
        m_thrown = true;
        std::rethrow_exception(m_error);
    }
}

void TRowPipeline::Work(TRowWriter writer) {
    std::vector<std::string_view> fields;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || m_taken < m_handed; });
        if (m_stopping) {
            return;
        }
        TChunk& chunk = m_chunks[m_taken++ % m_chunks.size()];
        lock.unlock();
        Write(chunk, writer, fields);
        lock.lock();
        chunk.Done = true;
        PassOnDone(lock);
    }
}

void TRowPipeline::PassOnDone(std::unique_lock<std::mutex>& lock) {
    if (m_passing) {
        return; // the worker at it finds this chunk done when it comes to it
    }
    m_passing = true;
    while (m_passed < m_handed && m_chunks[m_passed % m_chunks.size()].Done) {
        TChunk& chunk = m_chunks[m_passed % m_chunks.size()];
        if (!m_error) {
            // No other thread touches the chunk, nor passes on, until it is counted.
            lock.unlock();
            try {
                if (!chunk.Lines.Empty()) {
                    m_passOn({chunk.Lines.Data(), chunk.Lines.Size()});
                }
            } catch (...) {
                chunk.Error =
                    std::current_exception(); // the output failed: the chunk's own error comes after
            }
            lock.lock();
            m_failedRows += chunk.FailedRows;
            m_error = chunk.Error;
        }
        chunk.Text.clear();
        chunk.Records.clear();
        chunk.Fields.clear();
        chunk.Lines.Clear();
        chunk.FailedRows = 0;
        chunk.Error = nullptr;
        chunk.Done = false;
        ++m_passed;
        m_passedOn.notify_all();
    }
    m_passing = false;
}

void TRowPipeline::Write(TChunk& chunk, TRowWriter& writer, std::vector<std::string_view>& fields) const {
    try {
        for (const TRecord& record : chunk.Records) {
            fields.resize(record.FieldCount);
            const TField* const from = chunk.Fields.data() + record.FirstField;
            for (std::size_t k = 0; k < record.FieldCount; ++k) {
                fields[k] = {chunk.Text.data() + from[k].Offset, from[k].Size};
            }
            const std::string_view asRead(chunk.Text.data() + record.Text, record.AsReadSize);
            chunk.FailedRows +=
                writer.AppendRow(chunk.Lines, fields, asRead, record.Line, record.Unclosed, m_columns) ? 1U
                                                                                                       : 0U;
        }
    } catch (...) {
        chunk.Error = std::current_exception(); // the lines before it stay
    }
}

} // namespace tarnel::batch

#include "RowPipeline.h"

#include "SixteenBytes.h"

#include <bit>
#include <cstdint>

#include <system_error>
#include <utility>

namespace tarnel::batch {

namespace {

// A chunk also ends at this many bytes of records, so that long records take no more memory than
// short ones.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The `count` views of `text` between its delimiters, sixteen bytes scanned at a time; no more
// than `count`, the last one running to the end.
void SplitAt(std::string_view text, char delimiter, std::size_t count,
             std::vector<std::string_view>& fields) {
    using namespace spreadsheet::detail;
    fields.resize(count);
    std::string_view* next = fields.data();
    std::string_view* const last = next + count - 1;
    const char* field = text.data();
    const char* block = text.data();
    const char* const end = text.data() + text.size();
    const auto take = [&](const char* c) {
        if (next != last) {
            *next++ = {field, static_cast<std::size_t>(c - field)};
            field = c + 1;
        }
    };
    for (; end - block >= static_cast<std::ptrdiff_t>(sizeof(TSixteenBytes));
         block += sizeof(TSixteenBytes)) {
        for (std::uint32_t bits = MatchBits(Equal(LoadSixteen(block), delimiter)); bits != 0;
             bits &= bits - 1) {
            take(block + std::countr_zero(bits));
        }
    }
    for (const char* c = block; c != end; ++c) {
        if (*c == delimiter) {
            take(c);
        }
    }
    *last = {field, static_cast<std::size_t>(end - field)};
}

} // namespace

std::unique_ptr<TRowPipeline> TRowPipeline::Start(std::size_t workers, std::size_t chunkRows,
                                                  const TRowWriter& writer,
                                                  const spreadsheet::TColumnMap& columns, TPassOn passOn) {
    // Two chunks for each worker, one it writes and one written that waits for the chunks before it;
    // one being filled, and one to spare for the reader.
    std::unique_ptr<TRowPipeline> pipeline(
        new TRowPipeline(2 * workers + 2, chunkRows, writer.Delimiter(), columns, std::move(passOn)));
    for (std::size_t k = 0; k < workers; ++k) {
        try {
            pipeline->m_workers.emplace_back(&TRowPipeline::Work, pipeline.get(), writer);
        } catch (const std::system_error&) {
            break; // a process or memory limit: the workers started, or none and the caller's thread
        }
    }
    if (pipeline->m_workers.empty()) {
        return nullptr;
    }
    return pipeline;
}

TRowPipeline::TRowPipeline(std::size_t slots, std::size_t chunkRows, char delimiter,
                           const spreadsheet::TColumnMap& columns, TPassOn passOn)
    : m_chunkRows(chunkRows), m_delimiter(delimiter), m_columns(columns), m_passOn(std::move(passOn)),
      m_chunks(slots) {}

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
    if (!asRead.empty()) {
        // Viewed in place: its fields are its bytes between delimiters.
        added.AsReadSize = asRead.size();
        chunk.Text.append(asRead);
    } else {
        for (const std::string_view field : record) {
            chunk.Fields.push_back({chunk.Text.size(), field.size()});
            chunk.Text.append(field);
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
    // The reading thread alone changes m_thrown, m_handed and the chunk being filled: read here
    // without the lock.
    if (m_thrown) {
        return 0;
    }
    if (!m_chunks[m_handed % m_chunks.size()].Records.empty()) {
        Dispatch();
    }
    std::unique_lock lock(m_mutex);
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
                // The output failed: the run stops on that, whatever else the chunk met.
                chunk.Error = std::current_exception();
            }
            lock.lock();
            m_failedRows += chunk.FailedRows;
            m_error = chunk.Error;
        }
        chunk.Clear(); // its buffers kept for the chunk that fills it next
        ++m_passed;
        m_passedOn.notify_all();
    }
    m_passing = false;
}

void TRowPipeline::Write(TChunk& chunk, TRowWriter& writer, std::vector<std::string_view>& fields) const {
    try {
        for (const TRecord& record : chunk.Records) {
            const std::string_view asRead(chunk.Text.data() + record.Text, record.AsReadSize);
            if (!asRead.empty()) {
                SplitAt(asRead, m_delimiter, record.FieldCount, fields);
            } else {
                fields.clear();
                for (std::size_t k = record.FirstField; k < record.FirstField + record.FieldCount; ++k) {
                    fields.emplace_back(chunk.Text.data() + chunk.Fields[k].Offset, chunk.Fields[k].Size);
                }
            }
            chunk.FailedRows +=
                writer.AppendRow(chunk.Lines, fields, asRead, record.Line, record.Unclosed, m_columns) ? 1U
                                                                                                       : 0U;
        }
    } catch (...) {
        chunk.Error = std::current_exception(); // the lines before it stay
    }
}

} // namespace tarnel::batch

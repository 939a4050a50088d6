#pragma once

#include "CalculationRow.h"
#include "HeldRows.h"
#include "RowWriter.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarnel::batch {

// Records calculated and written on other cores, a chunk of them at a time, their lines handed
// back in the order the records came. The records are copied in, so the reader may go on at once.
// Each worker writes with a copy of the run's row writer, which writes the same bytes.
class TRowPipeline {
public:
    // Where a chunk's lines go, in order; what it throws stops the pipeline and comes out of the
    // call that handed them on.
    using TPassOn = std::function<void(std::string_view lines)>;

    // Up to `workers` threads, fewer where the system starts fewer; nothing when it starts none.
    static std::unique_ptr<TRowPipeline> Start(std::size_t workers, std::size_t chunkRows,
                                               const TRowWriter& writer,
                                               const spreadsheet::TColumnMap& columns);
    ~TRowPipeline();
    TRowPipeline(const TRowPipeline&) = delete;
    TRowPipeline& operator=(const TRowPipeline&) = delete;

    // A record of the header's width, as TRowWriter::AppendRow takes it; meanwhile passes on the
    // lines of the chunks done, and waits for one when every chunk is taken.
    void Add(const std::vector<std::string_view>& record, std::string_view asRead, std::size_t line,
             bool unclosed, const TPassOn& passOn);
    // Passes on the lines of every record added and returns how many of those rows failed. What a
    // record's writing threw comes out here or from Add, after the lines before it; after that, or
    // after `passOn` threw, the rest is dropped and this returns 0.
    std::size_t Finish(const TPassOn& passOn);

private:
    struct TRecord {
        std::size_t Line = 0;
        bool Unclosed = false;
        std::size_t Text = 0;       // where its bytes begin in the chunk's text
        std::size_t AsReadSize = 0; // the record as read, at Text, where its fields lie within it
        std::size_t FirstField = 0;
        std::size_t FieldCount = 0;
    };
    struct TField {
        std::size_t Offset = 0; // in the chunk's text
        std::size_t Size = 0;
    };
    struct TChunk {
        std::string Text;
        std::vector<TRecord> Records;
        std::vector<TField> Fields;
        THeldRows Lines;
        std::size_t FailedRows = 0;
        std::exception_ptr Error; // what writing a record threw; the lines before it are kept
        bool Done = false;
    };

    TRowPipeline(std::size_t slots, std::size_t chunkRows, const spreadsheet::TColumnMap& columns);
    void Work(TRowWriter writer);
    void Write(TChunk& chunk, TRowWriter& writer, std::vector<std::string_view>& fields) const;
    void Dispatch();
    // Passes on the chunks done at the front, waiting for them while `waitWhile` holds.
    template <class Condition> void PassOnDone(const TPassOn& passOn, const Condition& waitWhile);

    const std::size_t m_chunkRows;
    const spreadsheet::TColumnMap m_columns;
    std::vector<TChunk> m_chunks; // a ring: chunk n is at n % size
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_work; // a chunk to write, or the end
    std::condition_variable m_done; // a chunk written
    // Counts of chunks, each no more than the one before: handed to the workers, taken by one,
    // passed on. The chunk being filled is the one after those handed over.
    std::size_t m_handed = 0;
    std::size_t m_taken = 0;
    std::size_t m_passed = 0;
    std::size_t m_failedRows = 0;
    bool m_stopping = false; // the workers end
    bool m_dropped = false;  // something threw: nothing more is passed on
};

} // namespace tarnel::batch

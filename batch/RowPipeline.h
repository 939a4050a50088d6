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

// Records calculated and written on other cores, a chunk of them at a time, their lines passed on
// in the order the records came. The records are copied in, so the reader may go on at once. Each
// worker writes with a copy of the run's row writer, which writes the same bytes; the worker that
// finishes the oldest chunk passes on its lines and those of the chunks done after it.
class TRowPipeline {
public:
    // Where a chunk's lines go, in order, called by one worker at a time; what it throws stops the
    // pipeline and comes out of Add or Finish.
    using TPassOn = std::function<void(std::string_view lines)>;

    // Up to `workers` threads, fewer where the system starts fewer; nothing when it starts none.
    static std::unique_ptr<TRowPipeline> Start(std::size_t workers, std::size_t chunkRows,
                                               const TRowWriter& writer,
                                               const spreadsheet::TColumnMap& columns, TPassOn passOn);
    ~TRowPipeline();
    TRowPipeline(const TRowPipeline&) = delete;
    TRowPipeline& operator=(const TRowPipeline&) = delete;

    // A record of the header's width, as TRowWriter::AppendRow takes it; waits for a chunk to be
    // passed on when every chunk is taken.
    void Add(const std::vector<std::string_view>& record, std::string_view asRead, std::size_t line,
             bool unclosed);
    // Waits until the lines of every record added are passed on and returns how many of those rows
    // failed. What a record's writing or the passing on threw comes out here or from Add, after the
    // lines before it; the rest is dropped, and after that this returns 0.
    std::size_t Finish();

private:
    // A record viewed in place is kept as read, its fields found again by the worker; any other
    // record keeps its fields.
    struct TRecord {
        std::size_t Line = 0;
        bool Unclosed = false;
        std::size_t Text = 0;       // where its bytes begin in the chunk's text
        std::size_t AsReadSize = 0; // the record as read, at Text; 0: its fields are kept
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

        void Clear() {
            Text.clear();
            Records.clear();
            Fields.clear();
            Lines.Clear();
            FailedRows = 0;
            Error = nullptr;
            Done = false;
        }
    };

    TRowPipeline(std::size_t slots, std::size_t chunkRows, char delimiter,
                 const spreadsheet::TColumnMap& columns, TPassOn passOn);
    void Work(TRowWriter writer);
    void Write(TChunk& chunk, TRowWriter& writer, std::vector<std::string_view>& fields) const;
    // Passes on the chunks done at the front, unless another worker is at it.
    void PassOnDone(std::unique_lock<std::mutex>& lock);
    void Dispatch();
    // Throws the first error of the chunks passed on, once.
    void ThrowIfFailed();

    const std::size_t m_chunkRows;
    const char m_delimiter;
    const spreadsheet::TColumnMap m_columns;
    const TPassOn m_passOn;
    std::vector<TChunk> m_chunks; // a ring: chunk n is at n % size
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_work;     // a chunk to write, or the end
    std::condition_variable m_passedOn; // a chunk passed on
    // Counts of chunks, each no more than the one before: handed to the workers, taken by one,
    // passed on. The chunk being filled is the one after those handed over.
    std::size_t m_handed = 0;
    std::size_t m_taken = 0;
    std::size_t m_passed = 0;
    std::size_t m_failedRows = 0;
    std::exception_ptr m_error; // the first: nothing after it is passed on
    bool m_thrown = false;      // Add or Finish has thrown it
    bool m_passing = false;     // a worker is passing chunks on
    bool m_stopping = false;    // the workers end
};

} // namespace tarnel::batch

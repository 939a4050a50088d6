/*
 * Compares RunBatch with worker threads against RunBatch on the reading thread alone, expecting
 * equal status, output bytes and error text. A TCase holds the arguments, the input and the byte
 * counts at which reading or writing breaks off; RunCase plays it through streams held in memory
 * and returns a TOutcome. The first test builds lists that stop the run in different places and
 * repeats each under several TParallelism settings. The second passes two files on disk instead of
 * an input text.
 */
#include "BatchRun.h"
#include "FailingStreamBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace tarnel::batch {
namespace {

// Takes the first `limit` bytes and refuses the rest, as a full disk does.
class TLimitedStreamBuf : public std::streambuf {
public:
    explicit TLimitedStreamBuf(std::size_t limit) : m_limit(limit) {}
    const std::string& Taken() const { return m_taken; }

protected:
    // No put area is ever set, so each character written comes here one by one, and a long write
    // is cut exactly at the limit: with a limit of 3, "abcde" leaves "abc" taken. The end-of-file
    // value returned then tells the stream that the write failed.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || m_taken.size() >= m_limit) {
            return traits_type::eof();
        }
        m_taken += traits_type::to_char_type(c);
        return c;
    }

private:
    std::size_t m_limit;
    std::string m_taken;
};

// Cases are written as brace lists, so the field order matters: a fourth value is the read limit
// and a fifth the write limit. Left at npos, WriteFailsAt selects the unlimited stream in RunCase.
struct TCase {
    std::string Name;
    std::vector<std::string> Arguments;
    std::string Input;
    std::size_t ReadFailsAt = std::string::npos;  // bytes of input
    std::size_t WriteFailsAt = std::string::npos; // bytes of output
};

struct TOutcome {
    int Status;
    std::string Output;
    std::string Errors;
};

// The buffers are declared before the streams that point to them: a stream does not own its
// buffer, and in this order it is destroyed first.
TOutcome RunCase(const TCase& test, const TParallelism& parallelism) {
    TFailingStreamBuf input(test.Input, test.ReadFailsAt);
    std::istream in(&input);
    TLimitedStreamBuf limited(test.WriteFailsAt);
    std::ostringstream unlimited;
    std::ostream out(test.WriteFailsAt == std::string::npos ? static_cast<std::streambuf*>(unlimited.rdbuf())
                                                            : &limited);
    std::ostringstream errors;
    const int status = RunBatch(test.Arguments, in, out, errors, {}, parallelism);
    return {status, test.WriteFailsAt == std::string::npos ? unlimited.str() : limited.Taken(), errors.str()};
}

// Rows of every kind a list holds: calculated, failing in the calculation or in an input, with
// notices, empty, quoted, marked as text by a spreadsheet, and Cyrillic, in a random order.
std::vector<std::string> MixedRows(std::size_t count, char separator) {
    const std::vector<std::string> boxes = {
        "400;300;250;3;2;8;0",   "600;500;400;40;2;100;1", "400;300;250;45;2;100;1", "400;300;250;3;2;0;0",
        "0;300;250;3;2;8;0",     "400;300;250;-1;2;8;0",   "400;300;0;45;2;0;1",     "abc;300;250;3;2;8;0",
        "250.5;300;250;3;1;8;5", "400;300;250;3;9;8;0",    "400;300;250;3;2;8;Т",
    };
    const std::vector<std::string> names = {"box", "\"quoted; and, \"\"so\"\"\"", "=SUM(A1)", "-5", "ящик",
                                            ""};
    // The fixed seed makes the list repeatable: calls with 700 rows and different separators draw
    // the same rows, and a shorter list is the beginning of a longer one.
    std::mt19937 random(9142);
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < count; ++k) {
        if (random() % 40 == 0) {
            rows.push_back(std::string(7, separator));
            continue;
        }
        std::string row = names[random() % names.size()] + ";" + boxes[random() % boxes.size()];
        for (char& c : row) {
            c = c == ';' && separator != ';' ? separator : c;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Joined(const std::string& header, const std::vector<std::string>& rows) {
    std::string text = header;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// Rows handed to other cores come out as the reading thread alone writes them, whatever stops the
// run and wherever: the same bytes, messages and status.
TEST(ParallelRows, WriteWhatOneThreadWrites) {
    const std::string semicolons = "name;length;width;height;net_mass;storage_term;stack_count;board_type\n";
    const std::string commas = "name,длина,width,height,net_mass,storage_term,stack_count,board_type\n";
    std::vector<TCase> cases;
    std::vector<std::string> rows = MixedRows(700, ';');
    cases.push_back({"every kind of row", {}, Joined(semicolons, rows)});
    // The quote opens a field that is never closed, so the line break and the 8;9 after it belong
    // to that field up to the end of the input.
    cases.push_back({"an unclosed quote last", {}, Joined(semicolons, rows) + "\"open;1;2;3;4;5;6;7\n8;9\n"});
    cases.push_back({"commas, Russian", {}, Joined(commas, MixedRows(700, ','))});
    // The first of several errors stops the run, whichever core meets it.
    std::vector<std::string> unencodable = rows;
    unencodable[400] = "✓;400;300;250;3;2;8;0";
    std::vector<std::string> malformed = rows;
    malformed[300] = "box;400;300;250;3;2;8;0;extra";
    std::vector<std::string> both = unencodable;
    // Here the lacking character comes at index 400 and the wrong width at 550; in bothReversed
    // the wrong width comes first, at 300, and the character at 500.
    both[550] = malformed[300];
    std::vector<std::string> bothReversed = malformed;
    bothReversed[500] = unencodable[400];
    const std::vector<std::string> cp1251 = {"--output-encoding", "cp1251"};
    cases.push_back({"a character cp1251 lacks", cp1251, Joined(semicolons, unencodable)});
    cases.push_back({"a record of the wrong width", {}, Joined(semicolons, malformed)});
    cases.push_back({"a lacking character, then a wrong width", cp1251, Joined(semicolons, both)});
    cases.push_back({"a wrong width, then a lacking character", cp1251, Joined(semicolons, bothReversed)});
    // The reader takes its first 64 KiB at once.
    std::vector<std::string> many = MixedRows(5000, ';');
    cases.push_back({"a read error", {}, Joined(semicolons, many), 100000});
    // At some 28 bytes a row, index 3500 lies near byte 98000, well before the read error at
    // 140000.
    many[3500] = unencodable[400];
    cases.push_back({"a read error after a lacking character", cp1251, Joined(semicolons, many), 140000});
    cases.push_back({"a write error", {}, Joined(semicolons, rows), std::string::npos, 100000});
    cases.push_back({"a record over the limit",
                     {"--max-record", "100"},
                     Joined(semicolons, rows) + "long;" + std::string(150, '7') + ";300;250;3;2;8;0\n"});

    // Workers, rows before sharing starts, and rows a chunk. The sizes run from single rows to
    // 2048, which is more than the 700-row lists hold and less than half of the 5000-row ones.
    const std::vector<TParallelism> parallel = {{2, 3, 4}, {3, 0, 1}, {1, 150, 64}, {2, 0, 2048}};
    for (const TCase& test : cases) {
        const TOutcome alone = RunCase(test, {0});
        // Equal outcomes would prove little if both runs stopped at once, so the reference must
        // have written more than 50 lines.
        EXPECT_GT(std::count(alone.Output.begin(), alone.Output.end(), '\n'), 50) << test.Name;
        for (const TParallelism& shared : parallel) {
            const TOutcome outcome = RunCase(test, shared);
            const std::string with = test.Name + " with " + std::to_string(shared.Workers) +
                                     " workers after " + std::to_string(shared.SerialRows) + " rows, " +
                                     std::to_string(shared.ChunkRows) + " a chunk";
            EXPECT_EQ(outcome.Status, alone.Status) << with;
            EXPECT_EQ(outcome.Output, alone.Output) << with;
            EXPECT_EQ(outcome.Errors, alone.Errors) << with;
        }
    }
}

// The workers outlast one input: the next one's rows follow it, and the count covers both.
TEST(ParallelRows, SeveralInputsShareTheWorkers) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarnel-parallel-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(folder);
    const std::string header = "name;length;width;height;net_mass;storage_term;stack_count;board_type\n";
    const std::vector<std::string> rows = MixedRows(300, ';');
    const std::vector<std::string> files = {(folder / "a.csv").string(), (folder / "b.csv").string()};
    // The temporary stream closes the file at the end of the statement, so the rows are written
    // out before RunCase starts.
    std::ofstream(files[0], std::ios::binary) << Joined(header, rows);
    std::ofstream(files[1], std::ios::binary) << Joined(header, {rows.rbegin(), rows.rend()});
    const TCase test{"two files", files, ""};
    const TOutcome alone = RunCase(test, {0});
    const TOutcome shared = RunCase(test, {2, 100, 7});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(alone.Status, SomeRowsFailed);
    // Makes sure the count is in the reference messages at all; the comparison of Errors below
    // then covers it.
    EXPECT_NE(alone.Errors.find(" rows, "), std::string::npos) << alone.Errors;
    EXPECT_EQ(shared.Status, alone.Status);
    EXPECT_EQ(shared.Output, alone.Output);
    EXPECT_EQ(shared.Errors, alone.Errors);
}

} // namespace
} // namespace tarnel::batch

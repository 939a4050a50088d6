/*
 * Checks the CSV reader and writer against literal text. ReadAll drains a reader into a list of
 * records, which the tests compare whole or use to provoke a TCsvError. The writer test compares
 * exact output, then feeds its first record back through ReadAll.
 */
#include "batch/CsvReader.h"
#include "batch/CsvWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnel::batch {
namespace {

using TRecords = std::vector<std::vector<std::string>>;

TRecords ReadAll(const std::string& text, char delimiter = ',', std::vector<std::size_t>* lines = nullptr) {
    std::istringstream input(text);
    TCsvReader reader(input, delimiter);
    TRecords records;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        records.push_back(fields);
        if (lines != nullptr) {
            // Must follow a successful Next, so that lines[i] belongs to records[i].
            lines->push_back(reader.RecordLine());
        }
    }
    return records;
}

TEST(CsvReader, ReadsQuotedFieldsAndLineBreaks) {
    std::vector<std::size_t> lines;
    const TRecords records = ReadAll("a,b\r\n\"x, \"\"y\"\"\",\"two\nlines\"\r\n\n,\nlast,\"\"", ',', &lines);
    EXPECT_EQ(records, (TRecords{{"a", "b"}, {"x, \"y\"", "two\nlines"}, {"", ""}, {"last", ""}}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 5, 6}));
}

TEST(CsvReader, SemicolonDelimiterLeavesCommasInFields) {
    EXPECT_EQ(ReadAll("2,5;3\r\n", ';'), (TRecords{{"2,5", "3"}}));
}

TEST(CsvReader, MalformedLinesNameTheirLine) {
    struct {
        const char* Text;
        std::size_t Line;
    } const cases[] = {{"a,b\nx\"y,1\n", 2}, {"a\n\"open,1\n2\n", 2}, {"a,b\n\"x\"y,1\n", 2}};
    for (const auto& c : cases) {
        try {
            ReadAll(c.Text);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const TCsvError& error) {
            EXPECT_EQ(error.Line(), c.Line) << c.Text;
        }
    }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    std::ostringstream out;
    WriteCsvRecord(out, {"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}, ',');
    // With ';' the quoting flips: 2,5 stays bare.
    WriteCsvRecord(out, {"2,5", "a;b"}, ';');
    EXPECT_EQ(out.str(), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"2,5\"\r\n2,5;\"a;b\"\r\n");
    // What is written reads back the same.
    EXPECT_EQ(ReadAll(out.str().substr(0, out.str().find("\r\n") + 2)),
              (TRecords{{"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}}));
}

} // namespace
} // namespace tarnel::batch

#include "CsvReader.h"
#include "CsvWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string_view>

namespace tarnel::spreadsheet {
namespace {

using TRecords = std::vector<std::vector<std::string>>;

// Loops until Next returns false, copying the reused `fields` into the result. When `lines` is
// given it gains one entry per record, so the two vectors match by index if it starts empty. A
// TCsvError is not caught here and fails the calling test.
TRecords ReadAll(const std::string& text, char delimiter = ',', std::vector<std::size_t>* lines = nullptr) {
    std::istringstream input(text);
    TCsvReader reader(input, delimiter);
    TRecords records;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        records.push_back(fields);
        if (lines != nullptr) {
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

TEST(CsvReader, QuotesAsSpreadsheetsTakeThem) {
    // A quote inside an unquoted field, and text after a closing quote, are ordinary characters.
    EXPECT_EQ(ReadAll("a,b\nЯщик \"Заря\",1\n\"x\"y,2\n"),
              (TRecords{{"a", "b"}, {"Ящик \"Заря\"", "1"}, {"xy", "2"}}));
    // A quote left open runs to the end of the input; that one record says so.
    std::istringstream input("a,b\n1,2\n\"open,3\n4\n");
    TCsvReader reader(input, ',');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields) && reader.Next(fields));
    EXPECT_FALSE(reader.Unclosed());
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_TRUE(reader.Unclosed());
    EXPECT_EQ(reader.RecordLine(), 3u);
    EXPECT_EQ(fields, std::vector<std::string>{"open,3\n4\n"});
    EXPECT_FALSE(reader.Next(fields));
}

TEST(CsvReader, ARecordPastTheLimitNamesItsLine) {
    std::istringstream input("a,b\n1,2\n12345678901234567890\n");
    TCsvReader reader(input, ',', 10);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields) && reader.Next(fields));
    // Caught by hand, since both the line number and the message are checked. The first two
    // records fit the limit of 10, the third has 20 digits.
    try {
        reader.Next(fields);
        ADD_FAILURE() << "no error";
    } catch (const TCsvError& error) {
        EXPECT_EQ(error.Line(), 3u);
        EXPECT_STREQ(error.what(), "line 3: record longer than 10 bytes");
    }
}

// A stream buffer that holds `chunk` bytes at a time, as a pipe or a decoder hands them over.
class TChunkedBuffer : public std::streambuf {
public:
    // `chunk` must be at least 1, or underflow would make no progress.
    TChunkedBuffer(std::string text, std::size_t chunk) : m_text(std::move(text)), m_chunk(chunk) {}

protected:
    // Called once the get area is used up; `m_taken` counts the bytes already handed out. Seven
    // bytes in chunks of 3 arrive as 3, 3 and 1. The get area points straight into `m_text`, which
    // therefore must not change after construction.
    int_type underflow() override {
        if (m_taken == m_text.size()) {
            return traits_type::eof();
        }
        char* const begin = m_text.data() + m_taken;
        m_taken += std::min(m_chunk, m_text.size() - m_taken);
        setg(begin, begin, m_text.data() + m_taken);
        // Without to_int_type a byte of 0xFF could, where char is signed, pass for the end of the
        // input.
        return traits_type::to_int_type(*begin);
    }

private:
    std::string m_text;
    std::size_t m_chunk;
    std::size_t m_taken = 0;
};

// Each record with its line and whether it was left open, then the error that stopped the reading.
std::vector<std::string> Outcome(std::istream& input, std::size_t limit, bool views) {
    TCsvReader reader(input, ',', limit);
    std::vector<std::string> outcome;
    std::vector<std::string> copies;
    std::vector<std::string_view> viewed;
    try {
        while (views ? reader.NextViews(viewed) : reader.Next(copies)) {
            std::string record = std::to_string(reader.RecordLine()) + (reader.Unclosed() ? " open:" : ":");
            if (views) {
                // Copied before the next NextViews call, so nothing here relies on the views
                // outliving it.
                copies.assign(viewed.begin(), viewed.end());
            }
            // The brackets keep field borders visible: one field "a,b" gives [a,b], two fields
            // give [a][b].
            for (const std::string& field : copies) {
                record += "[" + field + "]";
            }
            outcome.push_back(record);
        }
    } catch (const TCsvError& error) {
        // The error becomes the last entry, so the records read before it are still compared.
        outcome.emplace_back(error.what());
    }
    return outcome;
}

TEST(CsvReader, ViewsReadWhatCopiesReadWhereverTheBlocksEnd) {
    std::vector<std::string> texts{"a,b\r\n\"x, \"\"y\"\"\",\"two\nlines\"\r\n\n,\nlast,\"\"",
                                   "a,b\nЯщик \"Заря\",1\n\"x\"y,2\n\"open,3\n4\n", "1,2\r\r\n3,4\r",
                                   "12345,6\n1,23456789\n"};
    // A fixed seed and plain remainders give the same texts on every run, so a failure can be
    // repeated.
    std::mt19937 random(9142);
    // The comma stands twice among the eight characters, so a quarter of the bytes on average are
    // delimiters.
    const std::string alphabet = "a1,,\"\r\n ";
    for (int k = 0; k < 300; ++k) {
        // Up to a hundred bytes: records read sixteen bytes at a time, across several blocks of them.
        std::string text(random() % (k % 2 == 0 ? 40 : 100), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // The limit of 8 makes longer records fail, which compares the errors as well; the default
        // lets these short texts through.
        for (const std::size_t limit : {std::size_t{8}, TCsvReader::DefaultMaxRecordBytes}) {
            std::istringstream whole(text);
            const std::vector<std::string> expected = Outcome(whole, limit, false);
            // Chunks of 1 put a block's end between the two bytes of a doubled quote or of \r\n; 1
            // << 20 exceeds every text here, so it comes in one block.
            for (const std::size_t chunk : {1, 2, 3, 5, 1 << 20}) {
                TChunkedBuffer buffer(text, chunk);
                std::istream input(&buffer);
                EXPECT_EQ(Outcome(input, limit, true), expected)
                    << testing::PrintToString(text) << " in chunks of " << chunk << ", limit " << limit;
            }
        }
    }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    std::ostringstream out;
    WriteCsvRecord(out, {"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}, ',');
    // A spreadsheet's import splits on ',', ';' and tab at once: a field holding any of them is
    // quoted whatever the file's separator.
    WriteCsvRecord(out, {"2,5", "a;b", "a\tb", "2.5", "Т-24"}, ';');
    WriteCsvRecord(out, {"a;b", "a\tb"}, ',');
    EXPECT_EQ(out.str(), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"2,5\"\r\n"
                         "\"2,5\";\"a;b\";\"a\tb\";2.5;Т-24\r\n"
                         "\"a;b\",\"a\tb\"\r\n");
    // What is written reads back the same.
    EXPECT_EQ(ReadAll(out.str().substr(0, out.str().find("\r\n") + 2)),
              (TRecords{{"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}}));
}

// Short fields are checked a byte at a time, long ones sixteen bytes at a time: a byte that needs
// quotes is found wherever it stands, and nothing else is quoted.
TEST(CsvWriter, QuotesAFieldOfAnyLengthWhereverItsSpecialByteStands) {
    for (const char delimiter : {',', ';', '\t'}) {
        for (std::size_t length = 1; length <= 40; ++length) {
            const std::string plain(length, 'x');
            std::string line;
            AppendCsvField(line, plain, delimiter);
            EXPECT_EQ(line, plain);
            for (std::size_t at = 0; at < length; ++at) {
                for (const char special : {',', ';', '\t', '"', '\r', '\n'}) {
                    std::string field = plain;
                    field[at] = special;
                    line.clear();
                    AppendCsvField(line, field, delimiter);
                    ASSERT_EQ(line.front(), '"') << length << " " << at << " " << int{special};
                    std::istringstream input(line + "\r\n");
                    TCsvReader reader(input, delimiter);
                    std::vector<std::string> fields;
                    ASSERT_TRUE(reader.Next(fields));
                    EXPECT_EQ(fields, std::vector<std::string>{field});
                }
            }
        }
    }
}

// A record's text echoed as it stands only where no field of it would be quoted: its delimiters
// aside, it holds no separator, quote or line break, in its first sixteen bytes or after them.
TEST(CsvWriter, TellsARecordWhoseFieldWouldBeQuoted) {
    const struct {
        std::string_view Record;
        char Delimiter;
        bool Quotes;
    } cases[] = {
        {"385;285;200;8.5", ';', false},
        {"385;285;200;8,5", ';', true},
        {"385,285,200,8.5", ',', false},
        {"385,285,200;8.5", ',', true},
        {"385\t285\t200", '\t', false},
        {"385\t285\t2,5", '\t', true},
        {"Ящик \"Заря\";385", ';', true},
        {"a;b;c;d;e;f;g;h;i;j;k;l;m;n", ';', false},
        {"a;b;c;d;e;f;g;h;i;j;k;l;m;n,o", ';', true},
        {"a;b;c;d;e;f;g;h;i;j\tk;l;m;n", ';', true},
        {"", ',', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotesAFieldOf(c.Record, c.Delimiter), c.Quotes) << c.Record;
    }
}

TEST(CsvWriter, FieldsASpreadsheetWouldRunBecomeText) {
    // The first character alone does not decide: "-2+3" gains an apostrophe but "-5" and "-2,5" do
    // not, and an equals sign after the start, as in "a=b", changes nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        // Numbers, a lone sign (a result not produced) and ordinary texts as they are.
        {"-5", "-5"},
        {"+1e3", "+1e3"},
        {"-2,5", "-2,5"},
        {"-", "-"},
        {"Т-21", "Т-21"},
        {"", ""},
        {"a=b", "a=b"},
    };
    for (const auto& [field, written] : cases) {
        EXPECT_EQ(AsSpreadsheetText(field), written) << field;
    }
}

} // namespace
} // namespace tarnel::spreadsheet

#include "CsvReader.h"
#include "CsvWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnel::spreadsheet {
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
    try {
        reader.Next(fields);
        ADD_FAILURE() << "no error";
    } catch (const TCsvError& error) {
        EXPECT_EQ(error.Line(), 3u);
        EXPECT_STREQ(error.what(), "line 3: record longer than 10 bytes");
    }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    std::ostringstream out;
    WriteCsvRecord(out, {"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}, ',');
    WriteCsvRecord(out, {"2,5", "a;b"}, ';');
    EXPECT_EQ(out.str(), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"2,5\"\r\n2,5;\"a;b\"\r\n");
    // What is written reads back the same.
    EXPECT_EQ(ReadAll(out.str().substr(0, out.str().find("\r\n") + 2)),
              (TRecords{{"plain", "a,b", "say \"hi\"", "two\nlines", "2,5"}}));
}

TEST(CsvWriter, FieldsASpreadsheetWouldRunBecomeText) {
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

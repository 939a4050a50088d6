#include "batch/BatchRun.h"
#include "batch/CsvReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tarnel::batch {
namespace {

const std::string kFixtures = TARNEL_BATCH_FIXTURES;

struct TRun {
    int Status;
    std::string Output;
    std::string Errors;
};

TRun RunTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// Output rows keyed by the fixture's name column.
std::map<std::string, std::vector<std::string>> RowsByName(const std::string& output, char delimiter) {
    std::istringstream in(output);
    TCsvReader reader(in, delimiter);
    std::vector<std::string> record;
    std::map<std::string, std::vector<std::string>> rows;
    while (reader.Next(record)) {
        rows[record.front()] = record;
    }
    return rows;
}

// Result columns of each fixture row, written with ',' for the decimal mark.
const std::map<std::string, std::vector<std::string>> kExpected{
    {"worked example", {"381,1185", "31,251717", "2,2", "0,7", "4", "Т-21", ""}},
    {"five-layer", {"1695,168", "139,003776", "2,6", "0,7", "4", "П-31", ""}},
    {"three-layer", {"3561,03", "292,00446", "6,7", "1,3", "10", "Т-27", ""}},
    {"five-layer heavy", {"6351,975", "520,86195", "7", "0,9", "6", "П-33", ""}},
    {"not a number", {"", "", "", "", "", "", "'abc' is not a valid floating point value"}},
    {"zero width", {"381,1185", "31,251717", "", "", "", "", "Floating point division by zero"}},
    {"zero length and width", {"381,1185", "31,251717", "", "", "", "", "Invalid floating point operation"}},
    {"too heavy", {"", "", "", "", "", "", "Floating point overflow"}},
    {"beyond double", {"", "", "", "", "", "", "Floating point overflow"}},
    {"bad storage term", {"", "", "", "", "", "", "'3' is not a valid storage term"}},
    {"bad board type", {"", "", "", "", "", "", "'2' is not a valid board type"}},
    {"lowest stack count", {"-38973607003,8765", "-3195835774,31787", "2,2", "0,7", "4", "Т-21", ""}},
    {"empty entry", {"", "", "", "", "", "", "'' is not a valid floating point value"}},
};

void ExpectFixtureResults(const TRun& run, char delimiter, char decimal) {
    EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
    const auto rows = RowsByName(run.Output, delimiter);
    ASSERT_TRUE(rows.count("name"));
    EXPECT_EQ(rows.at("name").size(), 15u);
    EXPECT_EQ(rows.at("name")[8], "compression_force");
    for (const auto& [name, results] : kExpected) {
        ASSERT_TRUE(rows.count(name)) << name;
        const std::vector<std::string>& row = rows.at(name);
        for (std::size_t k = 0; k < results.size(); ++k) {
            std::string expected = results[k];
            if (k < 5) {
                std::replace(expected.begin(), expected.end(), ',', decimal);
            }
            EXPECT_EQ(row.at(8 + k), expected) << name << " column " << k;
        }
    }
}

TEST(RunBatch, CalculatesEveryRowWithFullStops) {
    const TRun run = RunTool({kFixtures + "/boxes.csv"});
    ExpectFixtureResults(run, ',', '.');
    const auto rows = RowsByName(run.Output, ',');
    EXPECT_EQ(rows.at("bad stack count").back(), "'8.5' is not a valid integer value");
    // The input columns come back as given, quoting included.
    EXPECT_NE(
        run.Output.find("\"quoted, with \"\"quotes\"\"\nand a line break\",0,400,300,250,3,2,8,381.1185,"),
        std::string::npos);
}

TEST(RunBatch, CalculatesEveryRowWithDecimalCommas) {
    const TRun run = RunTool({"--decimal-comma", kFixtures + "/boxes-comma.csv"});
    ExpectFixtureResults(run, ';', ',');
    EXPECT_EQ(RowsByName(run.Output, ';').at("bad stack count").back(), "'8,5' is not a valid integer value");
}

TEST(RunBatch, AllRowsCalculatedFromStandardInput) {
    const TRun run = RunTool({}, "length,width,height,net_mass,storage_term,stack_count,board_type\n"
                                 "400,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, AllRowsCalculated);
    EXPECT_EQ(run.Output,
              "length,width,height,net_mass,storage_term,stack_count,board_type,compression_force,"
              "stack_load,edge_crush,burst,crease_tear,grade,error\r\n"
              "400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,\r\n");
}

TEST(RunBatch, InputErrorsStopWithStatusTwo) {
    struct {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Message;
    } const cases[] = {
        {{},
         "length,width,height,net_mass,storage_term,stack_count\n1,2,3,4,0,8\n",
         "missing column board_type"},
        {{},
         "length,width,height,net_mass,storage_term,stack_count,board_type,width\n",
         "named twice: width"},
        {{},
         "length,width,height,net_mass,storage_term,stack_count,board_type\n1,2,3,4,0,8,0\n1,2\n",
         "standard input: line 3: malformed CSV line"},
        {{},
         "length,width,height,net_mass,storage_term,stack_count,board_type\n1,2,3,4,0,8,\"0\n",
         "line 2: malformed CSV line: a quoted field is not closed"},
        {{}, "", "no header row"},
        {{kFixtures + "/no-such-file.csv"}, "", "cannot read"},
        {{"--bogus"}, "", "unknown option"},
        {{"-o"}, "", "missing value"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Arguments, c.Input);
        EXPECT_EQ(run.Status, UsageOrInputError) << c.Message;
        EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
    }
}

TEST(RunBatch, NeverOverwritesAnInput) {
    const std::string input = kFixtures + "/boxes.csv";
    const auto before = std::filesystem::file_size(input);
    const TRun run = RunTool({input, "-o", input});
    EXPECT_EQ(run.Status, UsageOrInputError);
    EXPECT_NE(run.Errors.find("will not overwrite"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(input), before);
}

TEST(RunBatch, WritesToTheNamedFile) {
    const std::filesystem::path output = std::filesystem::temp_directory_path() / "tarnel-batch-test.csv";
    const TRun run =
        RunTool({"-o", output.string(), "-"}, "length,width,height,net_mass,storage_term,stack_count,"
                                              "board_type\n400,0,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, SomeRowsFailed);
    EXPECT_TRUE(run.Output.empty());
    std::ifstream written(output);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("381.1185,31.251717,,,,,Floating point division by zero"), std::string::npos) << text;
    std::filesystem::remove(output);
}

TEST(RunBatch, StackCountTakesAnyWholeThirtyTwoBitNumber) {
    const std::string header = "length,width,height,net_mass,storage_term,stack_count,board_type\n";
    struct {
        const char* Count;
        const char* Error;
    } const cases[] = {{"+8", ""},
                       {" 8 ", ""},
                       {"-2147483648", ""},
                       {"2147483647", ""},
                       {"2147483648", "'2147483648' is not a valid integer value"},
                       {"+-8", "'+-8' is not a valid integer value"},
                       {"", "'' is not a valid integer value"},
                       {"8e0", "'8e0' is not a valid integer value"}};
    for (const auto& c : cases) {
        const TRun run = RunTool({}, header + "400,300,250,3,2," + c.Count + ",0\n");
        const std::string lastLine = run.Output.substr(run.Output.rfind(',') + 1);
        EXPECT_EQ(lastLine, std::string(c.Error) + "\r\n") << c.Count;
    }
}

TEST(RunBatch, HelpListsColumnsAndAnExample) {
    const TRun run = RunTool({"--help"});
    EXPECT_EQ(run.Status, AllRowsCalculated);
    for (const char* word : {"storage_term", "--decimal-comma", "-o FILE", "Example", "Exit status"}) {
        EXPECT_NE(run.Output.find(word), std::string::npos) << word;
    }
}

} // namespace
} // namespace tarnel::batch

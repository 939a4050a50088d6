/*
 * Checks the batch tool from its arguments down to its output bytes. Most tests give RunTool
 * arguments and an input text, which it runs through RunBatch on string streams, and then compare
 * the status, the output and the messages. Tests that write files work in a TTempDir of their own,
 * so that they can check both what a run wrote and what it left behind. RowsByName reads output
 * back through TCsvReader where columns matter more than exact bytes. A few tests go below
 * RunBatch and drive CalculateRow, TOutputFile or the ending signals directly.
 */
#include "BatchRun.h"
#include "CalculationRow.h"
#include "CsvReader.h"
#include "EndingSignals.h"
#include "FailingStreamBuf.h"
#include "FilePath.h"
#include "OutputFile.h"
#include "Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnel::batch {
namespace {

// The build defines the macro. The path must end in "fixtures" with no slash after it: names are
// appended as "/name.csv", and one test looks for "fixtures: read error" when the folder itself is
// given as an input.
const std::string kFixtures = TARNEL_BATCH_FIXTURES;
// The seven required columns, in the order that the rows below assume: 400,300,250,3,2,8,0 is a
// 400 × 300 × 250 box of 3 kg, storage term 2, eight boxes in the stack, board type 0. The closing
// line break is part of the text, so a test that adds a column at the end has to cut it off first.
const std::string kHeader = "length,width,height,net_mass,storage_term,stack_count,board_type\n";

// A folder of its own for each test, removed afterwards, so that concurrent runs share nothing.
class TTempDir {
public:
    // Two random numbers go into the name, which makes a clash between concurrent runs unlikely.
    // create_directory throws when the folder cannot be made, so a test fails there and not later
    // on a confusing file error.
    TTempDir() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("tarnel-batch-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directory(m_path);
    }
    ~TTempDir() { std::filesystem::remove_all(m_path); }
    // Names in UTF-8, as tarnel-batch takes them.
    std::string operator/(const std::string& name) const { return Utf8FromPath(m_path / PathFromUtf8(name)); }
    // Sorted, because a directory iterator promises no order; the tests compare the result with a
    // literal list. A temporary file left behind by a run shows up as one name too many. Folders
    // inside are listed by name but not entered.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(Utf8FromPath(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// Binary, so that CRLF stays two bytes on Windows too. A file that cannot be opened reads as an
// empty string, so an unexpected "" in a failed comparison may mean a missing file and not an
// empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that is closed at the end of the
// statement, so the text is in the file before the function returns and a run may open it at once.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(PathFromUtf8(path), std::ios::binary) << text;
}

// Many valid rows: a large input.
std::string ManyRows(std::size_t count) {
    // The header takes 65 bytes and each row 20, so the text is 65 + 20 × count bytes long.
    // Several tests depend on these sizes to place a byte or a failure at a known offset; changing
    // the header or the row moves the line numbers and offsets they expect.
    std::string text = kHeader;
    for (std::size_t k = 0; k < count; ++k) {
        text += "400,300,250,3,2,8,0\n";
    }
    return text;
}

// What one run gave back: RunBatch's return value, and everything it wrote to the output and error
// streams.
struct TRun {
    int Status;
    std::string Output;
    std::string Errors;
};

// Gives RunBatch no identities for the standard streams, since string streams stand in for them
// here. Tests in which a standard stream is really a file call RunBatch themselves and pass its
// identity.
TRun RunTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// Output rows keyed by the fixture's name column.
std::map<std::string, std::vector<std::string>> RowsByName(const std::string& output, char delimiter) {
    // The header row is kept like the others, under its own first field, "name", which is how the
    // tests reach the column titles. Where two rows share a name the later one replaces the
    // earlier, so a list used with this helper needs distinct names.
    std::istringstream in(output);
    spreadsheet::TCsvReader reader(in, delimiter);
    std::vector<std::string> record;
    std::map<std::string, std::vector<std::string>> rows;
    while (reader.Next(record)) {
        rows[record.front()] = record;
    }
    return rows;
}

// Notices are in Russian even under English column titles, while error texts are in English; the
// expected values below rely on both.
const std::string kForceNotice = "Усилие сжатия больше 5000 Н — за пределами таблицы; требование к торцевому "
                                 "сжатию взято из последней строки.";
const std::string kDimensionNotice = "Размеры ящика должны быть больше нуля.";
const std::string kStackNotice = "Число ящиков в штабеле меньше 1: усилие не имеет смысла.";

// Result columns of each fixture row, written with ',' for the decimal mark.
const std::map<std::string, std::vector<std::string>> kExpected{
    {"worked example", {"381,1185", "31,251717", "2,2", "0,7", "4", "Т-21", "", ""}},
    {"five-layer", {"1695,168", "139,003776", "2,6", "0,7", "4", "П-31", "", ""}},
    {"three-layer", {"3561,03", "292,00446", "6,7", "1,3", "10", "Т-27", "", ""}},
    {"five-layer heavy", {"6351,975", "520,86195", "7", "0,9", "6", "П-33", "", kForceNotice}},
    {"not a number", {"", "", "", "", "", "", "'abc' is not a valid floating point value", ""}},
    {"zero width",
     {"381,1185", "31,251717", "", "", "", "", "Floating point division by zero", kDimensionNotice}},
    {"zero length and width",
     {"381,1185", "31,251717", "", "", "", "", "Invalid floating point operation", kDimensionNotice}},
    {"too heavy", {"", "", "", "", "", "", "Floating point overflow", ""}},
    {"beyond double", {"", "", "", "", "", "", "Floating point overflow", ""}},
    {"bad storage term", {"", "", "", "", "", "", "'3' is not a valid storage term", ""}},
    {"bad board type", {"", "", "", "", "", "", "'2' is not a valid board type", ""}},
    {"lowest stack count",
     {"-38973607003,8765", "-3195835774,31787", "2,2", "0,7", "4", "Т-21", "", kStackNotice}},
    {"empty entry", {"", "", "", "", "", "", "'' is not a valid floating point value", ""}},
};

// Shared by the full-stop and the decimal-comma fixture, which hold the same boxes and differ in
// separator and decimal mark. The status must be SomeRowsFailed, because some of the fixture's
// rows are bad on purpose.
void ExpectFixtureResults(const TRun& run, char delimiter, char decimal) {
    EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
    const auto rows = RowsByName(run.Output, delimiter);
    // A failed ASSERT leaves this helper alone, not the test that called it, so a caller that goes
    // on to use a row must look it up with at(), which throws instead of reading past the map.
    ASSERT_TRUE(rows.count("name"));
    // Sixteen fields are the fixture's eight input columns, the name and the seven required ones,
    // followed by eight result columns. That is why the results start at index 8 here and in the
    // calls below.
    EXPECT_EQ(rows.at("name").size(), 16u);
    EXPECT_EQ(rows.at("name")[8], "compression_force");
    for (const auto& [name, results] : kExpected) {
        ASSERT_TRUE(rows.count(name)) << name;
        const std::vector<std::string>& row = rows.at(name);
        for (std::size_t k = 0; k < results.size(); ++k) {
            std::string expected = results[k];
            // The first five results are numbers and take the run's decimal mark: "381,1185"
            // becomes "381.1185" when the mark is a full stop. The grade, the error and the notice
            // after them are texts and are compared unchanged.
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
    // Kept out of the shared table because the message quotes the field as it was typed, so it
    // differs between the two fixtures: '8.5' here and '8,5' in the decimal-comma one.
    EXPECT_EQ(rows.at("bad stack count").at(8 + spreadsheet::ErrorColumn),
              "'8.5' is not a valid integer value");
    // The input columns come back as given, quoting included.
    EXPECT_NE(
        run.Output.find("\"quoted, with \"\"quotes\"\"\nand a line break\",0,400,300,250,3,2,8,381.1185,"),
        std::string::npos);
}

TEST(RunBatch, CalculatesEveryRowWithDecimalCommas) {
    // The option sets the separator as well as the mark, which is why the output is split at ';'
    // from here on.
    const TRun run = RunTool({"--decimal-comma", kFixtures + "/boxes-comma.csv"});
    ExpectFixtureResults(run, ';', ',');
    EXPECT_EQ(RowsByName(run.Output, ';').at("bad stack count").at(8 + spreadsheet::ErrorColumn),
              "'8,5' is not a valid integer value");
}

TEST(RunBatch, AllRowsCalculatedFromStandardInput) {
    // With no arguments the list comes from standard input. The whole output is compared, so this
    // also fixes the column order, the CRLF ends given to rows that came with a bare LF, and the
    // two empty fields after the grade when a row has neither an error nor a notice.
    const TRun run = RunTool({}, "length,width,height,net_mass,storage_term,stack_count,board_type\n"
                                 "400,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, AllRowsCalculated);
    EXPECT_EQ(run.Output,
              "length,width,height,net_mass,storage_term,stack_count,board_type,compression_force,"
              "stack_load,edge_crush,burst,crease_tear,grade,error,notice\r\n"
              "400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,,\r\n");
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
        {{}, "", "no header row"},
        {{kFixtures + "/no-such-file.csv"}, "", "no-such-file.csv: read error: No such file or directory"},
#ifdef _WIN32
        {{kFixtures}, "", "fixtures: read error: Permission denied"},
#else
        {{kFixtures}, "", "fixtures: read error: Is a directory"},
#endif
        {{"--bogus"}, "", "unknown option"},
        {{"-o"}, "", "missing value"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Arguments, c.Input);
        EXPECT_EQ(run.Status, UsageOrInputError) << c.Message;
        // Looked for as a part, since the messages carry more around it, such as the input's name
        // or its folder.
        EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
    }
}

// An output that is also an input must be refused however the two are named: by the same path,
// through a link on either side, or as the file a shell has put on standard input. The last cannot
// be seen from the arguments, so only the identities can tell it.
TEST(RunBatch, NeverOverwritesAnInput) {
    const TTempDir folder;
    const std::string input = folder / "in.csv";
    const std::string text = ManyRows(2);
    WriteFile(input, text);
    // Given to create_symlink so that a failure is noted here and does not throw; the cases that
    // need the link are then skipped and the others still run.
    std::error_code noLinks; // Wine, for one, has no symbolic links
    std::filesystem::create_symlink(input, folder / "link.csv", noLinks);
    struct {
        std::vector<std::string> Arguments;
        bool InputIsStandardInput;
        bool NeedsLink;
    } const cases[] = {
        {{input, "-o", input}, false, false},
        {{input, "-o", folder / "link.csv"}, false, true},
        {{folder / "link.csv", "-o", input}, false, true},
        {{"-o", input}, true, false}, // tarnel-batch -o in.csv < in.csv
    };
    for (const auto& c : cases) {
        if (c.NeedsLink && noLinks) {
            continue;
        }
        std::istringstream in(text);
        std::ostringstream out;
        std::ostringstream err;
        // The string stream has no file behind it, so the shell's "< in.csv" is imitated by
        // passing the input file's identity as that of standard input. In the other cases both
        // identities stay empty and the refusal has to come from the paths.
        const int status = RunBatch(
            c.Arguments, in, out, err,
            {c.InputIsStandardInput ? IdentityOfPath(input) : std::optional<TFileIdentity>(), std::nullopt});
        EXPECT_EQ(status, UsageOrInputError) << c.Arguments.back();
        EXPECT_NE(err.str().find("will not overwrite the input"), std::string::npos) << err.str();
        // Checked after each case, since a refusal that came after the file had been opened for
        // writing would still have emptied it.
        EXPECT_EQ(ReadFile(input), text);
    }
}

TEST(RunBatch, NoticesStandInTheirOwnColumnAndTheRowStillCounts) {
    // The first row is heavier than the 40 kg the table goes up to, the second has a stack count
    // of 0. Both are still calculated, so the status stays AllRowsCalculated: a notice warns about
    // a result and does not make the row a failed one.
    const TRun english = RunTool({}, kHeader + "400,300,250,50,2,1,0\n400,300,250,3,2,0,0\n");
    EXPECT_EQ(english.Status, AllRowsCalculated) << english.Errors;
    EXPECT_NE(english.Output.find(",grade,error,notice\r\n"), std::string::npos) << english.Output;
    // Quoted for its ';', on which a spreadsheet's import also splits.
    EXPECT_NE(english.Output.find(",,\"Масса нетто больше 40 кг — за пределами таблицы; требования к "
                                  "продавливанию и разрыву взяты из последней строки.\"\r\n"),
              std::string::npos)
        << english.Output;
    EXPECT_NE(english.Output.find(",Т-21,,Число ящиков в штабеле меньше 1: усилие не имеет смысла.\r\n"),
              std::string::npos)
        << english.Output;
    // Russian titles in the input give Russian titles for the result columns. The negative length
    // and the negative mass each bring a notice without stopping the calculation.
    const TRun russian = RunTool({}, "длина;ширина;высота;масса;срок;штабель;тип\n-400;300;250;-3;2;8;0\n");
    EXPECT_EQ(russian.Status, AllRowsCalculated) << russian.Errors;
    EXPECT_NE(russian.Output.find(";марка;ошибка;замечание\r\n"), std::string::npos) << russian.Output;
    // Both notices, in their order, joined by a space.
    EXPECT_NE(russian.Output.find(";;Размеры ящика должны быть больше нуля. Масса нетто отрицательна.\r\n"),
              std::string::npos)
        << russian.Output;
}

// Also a name outside Windows' ANSI code page: names are UTF-8 on every system.
TEST(RunBatch, WritesToTheNamedFile) {
    for (const std::string name : {"out.csv", "расчёт.csv"}) {
        const TTempDir folder;
        const std::string output = folder / name;
        WriteFile(output, "precious\n");
        // The width of 0 makes the row fail, yet the named file is replaced: a failed row counts
        // as output, with its error in its own column, and only a fault of the whole run keeps the
        // old file. "-" names standard input as the list.
        const TRun run = RunTool({"-o", output, "-"}, kHeader + "400,0,250,3,2,8,0\n");
        EXPECT_EQ(run.Status, SomeRowsFailed) << name;
        EXPECT_TRUE(run.Output.empty()) << name;
        const std::string text = ReadFile(output);
        EXPECT_NE(text.find("381.1185,31.251717,,,,,Floating point division by zero"), std::string::npos)
            << text;
        // The output's own name must be the single one left, so the temporary file beside it has
        // been renamed into place and not copied.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
    }
}

TEST(RunBatch, SeveralInputsFollowTheFirstOnesHeaderSeparatorAndEncoding) {
    const TTempDir folder;
    const std::string header = "length;width;height;net_mass;storage_term;stack_count;board_type\n";
    // The first input sets the form of the whole output: UTF-8 with a byte-order mark, ';' between
    // fields and the titles written once.
    WriteFile(folder / "first.csv", "\xEF\xBB\xBF" + header + "400;300;250;3;2;8;0\n");
    // Windows-1251, its board type in words: read in its own encoding, answered in the first's.
    WriteFile(folder / "second.csv",
              header + "400;300;250,5;3;2;8;\xCF\xFF\xF2\xE8\xF1\xEB\xEE\xE9\xED\xFB\xE9\n");
    const TRun run = RunTool({folder / "first.csv", folder / "second.csv"});
    EXPECT_EQ(run.Status, AllRowsCalculated) << run.Errors;
    // The board type arrives as Windows-1251 bytes and leaves as UTF-8 text, and the second file
    // adds neither a header nor a mark of its own. Fields with a decimal comma are quoted even
    // though the separator is ';'.
    EXPECT_EQ(run.Output,
              "\xEF\xBB\xBF"
              "length;width;height;net_mass;storage_term;stack_count;board_type;compression_force;"
              "stack_load;edge_crush;burst;crease_tear;grade;error;notice\r\n"
              "400;300;250;3;2;8;0;\"381,1185\";\"31,251717\";\"2,2\";\"0,7\";4;Т-21;;\r\n"
              "400;300;\"250,5\";3;2;8;Пятислойный;\"381,1185\";\"31,251717\";\"2,2\";\"0,7\";4;П-31;;\r\n");
    // A later header must be the first one's.
    WriteFile(folder / "other.csv",
              "length;width;height;net_mass;storage_term;stack_count;board_type;note\n");
    // One extra column, "note", is enough to refuse the second file: its rows would no longer line
    // up under the titles already taken from the first.
    const TRun mismatch = RunTool({folder / "first.csv", folder / "other.csv"});
    EXPECT_EQ(mismatch.Status, UsageOrInputError);
    EXPECT_NE(mismatch.Errors.find("other.csv: the header differs from the first input's"), std::string::npos)
        << mismatch.Errors;
}

#ifndef _WIN32
// The old file has mode 0640. TOutputFile writes to a new temporary file made with 0600, so the
// group's right to read survives only because Commit copies the replaced file's mode before the
// rename.
TEST(RunBatch, AReplacedFileKeepsItsMode) {
    const TTempDir folder;
    const std::string output = folder / "out.csv";
    WriteFile(output, "old\n");
    std::filesystem::permissions(output, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    EXPECT_EQ(RunTool({"-o", output, "-"}, kHeader + "400,300,250,3,2,8,0\n").Status, AllRowsCalculated);
    EXPECT_NE(ReadFile(output).find("Т-21"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(output).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
}
#endif

// Each way of failing comes at a different moment: before any reading, in the middle of a file, in
// the middle of standard input, or while the options are read. In each the old bytes must stay and
// no temporary file may remain.
TEST(RunBatch, AFailedRunLeavesTheNamedFileAsItWas) {
    const TTempDir folder;
    const std::string output = folder / "prev.csv";
    const std::string precious = "precious\r\nbytes,\"kept\"\n";
    const std::string malformed = folder / "malformed.csv";
    WriteFile(malformed, kHeader + "400,300,250,3,2,8,0\n1,2\n");
    struct {
        const char* Name;
        std::vector<std::string> Arguments;
        // npos means that the stream never fails; 100000 falls well inside the 400,065 bytes that
        // ManyRows(20000) makes.
        std::size_t FailAt; // standard input fails to read after this many bytes
        const char* Message;
    } const cases[] = {
        {"missing input", {"-o", output, folder / "nope.csv"}, std::string::npos, "read error: No such file"},
        {"malformed line", {"-o", output, malformed}, std::string::npos, "malformed CSV line"},
        {"read error", {"-o", output, "-"}, 100000, "read error: Input/output error"},
        {"unknown option", {"-o", output, "--bogus"}, std::string::npos, "unknown option"},
    };
    for (const auto& c : cases) {
        WriteFile(output, precious);
        // Made anew for each case, as a stream that has failed or been read to the end cannot
        // serve the next one. It matters to the case that names "-" as its input.
        TFailingStreamBuf buffer(ManyRows(20000), c.FailAt);
        std::istream in(&buffer);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunBatch(c.Arguments, in, out, err), UsageOrInputError) << c.Name;
        EXPECT_NE(err.str().find(c.Message), std::string::npos) << c.Name << ": " << err.str();
        EXPECT_EQ(ReadFile(output), precious) << c.Name;
        // The list has exactly the two files the test made itself: a ".tmp-" file next to prev.csv
        // would show that the unfinished output was not removed.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"malformed.csv", "prev.csv"})) << c.Name;
    }
}

TEST(RunBatch, AReadErrorStopsTheOutputAtARecordBoundary) {
    TFailingStreamBuf buffer(ManyRows(20000), 1 << 17);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunBatch({}, in, out, err), UsageOrInputError);
    EXPECT_NE(err.str().find("standard input: line 6552: read error: Input/output error; the output stops "
                             "after the last complete row"),
              std::string::npos)
        << err.str();
    const std::string text = out.str();
    const std::string row = "400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,,\r\n";
    const std::size_t header = text.find("\r\n") + 2;
    // The rows are identical, so the text after the header must be a whole multiple of one row's
    // length; a cut row would leave a remainder. The next check then makes sure that the last of
    // them is a proper row and not some other text of a fitting length.
    EXPECT_EQ((text.size() - header) % row.size(), 0u);
    EXPECT_EQ(text.substr(text.size() - row.size()), row);
}

TEST(RunBatch, AWriteErrorStopsTheRunAtOnce) {
#ifdef __linux__
    const std::string input = ManyRows(500000); // 10 MB
    TFailingStreamBuf buffer(input, std::string::npos);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    // /dev/full accepts an open and refuses each write for want of space. As a device it is not a
    // regular file, so TOutputFile writes to it directly, without a temporary file, and the error
    // comes from the first block and not from the commit.
    EXPECT_EQ(RunBatch({"-o", "/dev/full"}, in, out, err), UsageOrInputError);
    EXPECT_NE(err.str().find("write error: No space left on device"), std::string::npos) << err.str();
    // Input goes in chunks of 64 KiB and output in blocks of 1 MiB, here three times as many bytes
    // as the rows read: the run stops at its first block, within seven chunks.
    EXPECT_LE(buffer.Consumed(), 7u * 64 * 1024) << "of " << input.size();
#else
    GTEST_SKIP() << "needs /dev/full";
#endif
}

// Calls CalculateRow directly, since the field holds a NUL and a tab and the test is about the
// error text alone, not about how such a field gets through a CSV file.
TEST(RunBatch, ErrorColumnQuotesABadFieldReadably) {
    struct {
        std::string Length;
        std::string Error;
    } const cases[] = {
        // The excerpt's rules are the number text's; this checks the error column quotes it.
        {std::string("400\0\t5", 6), "'400\\0\\t5' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> row{c.Length, "300", "250", "3", "2", "8", "0"};
        spreadsheet::TColumnMap columns;
        // Tells the calculation that column k is at position k, which holds because the row above
        // lists its fields in the map's own order.
        for (std::size_t k = 0; k < columns.Index.size(); ++k) {
            columns.Index[k] = k;
        }
        const spreadsheet::TRowResult result =
            spreadsheet::CalculateRow(row, columns, spreadsheet::TNumberStyle{});
        EXPECT_TRUE(result.Failed);
        EXPECT_EQ(result.Fields[spreadsheet::ErrorColumn], c.Error);
    }
}

// The limits of a signed 32-bit number: -2147483648 is the lowest and is accepted, 2147483648 is
// one past the highest and is refused. Spaces around the number are ignored. An empty count is an
// error here because the list has no pallet columns from which it could be worked out.
TEST(RunBatch, StackCountTakesAnyWholeThirtyTwoBitNumber) {
    const std::string& header = kHeader;
    struct {
        const char* Count;
        const char* Error;
    } const cases[] = {// The whole-number reader's table has the spellings; these check the column.
                       {" 8 ", ""},
                       {"-2147483648", ""},
                       {"2147483648", "'2147483648' is not a valid integer value"},
                       {"", "'' is not a valid integer value"}};
    for (const auto& c : cases) {
        const TRun run = RunTool({}, header + "400,300,250,3,2," + c.Count + ",0\n");
        std::istringstream output(run.Output);
        spreadsheet::TCsvReader reader(output, ',');
        std::vector<std::string> record;
        // The first Next reads the header and the second the row; && keeps them in that order and
        // stops if the header is already missing.
        ASSERT_TRUE(reader.Next(record) && reader.Next(record)) << run.Output;
        // Seven input columns come first, so the result columns start at index 7 in this list, not
        // at 8 as in the fixtures with a name.
        EXPECT_EQ(record.at(7 + spreadsheet::ErrorColumn), c.Error) << c.Count;
    }
}

TEST(RunBatch, HelpListsEveryNameAndVersionNamesTheProgram) {
    const TRun help = RunTool({"--help"});
    // The status doubles as the exit status for success, so asking for help or for the version
    // counts as a run without errors.
    EXPECT_EQ(help.Status, AllRowsCalculated);
    // Words that the help has to contain: options, column names in both languages, accepted texts
    // and the pallet's columns. A column added to the tool without a line in the help is not
    // noticed here until its name is added to this list.
    for (const char* word : {"storage_term",      "--decimal-comma",
                             "-o FILE",           "--encoding",
                             "--output-encoding", "Example",
                             "Exit status",       "длина",
                             "масса нетто",       "срок хранения",
                             "число ящиков",      "штабель",
                             "тип картона",       "не оговорен",
                             "Пятислойный",       "ошибка",
                             "board_thickness",   "pallet_height",
                             "load_height",       "pallets_stacked",
                             "толщина картона",   "поддонов в штабеле",
                             "outer_length",      "boxes_per_layer",
                             "bct_estimate",      "bct_margin",
                             "наружная длина",    "запас прочности"}) {
        EXPECT_NE(help.Output.find(word), std::string::npos) << word;
    }
    const TRun version = RunTool({"--version"});
    EXPECT_EQ(version.Status, AllRowsCalculated);
    // The macro must be a string literal, since it is joined to its neighbours when compiled.
    EXPECT_EQ(version.Output, "tarnel-batch " TARNEL_VERSION "\n");
}

// The pallet's columns: what each row asks for, in both languages; a list without them as before.
TEST(RunBatch, PalletColumnsWorkTheStackCountOutAndAddTheirOwn) {
    // Eight boxes, each with its own mix of pallet fields. An empty stack_count asks for it to be
    // worked out, a typed one is kept. The pallet's size is written with a Latin x, a Cyrillic х
    // and a multiplication sign, and the three must read alike.
    const TRun run = RunTool(
        {}, "name,length,width,height,net_mass,storage_term,stack_count,board_type,pallet,pallet_height,"
            "load_height,pallets_stacked,board_thickness\n"
            "from the load,400,300,250,3,2,,0,1200x800,,1800,2,\n"
            "exactly six layers,400,300,260,3,2,,0,1200х800,,1800,,\n"
            "count given,400,300,250,3,2,8,0,,,,,\n"
            "thicker board,400,300,250,3,2,,0,1200×1000,144,1800,1,5\n"
            "taller than the load,400,300,1700,3,2,,0,,,1800,,\n"
            "no pallet size,400,300,250,3,2,8,0,12x,,,,\n"
            "no pallets,400,300,250,3,2,,0,,,1800,0,\n"
            "weak box,600,400,400,15,2,40,0,,,,,\n");
    EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
    const auto rows = RowsByName(run.Output, ',');
    const std::vector<std::string>& header = rows.at("name");
    // Thirteen input columns, then the eight usual results from index 13, then the pallet's eight
    // from index 21 to 28. The offsets 13 and 21 used below come from this.
    ASSERT_EQ(header.size(), 13u + 8 + 8);
    EXPECT_EQ(header[21], "outer_length");
    EXPECT_EQ(header[28], "bct_margin");
    const std::string stackNotice = "Число ящиков в штабеле по поддону: ";
    struct TCase {
        const char* Name;
        // The force grows with the boxes above the lowest one, at 54.4455 for each with this 3 kg
        // box: a count of 6 gives 5 × 54.4455 = 272.2275, 8 gives 381.1185 and 12 gives 598.9005.
        // So the force shows which count was used, even when it was not typed.
        const char* Force;              // the stack count worked out shows in the force
        std::vector<std::string> Added; // the eight columns
        std::string Error;
        std::string Notice; // its start
    };
    // The outer size adds twice the board's thickness to length and width and four times to the
    // height: at 4 mm, 400 × 300 × 250 becomes 408 × 308 × 266, at 5 mm 410 × 310 × 270. With no
    // pallet height given 144 is taken, so a load height of 1800 leaves 1656, and 1656 / 266 gives
    // six layers; two pallets on each other make a stack of 12. The last field is the strength
    // over the force: 3675 / 10616.8725 is about 0.35.
    const TCase cases[] = {
        {"from the load",
         "598.9005",
         {"408", "308", "266", "6", "6", "36", "966", "1.61"},
         "",
         stackNotice + "12 (6 слоёв × 2 поддона)"},
        // 1656 mm of room over boxes 260 + 16 mm high: six layers exactly.
        {"exactly six layers",
         "272.2275",
         {"408", "308", "276", "6", "6", "36", "966", "3.55"},
         "",
         stackNotice + "6"},
        {"count given", "381.1185", {"408", "308", "266", "", "", "", "966", "2.54"}, "", ""},
        {"thicker board",
         "272.2275",
         {"410", "310", "270", "8", "6", "48", "1080", "3.97"},
         "",
         stackNotice + "6"},
        {"taller than the load",
         "",
         {"", "", "", "", "", "", "", ""},
         "the box's outer height does not fit under the load height",
         ""},
        {"no pallet size",
         "",
         {"", "", "", "", "", "", "", ""},
         "'12x' is not a valid pallet (length x width)",
         ""},
        {"no pallets", "", {"", "", "", "", "", "", "", ""}, "'0' is not a valid integer value", ""},
        {"weak box",
         "10616.8725",
         {"608", "408", "416", "", "", "", "3675", "0.35"},
         "",
         "Усилие сжатия больше 5000 Н"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string>& row = rows.at(c.Name);
        EXPECT_EQ(row[13], c.Force);
        EXPECT_EQ(row[13 + spreadsheet::ErrorColumn], c.Error);
        // Compared by its start only, because a row can have further notices after this one. An
        // empty expected text matches any notice, so rows with "" here say nothing about that
        // column.
        EXPECT_TRUE(row[13 + spreadsheet::NoticeColumn].starts_with(c.Notice))
            << row[13 + spreadsheet::NoticeColumn];
        // Takes everything from index 21 to the end, so a column too many or too few fails as
        // well. A row with an error must have all eight of them empty.
        EXPECT_EQ(std::vector<std::string>(row.begin() + 21, row.end()), c.Added);
    }
    // A margin of 0.35 brings a second notice after the one about the force; the table above
    // compares only the first, so this one is looked for on its own.
    EXPECT_NE(rows.at("weak box")[13 + spreadsheet::NoticeColumn].find("Запас прочности марки Т-27 меньше 1"),
              std::string::npos);

    // In Russian, after a Russian header; and nothing of them where the header names none.
    const TRun russian =
        RunTool({}, "Длина;Ширина;Высота;Масса;Срок;Число ящиков;Тип картона;Поддон;Высота пакета\n"
                    "400;300;250;3;2;;0;1200x800;1800\n");
    // The names follow the header's language in this block of columns too. This list has no column
    // for the pallet's height or for the number of pallets, so 144 and a single pallet are
    // assumed: six layers, a force of 272.2275 and a margin of 3,55.
    EXPECT_NE(russian.Output.find(";наружная длина;наружная ширина;наружная высота;ящиков в слое;слоёв;"
                                  "ящиков на поддоне;прочность по Мак-Ки;запас прочности\r\n"),
              std::string::npos)
        << russian.Output;
    EXPECT_NE(russian.Output.find(";408;308;266;6;6;36;966;\"3,55\"\r\n"), std::string::npos)
        << russian.Output;
    // A thickness's decimal comma, a list's only one, makes the results' mark a comma too, as a
    // spreadsheet that saved it reads them back.
    const TRun comma = RunTool({}, kHeader.substr(0, kHeader.size() - 1) + ",board_thickness\n" +
                                       "400,300,250,3,2,8,0,\"4,5\"\n");
    // A thickness of 4.5 adds 9 to length and width and 18 to the height: 409, 309 and 268. The
    // three empty fields are boxes per layer, layers and boxes per pallet, which stay blank where
    // the row gives neither a pallet nor a load height.
    EXPECT_NE(comma.Output.find(
                  ",\"381,1185\",\"31,251717\",\"2,2\",\"0,7\",4,Т-21,,,409,309,268,,,,1025,\"2,69\"\r\n"),
              std::string::npos)
        << comma.Output;
    // A list without any of the pallet's columns must come out byte for byte as the plain list
    // near the top of these tests does, with no empty columns added.
    const TRun plain = RunTool({}, kHeader + "400,300,250,3,2,8,0\n");
    EXPECT_EQ(plain.Output,
              "length,width,height,net_mass,storage_term,stack_count,board_type,compression_force,"
              "stack_load,edge_crush,burst,crease_tear,grade,error,notice\r\n"
              "400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,,\r\n");
}

// The box of the worked example, 408 × 308 × 266 outside (S = 4 mm), one row at a time: the stack
// count from the heights on both sides of their bounds, the pallet in each spelling, and each field
// refused as the others are.
TEST(RunBatch, PalletColumnsAtTheirBoundsAndRefused) {
    // Twelve columns. A case supplies the last seven, from stack_count on, so a Row that starts
    // with a comma leaves the stack count empty and one that starts with "8," types it.
    const std::string header = "length,width,height,net_mass,storage_term,stack_count,board_type,"
                               "board_thickness,pallet,pallet_height,load_height,pallets_stacked\n";
    struct {
        const char* Row; // after "400,300,250,3,2,"
        const char* Error;
        // The eight columns joined by commas. Seven commas alone stand for eight empty fields,
        // which is what a refused row must give.
        const char* Added;  // outer size, per layer, layers, per pallet, McKee's strength and margin
        const char* Notice; // a part of it
    } const cases[] = {
        // 144 + 6 × 266: exactly six layers; a tenth of a millimetre less, five.
        {",0,,1200x800,,1740,", "", "408,308,266,6,6,36,966,3.55", "по поддону: 6 (6 слоёв × 1 поддон)"},
        {",0,,1200x800,,1739.9,", "", "408,308,266,6,5,30,966,4.44", "по поддону: 5 (5 слоёв × 1 поддон)"},
        // 144 + 266: one layer, whose force is 0 and has no margin; a tenth less, none.
        {",0,,,,410,", "", "408,308,266,6,1,6,966,", "по поддону: 1 (1 слой × 1 поддон)"},
        {",0,,,,409.9,", "the box's outer height does not fit under the load height", ",,,,,,,", ""},
        {",0,,1200x800,0,1596,", "", "408,308,266,6,6,36,966,3.55", "по поддону: 6"},
        {"8,0,,1200x800,,1740,", "", "408,308,266,6,6,36,966,2.54", ""}, // a count typed wins
        {",0,,,,1740,2147483647", "the stack count worked out of the pallet is too large", ",,,,,,,", ""},
        // The pallet in any spelling of the sign.
        {"8,0,,1200х800,,,", "", "408,308,266,6,6,36,966,2.54", ""},
        {"8,0,,1200 X 800,,,", "", "408,308,266,6,6,36,966,2.54", ""},
        {"8,0,,1200 × 1000,,,", "", "408,308,266,8,6,48,966,2.54", ""},
        // The board's thickness, and the board type's own; a thickness of 0 makes McKee's strength 0.
        {"8,0,5,,,,", "", "410,310,270,,,,1080,2.83", ""},
        {"8,1,,,,,", "", "414,314,278,,,,2906,7.62", ""},
        {"8,0,0,,,,", "", "400,300,250,,,,0,0", "Запас прочности марки Т-21 меньше 1"},
        // Refused, each in the error column.
        {"8,0,,1200x,,,", "'1200x' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,,x800,,,", "'x800' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,,1200/800,,,", "'1200/800' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,,1200x800x144,,,", "'1200x800x144' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,,0x800,,,", "'0x800' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,,europallet,,,", "'europallet' is not a valid pallet (length x width)", ",,,,,,,", ""},
        {"8,0,-1,,,,", "'-1' is not a valid size", ",,,,,,,", ""},
        {"8,0,four,,,,", "'four' is not a valid floating point value", ",,,,,,,", ""},
        {"8,0,,1200x800,-1,,", "'-1' is not a valid size", ",,,,,,,", ""},
        {"8,0,,,,0,", "'0' is not a valid size", ",,,,,,,", ""},
        {"8,0,,1200x800,,,0", "'0' is not a valid integer value", ",,,,,,,", ""},
        {"8,0,,1200x800,,,1.5", "'1.5' is not a valid integer value", ",,,,,,,", ""},
        // Checked too where the row gives neither a pallet nor a load height, and nothing is planned.
        {"8,0,,,-1,,", "'-1' is not a valid size", ",,,,,,,", ""},
        {"8,0,,,high,,", "'high' is not a valid floating point value", ",,,,,,,", ""},
        {"8,0,,,,,0", "'0' is not a valid integer value", ",,,,,,,", ""},
        {"8,0,,,150,,2", "", "408,308,266,,,,966,2.54", ""},
    };
    // Index of the first result column, after the twelve inputs; the pallet's own columns follow
    // ResultColumns.size() further on.
    constexpr std::size_t kResults = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        // One run for each case, so that a refused row cannot affect the status or the decimal
        // mark of another.
        const TRun run = RunTool({}, header + "400,300,250,3,2," + c.Row + "\n");
        std::istringstream output(run.Output);
        spreadsheet::TCsvReader reader(output, ',');
        std::vector<std::string> record;
        ASSERT_TRUE(reader.Next(record) && reader.Next(record)) << run.Output;
        ASSERT_EQ(record.size(), kResults + spreadsheet::ResultColumns.size() + 8);
        EXPECT_EQ(record[kResults + spreadsheet::ErrorColumn], c.Error);
        std::string added;
        // The comma is left out before the first column only, which takes the test on k as well as
        // on the text. When the first field is empty, added is still empty at the second, and
        // without the test on k that comma would be dropped: eight empty fields would join to ""
        // and not to ",,,,,,,".
        for (std::size_t k = kResults + spreadsheet::ResultColumns.size(); k < record.size(); ++k) {
            added +=
                (added.empty() && k == kResults + spreadsheet::ResultColumns.size() ? "" : ",") + record[k];
        }
        EXPECT_EQ(added, c.Added);
        const std::string& notice = record[kResults + spreadsheet::NoticeColumn];
        // An empty expected notice is found in any text, so this check alone would pass for it.
        // The branch below then asks for something definite: that no stack count was reported as
        // worked out from the pallet.
        EXPECT_NE(notice.find(c.Notice), std::string::npos) << notice;
        if (*c.Notice == '\0') {
            EXPECT_EQ(notice.find("по поддону"), std::string::npos) << notice;
        }
    }
}

// The window's labels name the pallet's columns too, as the journal's name the others.
TEST(RunBatch, PalletColumnsGoByTheWindowsLabels) {
    // The titles carry units after a comma, such as ", мм", and must still be recognised. 1740
    // less 144 is exactly six layers of 266, and two pallets make a stack of 12, so the margin is
    // 1,61, with a comma because the fields are separated by ';'.
    const TRun run =
        RunTool({}, "Длина;Ширина;Высота;Масса;Срок;Число ящиков;Тип картона;Толщина картона, мм;"
                    "Поддон, мм;Высота поддона, мм;Высота пакета с поддоном, мм;Поддонов в штабеле, шт\n"
                    "400;300;250;3;2;;0;4;1200x800;144;1740;2\n");
    EXPECT_EQ(run.Status, AllRowsCalculated) << run.Errors;
    EXPECT_NE(run.Output.find(";наружная длина;"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(";408;308;266;6;6;36;966;\"1,61\"\r\n"), std::string::npos) << run.Output;
}

// The files Russian offices save, each checked byte for byte: encoding, byte-order mark,
// separator, decimal mark, the language of the result columns.
TEST(RunBatch, SpreadsheetFilesComeBackInTheirOwnForm) {
    // Each fixture has a file beside it with the output expected from it. The summary goes to the
    // error stream, where skipped empty rows are counted apart from the rows themselves.
    struct {
        const char* Fixture;
        TBatchStatus Status;
        const char* Summary;
    } const cases[] = {
        {"ru-cp1251", SomeRowsFailed, "4 rows, 1 with an error, 1 empty row skipped"},
        {"bom-utf8", AllRowsCalculated, "2 rows, 0 with an error"},
        {"blank-rows-mixed-case", AllRowsCalculated, "2 rows, 0 with an error, 2 empty rows skipped"},
        // Boxes where plain double or quad precision would give other figures or grades.
        {"precision-edges", AllRowsCalculated, "8 rows, 0 with an error"},
        // Columns whose names are near the pallet's, passed through as they always were.
        {"near-pallet-names", SomeRowsFailed, "3 rows, 1 with an error"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool({kFixtures + "/" + c.Fixture + ".csv"});
        EXPECT_EQ(run.Status, c.Status) << c.Fixture << ": " << run.Errors;
        // ReadFile opens in binary and the strings are compared whole, so a changed line end, a
        // lost byte-order mark or other quoting fails here. After an intended change of the
        // output's form the .expected.csv files have to change with it.
        EXPECT_EQ(run.Output, ReadFile(kFixtures + "/" + c.Fixture + ".expected.csv")) << c.Fixture;
        EXPECT_NE(run.Errors.find(c.Summary), std::string::npos) << run.Errors;
    }
    // Some spot checks of what the expected files hold.
    const std::string cp1251 = ReadFile(kFixtures + "/ru-cp1251.expected.csv");
    EXPECT_NE(cp1251.find(";\"381,1185\";\"31,251717\";\"2,2\";\"0,7\";4;\xD2-21;;\r\n"),
              std::string::npos);                                        // Т-21 in CP1251
    EXPECT_NE(cp1251.find(";\xEC\xE0\xF0\xEA\xE0;"), std::string::npos); // "марка"
    // starts_with includes the mark's three bytes, so an expected file saved again by an editor
    // that drops the mark is noticed.
    EXPECT_TRUE(ReadFile(kFixtures + "/bom-utf8.expected.csv").starts_with("\xEF\xBB\xBFname,length"));
}

TEST(RunBatch, AByteOrderMarkLeadsAnOutputOfManyBlocksOnce) {
    // 50,000 rows of 58 bytes are about 2.9 MB of output, so it leaves in more than two blocks of
    // 1 MiB. The check on the size keeps the test meaningful should the rows ever become shorter.
    const std::string rows = ManyRows(50000); // rows held back and written 1 MiB at a time
    const TRun plain = RunTool({}, rows);
    const TRun marked = RunTool({}, "\xEF\xBB\xBF" + rows);
    ASSERT_GT(plain.Output.size(), 2u << 20);
    // One comparison covers three mistakes: no mark at the start, a mark repeated at a later
    // block, and a mark that changes how the first column's name is read.
    EXPECT_EQ(marked.Output, "\xEF\xBB\xBF" + plain.Output);
}

// The header lacks required columns, which is known before the first output. The mark must
// therefore wait for an accepted header and not be sent as soon as the input shows one.
TEST(RunBatch, AFailedHeaderWritesNothingNotEvenTheByteOrderMark) {
    const TRun run = RunTool({}, "\xEF\xBB\xBFlength,width\n1,2\n");
    EXPECT_EQ(run.Status, UsageOrInputError);
    EXPECT_EQ(run.Output, "");
}

TEST(RunBatch, EncodingsCanBeNamed) {
    const std::string cp1251 = kFixtures + "/ru-cp1251.csv";
    // The named encoding overrides what the bytes suggest. The first byte that does not fit is in
    // the header, so the run stops; in a later row the same fault would spoil that row alone.
    const TRun asUtf8 = RunTool({"--encoding", "utf-8", cp1251});
    EXPECT_EQ(asUtf8.Status, UsageOrInputError);
    EXPECT_NE(asUtf8.Errors.find("ru-cp1251.csv: line 1: the byte 0xCD is not valid UTF-8"),
              std::string::npos)
        << asUtf8.Errors;
    const TRun toUtf8 = RunTool({"--output-encoding", "utf-8", cp1251});
    EXPECT_NE(toUtf8.Output.find(";Т-21;;\r\n"), std::string::npos);
    // Made from Windows-1251, UTF-8 gets the byte-order mark that Excel needs to read it.
    EXPECT_TRUE(toUtf8.Output.starts_with("\xEF\xBB\xBF"));
    // The other direction: a mark in the input is not passed on, as Windows-1251 has none, and the
    // output starts with the first title.
    const TRun bomToCp1251 = RunTool({"--output-encoding", "cp1251", kFixtures + "/bom-utf8.csv"});
    EXPECT_TRUE(bomToCp1251.Output.starts_with("name,"));
    EXPECT_NE(bomToCp1251.Output.find("\xFF\xF9\xE8\xEA,400"), std::string::npos); // "ящик"
    EXPECT_EQ(RunTool({"--encoding", "koi8-r"}).Status, UsageOrInputError);
    // A list saved as Windows-1251 after a UTF-8 byte-order mark (as some editors do) reads as one.
    const TRun marked =
        RunTool({"--encoding", "cp1251"}, "\xEF\xBB\xBF" + ReadFile(kFixtures + "/ru-cp1251.csv"));
    EXPECT_EQ(marked.Output, ReadFile(kFixtures + "/ru-cp1251.expected.csv")) << marked.Errors;
}

// Once the header is read, a byte that does not decode costs one row: the row is written with an
// error naming the line and the byte, and the rows around it are calculated as usual. The cases
// place the byte where counting lines or cutting the input into chunks could go wrong.
TEST(RunBatch, AByteThatDoesNotDecodeSpoilsOnlyItsRow) {
    const std::string row = "400,300,250,3,2,8,0\n";
    // Put at `offset` of the input, the chunk read from it is cut there.
    const auto padded = [&](std::size_t offset, const std::string& at) {
        std::string text = ManyRows(3000);
        text += "400,300,250,3,2,8,";
        return text + std::string(offset - text.size(), ' ') + at;
    };
    struct TCase {
        const char* What;
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Error;  // in the error column of the row
        std::string Echoed; // the row's inputs as written
        std::size_t Rows;   // rows written, the spoiled one among them
    };
    const std::vector<TCase> cases{
        {"late in a UTF-8 list",
         {},
         ManyRows(4000) + "400,300,250,3,2,8,\xD2\xF0\n" + row,
         "line 4002: the byte 0xD2 is not valid UTF-8 (try --encoding cp1251)",
         "400,300,250,3,2,8,\uFFFD\uFFFD,",
         4002},
        {"no Windows-1251 character",
         {"--encoding", "cp1251"},
         kHeader + row + "400,300,250,3,2,8,\x98\n" + row,
         "line 3: the byte 0x98 is not a Windows-1251 character",
         "400,300,250,3,2,8,?,",
         3},
        {"after a chunk of line breaks",
         {},
         kHeader + std::string(70000, '\n') + "400,300,250,3,2,8,\xD2\n" + row,
         "line 70002: the byte 0xD2 is not valid UTF-8",
         "400,300,250,3,2,8,\uFFFD,",
         2},
        {"lines ended by CR",
         {"--encoding", "utf-8"},
         "length,width,height,net_mass,storage_term,stack_count,board_type\r" + std::string(row, 0, 19) +
             "\r400,300,250,3,2,8,\xE4\r" + std::string(row, 0, 19) + "\r",
         "line 3: the byte 0xE4 is not valid UTF-8",
         "400,300,250,3,2,8,\uFFFD,",
         3},
        {"in the second line of a quoted field",
         {"--encoding", "utf-8"},
         kHeader + "400,300,250,3,2,8,\"0\n\xE4\"\n" + row,
         "line 3: the byte 0xE4 is not valid UTF-8",
         "400,300,250,3,2,8,\"0\n\uFFFD\",",
         2},
        {"first in the second chunk",
         {},
         padded(65536, "\xE4\n") + row,
         "line 3002: the byte 0xE4 is not valid UTF-8",
         "\uFFFD,",
         3002},
        {"a sequence begun at the first chunk's end",
         {},
         padded(65535, "\xD0X\n") + row,
         "line 3002: the byte 0xD0 is not valid UTF-8",
         "\uFFFDX,",
         3002},
        {"a CRLF across the chunks",
         {},
         padded(65534, "0\r\n\xE4,300,250,3,2,8,0\n") + row,
         "line 3003: the byte 0xE4 is not valid UTF-8",
         "\uFFFD,300,250,3,2,8,0,",
         3003},
        {"at the very end",
         {"--encoding", "utf-8"},
         kHeader + row + "400,300,250,3,2,8,\xD0",
         "line 3: the byte 0xD0 is not valid UTF-8",
         "400,300,250,3,2,8,\uFFFD,",
         2},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.What);
        const TRun run = RunTool(test.Arguments, test.Input);
        EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
        // The spoiled row counts among the rows as well as among the errors, so its place in the
        // output is kept.
        EXPECT_NE(run.Errors.find(std::to_string(test.Rows) + " rows, 1 with an error"), std::string::npos)
            << run.Errors;
        std::istringstream written(run.Output);
        spreadsheet::TCsvReader reader(written, ',');
        std::vector<std::string> record;
        std::size_t spoiled = 0;
        while (reader.Next(record)) {
            // The error is the last column but one and the notice the last. The spoiled row has
            // the expected error and no notice.
            if (record.back().empty() && record[record.size() - 2].starts_with(test.Error)) {
                ++spoiled;
            } else if (reader.RecordLine() != 1) {
                // The header is passed over by its line number, 1, because its own field in this
                // column is the title "error" and not an empty text.
                EXPECT_EQ(record[record.size() - 2], "") << reader.RecordLine(); // no error in any other row
            }
        }
        // Exactly one, so that an error repeated on a neighbouring row fails too. The message
        // shows at most the last 600 bytes, as some of these outputs have thousands of rows; min
        // keeps the subtraction from going below zero for short ones.
        EXPECT_EQ(spoiled, 1u) << run.Output.substr(run.Output.size() -
                                                    std::min<std::size_t>(run.Output.size(), 600));
        // The undecodable byte comes back as a replacement character, U+FFFD in a UTF-8 output and
        // '?' in a Windows-1251 one, which has no such character. The rest of the row is echoed as
        // it was.
        EXPECT_NE(run.Output.find(test.Echoed), std::string::npos);
    }
}

TEST(RunBatch, EncodingIsToldFromTheFirstChunkWhateverItsLength) {
    // A UTF-8 sequence cut by the 64 KiB chunk is still UTF-8: spaces (trimmed away) put the two
    // bytes of "Т" on either side of it.
    std::string utf8 = ManyRows(3000);
    utf8 += "400,300,250,3,2,8,";
    // Fills up to offset 65535, so the first byte of "Т" is the last one of the first chunk.
    // Judged by that chunk alone the text ends in an unfinished sequence, and taking that for an
    // error would make the list look like Windows-1251.
    utf8 += std::string(65535 - utf8.size(), ' ') + "Трехслойный\n";
    const TRun run = RunTool({}, utf8);
    EXPECT_EQ(run.Status, AllRowsCalculated) << run.Errors;
    EXPECT_NE(run.Output.find("Трехслойный,381.1185"), std::string::npos);
}

TEST(RunBatch, SeparatorAndDecimalMarkFollowTheHeader) {
    const std::string semicolons = "length;width;height;net_mass;storage_term;stack_count;board_type\n";
    // Both spellings of two and a half are read in one list, and both give 317.59875, which is
    // 381.1185 × 2.5 / 3. The results take the comma in either row, since the mark is chosen for
    // the whole output and not row by row.
    const TRun both = RunTool({}, semicolons + "400;300;250;2,5;2;8;0\n400;300;250;2.5;2;8;0\n");
    EXPECT_EQ(both.Status, AllRowsCalculated) << both.Output;
    // A field with a comma is quoted in a ';' file too: a spreadsheet's import splits on both.
    EXPECT_NE(both.Output.find("400;300;250;\"2,5\";2;8;0;\"317,59875\";"), std::string::npos) << both.Output;
    EXPECT_NE(both.Output.find("400;300;250;2.5;2;8;0;\"317,59875\";"), std::string::npos) << both.Output;
    // In a ',' file a quoted field may hold the decimal comma; the results then take it too, quoted.
    const TRun commas = RunTool({}, kHeader + "400,300,250,\"2,5\",2,8,0\n");
    EXPECT_EQ(commas.Status, AllRowsCalculated) << commas.Errors;
    EXPECT_NE(commas.Output.find("400,300,250,\"2,5\",2,8,0,\"317,59875\","), std::string::npos)
        << commas.Output;
    // The file is separated by '|', which is not recognised, so its header is one long field. The
    // message must say which separator was assumed and how many columns that made, or it would
    // seem that a column plainly in the file is missing.
    const TRun wrong = RunTool({kFixtures + "/wrong-separator.csv"});
    EXPECT_EQ(wrong.Status, UsageOrInputError);
    EXPECT_NE(wrong.Errors.find("missing column length (fields separated by ','; the header has 1 column: "
                                "\"length|width|height|"),
              std::string::npos)
        << wrong.Errors;
}

// The board type can be given by its number, 0 or 1, by its count of layers, 3 or 5, or in words.
// The words are matched without regard to case or to ё against е, and spaces around a value are
// ignored. The grade tells which type was understood: Т-21 for three layers, П-31 for five.
TEST(RunBatch, ChoicesTakeNumbersAndTextsAnySpelling) {
    const std::string header = "length;width;height;net_mass;storage_term;stack_count;board_type\n";
    struct {
        const char* Term;
        const char* Type;
        const char* Grade;
    } const cases[] = {{" 0 ", "3", "Т-21"},
                       {"ДО 30 ДНЕЙ", "5", "П-31"},
                       {"31-100 дней", " 1 ", "П-31"},
                       {"Не оговорен", "ТРЁХСЛОЙНЫЙ", "Т-21"},
                       {"2", "пятислойный", "П-31"}};
    for (const auto& c : cases) {
        const TRun run = RunTool({}, header + "400;300;250;3;" + c.Term + ";8;" + c.Type + "\n");
        EXPECT_EQ(run.Status, AllRowsCalculated) << c.Term << " " << c.Type << run.Output;
        EXPECT_NE(run.Output.find(std::string(";") + c.Grade + ";;\r\n"), std::string::npos) << run.Output;
    }
    // 3 is a valid board type but not a storage term, and 4 is neither a number nor a layer count
    // of a board type, so each row fails without stopping the run.
    EXPECT_EQ(RunTool({}, header + "400;300;250;3;3;8;0\n").Status, SomeRowsFailed);
    EXPECT_EQ(RunTool({}, header + "400;300;250;3;2;8;4\n").Status, SomeRowsFailed);
}

// A quote left open at the end swallows the rest of the file into one field, commas and all: that
// field says nothing about the decimal mark of the rows before it.
TEST(RunBatch, AnUnclosedQuoteDoesNotChooseTheDecimalMark) {
    // The third line opens a quote that never closes, so its commas end up inside one field. Were
    // that field used to choose the mark, the good row before it would come out with "381,1185" in
    // quotes.
    const TRun run = RunTool({}, kHeader + "400,300,250,3,2,8,0\n\"400,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
    EXPECT_NE(run.Output.find("400,300,250,3,2,8,0,381.1185,"), std::string::npos) << run.Output;
}

// An input field a spreadsheet would run comes back as text; the row's own numbers as they were.
TEST(RunBatch, EchoedFieldsASpreadsheetWouldRunComeBackAsText) {
    const TRun run = RunTool({}, "name,length,width,height,net_mass,storage_term,stack_count,board_type\n"
                                 "=HYPERLINK(\"http://x\"),400,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, AllRowsCalculated) << run.Errors;
    // An apostrophe in front makes the field text for a spreadsheet. The field is then quoted as
    // CSV asks, with its inner quotes doubled, while the numbers after it stay as they came.
    EXPECT_NE(run.Output.find("\r\n\"'=HYPERLINK(\"\"http://x\"\")\",400,300,250,3,2,8,0,381.1185,"),
              std::string::npos)
        << run.Output;
}

// Each row's error quotes its own field: two errors of one length, one with the delimiter in it,
// are each quoted as they need, whichever came first.
TEST(RunBatch, EachErrorIsQuotedAsItNeeds) {
    // "abc" and "a,c" are equally long, so their two messages are as well, and the order abc, a,c,
    // a,c, abc goes from one kind to the other, repeats it and comes back. A quoting decision
    // carried over by length or from the row before would break one of the four.
    const TRun run =
        RunTool({}, kHeader + "abc,300,250,3,2,8,0\n\"a,c\",300,250,3,2,8,0\n\"a,c\",300,250,3,2,8,0\n"
                              "abc,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, SomeRowsFailed) << run.Errors;
    std::istringstream output(run.Output);
    spreadsheet::TCsvReader reader(output, ',');
    std::vector<std::string> record;
    ASSERT_TRUE(reader.Next(record)); // the header
    for (const std::string field : {"abc", "a,c", "a,c", "abc"}) {
        ASSERT_TRUE(reader.Next(record));
        // Fifteen fields are seven inputs and eight results. A message with a comma that was left
        // unquoted would split in two and make sixteen.
        ASSERT_EQ(record.size(), 15u) << run.Output;
        EXPECT_EQ(record[7 + spreadsheet::ErrorColumn],
                  "'" + field + "' is not a valid floating point value");
    }
}

// A grade's name and a set of notices are kept texts whose quoting is tested once and remembered:
// in any order, and more of them than are remembered, each row comes out as it does alone. With
// ';' between the fields, the notices that hold one are quoted and the others not.
TEST(RunBatch, KeptTextsAreQuotedAsEachNeedsInAnyOrder) {
    // Twelve boxes that differ in grade and in notices: too heavy, too large a force, a stack
    // count of 0, a zero or a negative size, and several of these at once.
    const std::vector<std::string> rows = {
        "400;300;250;3;2;8;0", "600;500;400;40;2;100;1", "400;300;250;45;2;8;0", "400;300;250;45;2;100;1",
        "400;300;250;3;2;0;0", "400;300;250;45;2;0;0",   "0;300;250;3;2;8;0",    "400;300;250;-1;2;8;0",
        "0;300;250;-1;2;0;0",  "400;300;250;40;2;100;0", "400;300;0;45;2;0;1",   "400;300;250;45;0;100;0",
    };
    const std::string header = "length;width;height;net_mass;storage_term;stack_count;board_type\n";
    // Each row's output when it is the only row of its list, where nothing can have been
    // remembered from another. It is the measure for the mixed list below.
    std::map<std::string, std::string> alone;
    for (const std::string& row : rows) {
        const TRun run = RunTool({}, header + row + "\n");
        alone[row] = run.Output.substr(run.Output.find('\n') + 1);
    }
    // A fixed seed, and mt19937 gives the same numbers on every platform, so a failure can be
    // repeated. The remainder is used in place of a standard distribution, whose results may
    // differ between libraries.
    std::mt19937 random(9142);
    std::vector<std::string> order;
    std::string input = header;
    for (int k = 0; k < 300; ++k) {
        order.push_back(rows[random() % rows.size()]);
        input += order.back() + "\n";
    }
    const TRun run = RunTool({}, input);
    std::istringstream output(run.Output);
    std::string line;
    std::getline(output, line); // the header
    std::size_t quoted = 0;
    for (const std::string& row : order) {
        ASSERT_TRUE(std::getline(output, line));
        // getline drops the LF and leaves the CR, so the LF is put back before comparing with the
        // row as it came out alone.
        EXPECT_EQ(line + "\n", alone[row]) << row;
        // The notice is the last column, so a line that ends in a quote and a CR has a quoted
        // notice.
        quoted += line.ends_with("\"\r") ? 1 : 0;
    }
    // Guards the test itself: if no notice or each notice were quoted, the mixed list would no
    // longer switch between the two kinds.
    EXPECT_GT(quoted, 0u);
    EXPECT_LT(quoted, order.size());
}

// The rows after those read ahead for the decimal mark are echoed from the block as read where
// nothing in them changes: each special field must still come back as the rows read ahead give it.
TEST(RunBatch, RowsPastTheFirstHundredEchoTheirInputsAsTheFirstOnes) {
    // First fields that need care in different ways: inner quotes, a start that a spreadsheet
    // takes for a formula, numbers with a sign that must stay as they are, a lone sign, plain
    // text, and nothing at all.
    const std::vector<std::string> names = {
        "Ящик \"Заря\"", "=1+1", "+x", "-x", "@a", "-5", "+1e3", "-", "plain", "a\"b", "",
    };
    std::string input = "name,length,width,height,net_mass,storage_term,stack_count,board_type\n";
    // Appends one row for each name. It is called twice, before and after the filler, so that the
    // same fields pass through both ways of echoing.
    const auto rows = [&names, &input] {
        for (const std::string& name : names) {
            input += name + ",400,300,250,3,2,8,0\n";
        }
    };
    rows();
    // With the eleven rows before them the 120 fillers make 131, so the second set starts beyond
    // the first hundred.
    for (int k = 0; k < 120; ++k) {
        input += "filler,400,300,250,3,2,8,0\n";
    }
    rows();
    for (const std::string separator : {",", ";"}) {
        std::string text = input;
        // Gives the same list with ';' on the second pass. It can replace each comma because none
        // of the names holds one.
        std::replace(text.begin(), text.end(), ',', separator[0]);
        const TRun run = RunTool({}, text);
        ASSERT_EQ(run.Status, AllRowsCalculated) << run.Errors;
        std::vector<std::string> lines;
        std::istringstream output(run.Output);
        for (std::string line; std::getline(output, line);) {
            lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 1 + 2 * names.size() + 120);
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(lines[1 + names.size() + 120 + k], lines[1 + k]) << names[k];
        }
        // Compares only the beginning of a late row. These checks are needed beside the comparison
        // above, which would also pass if the early and the late rows were wrong in the same way.
        const auto startOfLate = [&](std::size_t k, const std::string& start) {
            return lines[1 + names.size() + 120 + k].substr(0, start.size()) == start;
        };
        EXPECT_TRUE(startOfLate(0, "\"Ящик \"\"Заря\"\"\"" + separator));
        EXPECT_TRUE(startOfLate(1, "'=1+1" + separator));
        EXPECT_TRUE(startOfLate(5, "-5" + separator));
    }
}

} // namespace
} // namespace tarnel::batch

namespace tarnel::batch {
namespace {

TEST(RunBatch, ARecordPastTheLimitStopsTheRunAndKeepsTheOutput) {
    const TTempDir folder;
    const std::string output = folder / "out.csv";
    struct {
        const char* Name;
        std::string Input;
        std::vector<std::string> Options;
        const char* Message;
    } const cases[] = {
        // Built with append: g++ 12 warns falsely on operator+ chains of std::string.
        {"long line",
         std::string(kHeader).append("400,300,250,3,2,8,0\n").append(3 << 20, '7').append("\n"),
         {},
         "standard input: line 3: record longer than 1 MiB"},
        {"open quote",
         std::string("\"").append(ManyRows(200000)),
         {},
         "standard input: line 1: record longer than 1 MiB"},
        {"no line breaks", std::string(3 << 20, '\0'), {}, "line 1: record longer than 1 MiB"},
        {"set limit",
         std::string(kHeader).append("400,300,250,3,2,8,0\n"),
         {"--max-record", "30"},
         "line 1: record longer than 30 bytes"},
    };
    for (const auto& c : cases) {
        // Written again for each case, so that a case which did replace the file cannot hide the
        // next one's result.
        WriteFile(output, "old\n");
        std::vector<std::string> arguments = c.Options;
        // The case's options go first and the output and the input after them; "-" reads the text
        // from standard input, hence the name "standard input" in the messages.
        arguments.insert(arguments.end(), {"-o", output, "-"});
        const TRun run = RunTool(arguments, c.Input);
        EXPECT_EQ(run.Status, UsageOrInputError) << c.Name;
        EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << c.Name << ": " << run.Errors;
        EXPECT_EQ(ReadFile(output), "old\n") << c.Name;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"}) << c.Name;
    }
    // A limit of 0 would refuse any record, so the option itself is refused.
    EXPECT_EQ(RunTool({"--max-record", "0"}).Status, UsageOrInputError);
}

// Empty lines, whether they end in LF or CRLF, may stand before the header and are not taken for a
// header without columns.
TEST(RunBatch, BlankLinesBeforeTheHeaderAndAHeaderOfManyColumns) {
    const TRun blank =
        RunTool({}, "\n\r\n" + std::string("length;width;height;net_mass;storage_term;stack_count;"
                                           "board_type\n400;300;250;3;2;8;0\n"));
    EXPECT_EQ(blank.Status, AllRowsCalculated) << blank.Errors;
    EXPECT_NE(blank.Output.find("400;300;250;3;2;8;0;\"381,1185\";"), std::string::npos) << blank.Output;
    std::string wide;
    // Makes a header line of about 7.9 MB, past the usual limit of 1 MiB, which is why the run
    // below raises it.
    for (int k = 0; k < 1'000'000; ++k) {
        wide.append("c").append(std::to_string(k)).append(",");
    }
    const TRun nothing = RunTool({"--max-record", "20000000"}, wide + "x\n");
    EXPECT_EQ(nothing.Status, UsageOrInputError);
    // A million names and the closing "x" are 1,000,001 columns. The message names the first
    // twenty, c0 to c19, and counts the other 999,981, so it stays short however wide the file is.
    EXPECT_NE(nothing.Errors.find("\"c19\" and 999981 more)"), std::string::npos)
        << nothing.Errors.substr(0, 500);
    EXPECT_LT(nothing.Errors.size(), 1000u);
}

TEST(RunBatch, StandardOutputOntoAnInputIsRefused) {
    const TTempDir folder;
    const std::string input = folder / "app.csv";
    const std::string text = kHeader + "400,300,250,3,2,8,0\n";
    WriteFile(input, text);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // Imitates "tarnel-batch app.csv >> app.csv": the second identity is that of standard output
    // and equals the input's. The refusal must come before the first byte is written, or the run
    // would read back its own rows.
    EXPECT_EQ(RunBatch({input}, in, out, err, {std::nullopt, IdentityOfPath(input)}), UsageOrInputError);
    EXPECT_NE(err.str().find("will not write over the input " + input + " through standard output"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(ReadFile(input), text);
}

#ifndef _WIN32
// A new file gets 0666 less the umask, 0600 for 077 and 0664 for 002, although the temporary file
// starts at 0600. The two outputs have different names, since a second run onto the same one would
// replace it and keep the first run's mode.
TEST(OutputFile, ANewFileTakesTheUmask) {
    const TTempDir folder;
    for (const mode_t mask : {mode_t{077}, mode_t{002}}) {
        // The umask belongs to the whole process, so the old one is put back right after the run,
        // before any check can leave the test.
        const mode_t saved = ::umask(mask);
        const std::string output = folder / ("new-" + std::to_string(mask) + ".csv");
        const TRun run = RunTool({"-o", output, "-"}, kHeader + "400,300,250,3,2,8,0\n");
        ::umask(saved);
        EXPECT_EQ(run.Status, AllRowsCalculated);
        struct stat status {};
        ASSERT_EQ(::stat(output.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << mask;
    }
}

// The temporary file is made by root and would stay root's after the rename, so the owner and
// group seen afterwards show that Commit carried them over from the replaced file, along with its
// mode.
TEST(OutputFile, AReplacedFileKeepsItsOwnerWhereTheProcessMay) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "changing a file's owner needs root";
    }
    const TTempDir folder;
    const std::string output = folder / "theirs.csv";
    WriteFile(output, "old\n");
    ASSERT_EQ(::chown(output.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(output.c_str(), 0600), 0);
    EXPECT_EQ(RunTool({"-o", output, "-"}, kHeader + "400,300,250,3,2,8,0\n").Status, AllRowsCalculated);
    struct stat status {};
    ASSERT_EQ(::stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_NE(ReadFile(output).find("Т-21"), std::string::npos);
}

// A link in a shared folder (sticky, writable by all, as /tmp) is followed as Linux's protected
// symlinks follow one: only when it is the caller's own or the folder owner's. One that another user
// planted there is refused, whoever runs the tool, and the file it leads to is left as it was.
TEST(OutputFile, ALinkAnotherUserPlantedInASharedFolderIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a link of another user's is made by root";
    }
    const TTempDir folder;
    const std::string shared = folder / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    // Set separately because mkdir's mode is cut down by the umask. 01777 is what makes the folder
    // a shared one for the rule: sticky, and writable by others.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // The caller is root, user 0. A link passes when its owner is the caller or the folder's
    // owner: 65534 in a folder of user 0 is neither, user 0 is the caller whatever the folder, and
    // 65534 in its own folder is the folder's owner.
    const struct {
        const char* Name;
        uid_t LinkOwner;
        uid_t FolderOwner;
        bool Followed;
    } cases[] = {
        {"another user's link", 65534, 0, false},
        {"the caller's own link", 0, 65534, true},
        {"the folder owner's link", 65534, 65534, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string victim = folder / "victim.txt";
        const std::string link = shared + "/results.csv";
        WriteFile(victim, "root's own\n");
        std::filesystem::create_symlink(victim, link);
        // lchown changes the link itself; chown would follow it and give away the file it leads
        // to.
        ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, c.LinkOwner), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.FolderOwner, c.FolderOwner), 0);
        const TRun run = RunTool({"-o", link, "-"}, kHeader + "400,300,250,3,2,8,0\n");
        if (c.Followed) {
            EXPECT_EQ(run.Status, AllRowsCalculated) << run.Errors;
            EXPECT_NE(ReadFile(victim).find("Т-21"), std::string::npos);
        } else {
            EXPECT_EQ(run.Status, UsageOrInputError);
            EXPECT_NE(run.Errors.find("a symbolic link another user made in a folder others may write to"),
                      std::string::npos)
                << run.Errors;
            EXPECT_EQ(ReadFile(victim), "root's own\n");
        }
        // Holds in each case: a refused link is left alone, and a followed one has the file behind
        // it replaced, not the link.
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
        // The next case makes a link of the same name, and create_symlink throws if one is already
        // there.
        std::filesystem::remove(link);
    }
    // The caller's own link elsewhere that leads to a planted one: the planted one is refused.
    const std::string victim = folder / "victim.txt";
    const std::string planted = shared + "/planted.csv";
    WriteFile(victim, "root's own\n");
    std::filesystem::create_symlink(victim, planted);
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    // This link is in a folder without the sticky bit, so the first step is allowed. The second
    // leads to planted.csv, owned by neither the caller nor the shared folder's owner, and the
    // rule stops it there. Checking only the name given to -o would let it through.
    std::filesystem::create_symlink(planted, folder / "mine.csv");
    EXPECT_EQ(RunTool({"-o", folder / "mine.csv", "-"}, kHeader + "400,300,250,3,2,8,0\n").Status,
              UsageOrInputError);
    EXPECT_EQ(ReadFile(victim), "root's own\n");
}

TEST(OutputFile, ATemporaryNameSwappedForALinkRedirectsNothing) {
    const TTempDir folder;
    const std::string target = folder / "out.csv";
    const std::string victim = folder / "victim.txt";
    WriteFile(target, "old\n");
    WriteFile(victim, "secret\n");
    // A mode that Commit would not choose for the output, so a change of mode that went through
    // the link would show.
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    TOutputFile file;
    ASSERT_EQ(file.Open(target), "");
    // Valid only between Open and Commit, while a temporary file exists; for a target written
    // directly the name is empty.
    const std::string temporary = folder / file.TemporaryName();
    // What an attacker with write access to the folder would do between creation and use.
    std::filesystem::rename(temporary, folder / "moved");
    // The name now leads elsewhere, but the rows still go to the file renamed to "moved", because
    // they are written through the descriptor that Open got.
    std::filesystem::create_symlink(victim, temporary);
    file.Stream() << "new rows\n";
    // Commit compares the device and inode of its descriptor with those of the name, without
    // following a link. The link has an inode of its own, so they differ and nothing is renamed
    // over the target.
    EXPECT_EQ(file.Commit(), "the temporary file was replaced while it was written");
    EXPECT_EQ(ReadFile(victim), "secret\n");
    EXPECT_EQ(std::filesystem::status(victim).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFile(target), "old\n");
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(target)) == false);
}

// The link is resolved before anything is written, so the temporary file and the rename are in
// "data" beside the real file. The list of names below shows that nothing extra is left in the
// link's folder.
TEST(OutputFile, ALinkIsWrittenThroughAndStaysALink) {
    const TTempDir folder;
    std::filesystem::create_directory(folder / "data");
    const std::string target = folder / "data/real.csv";
    const std::string link = folder / "link.csv";
    WriteFile(target, "old\n");
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(RunTool({"-o", link, "-"}, kHeader + "400,300,250,3,2,8,0\n").Status, AllRowsCalculated);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_NE(ReadFile(target).find("Т-21"), std::string::npos);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data", "link.csv"}));
    // A link that leads nowhere is an error, and nothing is created.
    std::filesystem::create_symlink(folder / "nowhere/file.csv", folder / "dangling.csv");
    const TRun dangling = RunTool({"-o", folder / "dangling.csv", "-"}, kHeader + "400,300,250,3,2,8,0\n");
    EXPECT_EQ(dangling.Status, UsageOrInputError);
    EXPECT_NE(dangling.Errors.find("the symbolic link leads to no file"), std::string::npos)
        << dangling.Errors;
}

// A signal that comes between a folder's making and its registration ends the run only once it is
// registered, and so takes the folder with it, with a file still named in it.
TEST(EndingSignals, OneHeldBackUntilTheFolderIsRegisteredTakesTheFolderAndItsFiles) {
    const TTempDir temp;
    const std::string folder = temp / "work";
    // The statement runs in a child process, so its end can be observed from here. SIGTERM is
    // raised while held, stays pending during the registration, and is delivered when `held` goes
    // at the end of the inner block. The handler then removes the file and the folder and ends the
    // process by the same signal. Reaching exit(0) would mean that the signal was lost, and the
    // check on how the child ended would fail.
    EXPECT_EXIT(
        {
            {
                const TEndingSignalsHeld held;
                std::filesystem::create_directory(folder);
                std::ofstream(folder + "/exact-numbers") << "not yet unnamed";
                ::raise(SIGTERM);
                RemoveFolderOnEndingSignals(folder);
            }
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    // Checked in the parent, before TTempDir clears its folder, which would otherwise hide what
    // the handler left.
    EXPECT_FALSE(std::filesystem::exists(folder));
}
#endif

} // namespace
} // namespace tarnel::batch

namespace tarnel::batch {
namespace {

// Files as spreadsheet programs write them, made here as bytes: each is read, and answered in a form
// the same program reads back as numbers.
TEST(RunBatch, ReadsWhatSpreadsheetsWriteAndAnswersInTheirForm) {
    // Has a name column in front, so unlike kHeader its rows have eight inputs. Literals with
    // bytes such as 0xA0 are split in two before a digit, because a hexadecimal escape takes in
    // each hexadecimal digit that follows it.
    const std::string header = "name,length,width,height,net_mass,storage_term,stack_count,board_type\n";
    struct {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        TBatchStatus Status;
        // Parts and not the whole output, so that a case shows only what it is about. For the
        // first one, 12.5 kg gives 381.1185 × 12.5 / 3 = 1587.99375, so the quoted "12,5" was read
        // as a decimal number and not as two fields.
        std::vector<std::string> Expected; // pieces of the output, in order
    } const cases[] = {
        {"LibreOffice ru: ',' with quoted decimal commas",
         {},
         header + "a,\"600,5\",400,300,\"12,5\",2,8,0\nb,400,300,250,3,2,8,0\n",
         AllRowsCalculated,
         {"a,\"600,5\",400,300,\"12,5\",2,8,0,\"1587,99375\",\"130,2154875\",",
          "b,400,300,250,3,2,8,0,\"381,1185\","}},
        {"Excel ru: Windows-1251 ';' with 0xA0 thousands",
         {},
         "name;length;width;height;net_mass;storage_term;stack_count;board_type\r\n"
         "\xDF\xF9\xE8\xEA;1\xA0"
         "200;400;300;3;2;8;0\r\n",
         AllRowsCalculated,
         {"\xDF\xF9\xE8\xEA;1\xA0"
          "200;400;300;3;2;8;0;\"381,1185\";\"31,251717\";"}},
        {"tab-separated, as Excel copies cells",
         {},
         "length\twidth\theight\tnet_mass\tstorage_term\tstack_count\tboard_"
         "type\n400\t300\t250\t3\t2\t8\t0\n",
         AllRowsCalculated,
         {"board_type\tcompression_force\t", "400\t300\t250\t3\t2\t8\t0\t381.1185\t31.251717\t"}},
        {"a quote inside an unquoted field",
         {},
         header + "Ящик \"Заря\",400,300,250,3,2,8,0\n",
         AllRowsCalculated,
         {"\"Ящик \"\"Заря\"\"\",400,300,250,3,2,8,0,381.1185,"}},
        {"a quote left open at the end",
         {},
         header + "a,400,300,250,3,2,8,0\n\"b,400,300,250,3,2,8,0\n",
         SomeRowsFailed,
         {"a,400,300,250,3,2,8,0,381.1185,", "line 3: quote not closed"}},
        {"an en dash, spaces, and a whole-valued stack count",
         {},
         header + "a,400,300,250,3, 31 –  100 ДНЕЙ ,\"8,0\",0\nb,400,300,250,3,2,8.0,0\n",
         AllRowsCalculated,
         {"a,400,300,250,3, 31 –  100 ДНЕЙ ,\"8,0\",0,\"339,9165\",",
          "b,400,300,250,3,2,8.0,0,\"381,1185\","}},
        {"spaces and tabs around numbers",
         {},
         header + "a, 400\t,300 ,\t250,3,2,8,0\n",
         AllRowsCalculated,
         {"a,\" 400\t\",300 ,\"'\t250\",3,2,8,0,381.1185,"}}, // a leading tab echoed as text
        {"thousands in threes only",
         {},
         header + "a,\"12 345,5\",400,300,3,2,8,0\nb,1 20,400,300,3,2,8,0\n",
         SomeRowsFailed,
         {"a,\"12 345,5\",400,300,3,2,8,0,\"381,1185\",", "'1 20' is not a valid floating point value"}},
        {"separator and decimal mark named",
         {"--separator", ";", "--decimal-mark", "."},
         "length;width;height;net_mass;storage_term;stack_count;board_type\n400;300;250;2,5;2;8;0\n",
         AllRowsCalculated,
         {"400;300;250;\"2,5\";2;8;0;317.59875;"}},
        {"--decimal-comma is ';' and ','",
         {"--decimal-comma"},
         "length;width;height;net_mass;storage_term;stack_count;board_type\n400;300;250;2.5;2;8;0\n",
         AllRowsCalculated,
         {"400;300;250;2.5;2;8;0;\"317,59875\";"}},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Options, c.Input);
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Errors;
        // Each search starts where the last piece was found, which makes the order count. Once a
        // piece is missing the position is npos, and the searches after it fail too; the first
        // message is the one to read.
        std::size_t at = 0;
        for (const std::string& piece : c.Expected) {
            at = run.Output.find(piece, at);
            EXPECT_NE(at, std::string::npos) << c.Name << ": no " << piece << " in\n" << run.Output;
        }
    }
    // Options are limited to values that can work: '|' is not among the separators, and ';' cannot
    // be a decimal mark.
    EXPECT_EQ(RunTool({"--separator", "|"}).Status, UsageOrInputError);
    EXPECT_EQ(RunTool({"--decimal-mark", ";"}).Status, UsageOrInputError);
}

// Rows are collected before they are written, and the check mark in the second row has no place in
// Windows-1251. The output must end with the first row complete, without the "401,300," that
// precedes the character.
TEST(RunBatch, NothingOfARowTheOutputCannotHoldIsWritten) {
    // The character is in the row's last field, after its others are held.
    const TRun run =
        RunTool({"--output-encoding", "cp1251"}, kHeader + "400,300,250,3,2,8,0\n401,300,250,3,2,8,0 ✓\n");
    EXPECT_EQ(run.Status, UsageOrInputError);
    const std::string firstRow = "400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,\xD2-21,,\r\n";
    // Keeps the subtraction in the next check from wrapping, which would make substr throw and
    // hide the real output.
    ASSERT_GE(run.Output.size(), firstRow.size());
    EXPECT_EQ(run.Output.substr(run.Output.size() - firstRow.size()), firstRow);
}

TEST(RunBatch, ACharacterTheOutputCannotHoldStopsTheRun) {
    const TTempDir folder;
    const std::string output = folder / "out.csv";
    WriteFile(output, "old\n");
    const TRun run =
        RunTool({"--output-encoding", "cp1251", "-o", output, "-"},
                "name," + kHeader.substr(0) + "ok,400,300,250,3,2,8,0\n✓ box,400,300,250,3,2,8,0\n");
    EXPECT_EQ(run.Status, UsageOrInputError);
    EXPECT_NE(
        run.Errors.find("standard input: line 3: character U+2713 cannot be written in Windows-1251; use "
                        "--output-encoding utf-8"),
        std::string::npos)
        << run.Errors;
    // Unlike standard output, which keeps the rows already sent, a named file is replaced only by
    // a complete run, so the good row before the fault is not in it either.
    EXPECT_EQ(ReadFile(output), "old\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

} // namespace
} // namespace tarnel::batch

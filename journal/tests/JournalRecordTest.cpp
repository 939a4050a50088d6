#include "JournalRecord.h"
#include "JournalColumns.h"
#include "JournalExport.h"

#include "BatchRun.h"
#include "CalculateBoard.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "Utf16Text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnel::journal {
namespace {

TBoxInput Box(double length, double width, double height, double mass, int stackCount,
              TBoardType type = TBoardType::ThreeLayer) {
    TBoxInput input;
    input.Length = length;
    input.Width = width;
    input.Height = height;
    input.NetMass = mass;
    input.StorageTerm = TStorageTerm::UpTo30Days;
    input.StackCount = stackCount;
    input.BoardType = type;
    return input;
}

TJournalEntry Entry(const TBoxInput& input, const std::string& time = "2026-12-15T09:00:00+03:00",
                    const std::string& name = {}) {
    return MakeJournalEntry(input, CalculateBoard(input), time, name);
}

// Names as users type them: the CSV's own marks, the delimiters of both exports, a formula's sign.
const std::vector<std::string> kNames{"", "Ящик \"Б\", арт. 12;3", "  ООО «Север» ", "=1+1", "Т-27"};

// Boxes whose inputs need all of a double's digits, or an exponent, to come back the same.
const std::vector<TBoxInput> kBoxes{
    Box(441, 455, 1364.303090368498, 16, 35, TBoardType::FiveLayer),
    Box(764, 1168, 279, 7.5435855252369, 22),
    Box(0.1, 1e-5, 1e22, 0.30000000000000004, 1),
    Box(600, 400, 400, 3, 8),
    // Its shortest digits for a direct rounding, 424241636.4071199, read back as the next double.
    Box(0x1.94969e4683903p+28, 400, 400, 3, 8),
};

TEST(JournalRecord, InputsReadBackAsTheSameDoubles) {
    std::string file = JournalHeaderLine();
    for (const TBoxInput& box : kBoxes) {
        file += JournalLine(Entry(box));
    }
    const TJournalContents contents = ReadJournal(file);
    ASSERT_EQ(contents.Entries.size(), kBoxes.size());
    EXPECT_EQ(contents.Skipped, 0u);
    EXPECT_EQ(contents.CompleteBytes, file.size());
    for (std::size_t k = 0; k < kBoxes.size(); ++k) {
        const std::optional<TBoxInput> input = JournalInput(contents.Entries[k]);
        ASSERT_TRUE(input);
        EXPECT_EQ(*input, kBoxes[k]);
        EXPECT_EQ(contents.Entries[k], Entry(kBoxes[k]));
    }
    EXPECT_EQ(Entry(kBoxes[0]).Fields[FirstResultColumn + spreadsheet::GradeColumn], "П-34");
}

TEST(JournalRecord, NamesReadBackAsTyped) {
    std::string file = JournalHeaderLine();
    for (const std::string& name : kNames) {
        file += JournalLine(Entry(kBoxes[3], "2026-12-15T09:00:00+03:00", name));
    }
    const TJournalContents contents = ReadJournal(file);
    ASSERT_EQ(contents.Entries.size(), kNames.size());
    EXPECT_EQ(contents.Skipped, 0u);
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        EXPECT_EQ(contents.Entries[k].Name(), kNames[k]);
    }
}

// The calculation's own notices (the stack count worked out from the pallet) after the result's,
// one space between sentences, as the status line and tarnel-batch's notice column write them.
TEST(JournalRecord, OwnNoticesFollowTheResults) {
    const TBoxInput box = Box(600, 400, 400, 60, 8); // beyond the burst table's last row
    const std::string own = "Число ящиков в штабеле по поддону: 12 (6 слоёв × 2 поддона).";
    const std::size_t notice = FirstResultColumn + spreadsheet::NoticeColumn;
    const std::string results = Entry(box).Fields[notice];
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(MakeJournalEntry(box, CalculateBoard(box), "t", "", own).Fields[notice], results + " " + own);
    const TBoxInput plain = kBoxes[3];
    EXPECT_EQ(MakeJournalEntry(plain, CalculateBoard(plain), "t", "", own).Fields[notice], own);
}

// The journal.csv of the releases before names: a header and lines one column short.
TEST(JournalRecord, AnEarlierReleasesLinesReadAsUnnamedEntries) {
    const auto unnamed = [](std::string line) {
        const std::string empty = ",\r\n";
        EXPECT_TRUE(line.ends_with(empty)) << line;
        return line.substr(0, line.size() - empty.size()) + "\r\n";
    };
    std::string file = JournalHeaderLine();
    file = file.substr(0, file.rfind(',')) + "\r\n";
    for (const TBoxInput& box : kBoxes) {
        file += unnamed(JournalLine(Entry(box)));
    }
    const TJournalContents contents = ReadJournal(file);
    EXPECT_EQ(contents.Skipped, 0u);
    ASSERT_EQ(contents.Entries.size(), kBoxes.size());
    for (std::size_t k = 0; k < kBoxes.size(); ++k) {
        EXPECT_EQ(contents.Entries[k], Entry(kBoxes[k]));
    }
}

// A power cut during a write leaves the last line without its end: at whatever byte it stops, the
// lines before it all come back, and the next entry starts where the torn one did.
TEST(JournalRecord, ATornLastLineIsSkippedAloneAtEveryByte) {
    const std::string complete =
        JournalHeaderLine() + JournalLine(Entry(kBoxes[0])) + JournalLine(Entry(kBoxes[1]));
    const std::string last = JournalLine(Entry(kBoxes[2]));
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        SCOPED_TRACE(cut);
        const TJournalContents contents = ReadJournal(complete + last.substr(0, cut));
        EXPECT_EQ(contents.Entries.size(), 2u);
        EXPECT_EQ(contents.Skipped, 1u);
        EXPECT_EQ(contents.CompleteBytes, complete.size());
    }
    // A header torn before its end is all a new file can lose.
    const TJournalContents header = ReadJournal(JournalHeaderLine().substr(0, 10));
    EXPECT_TRUE(header.Entries.empty());
    EXPECT_EQ(header.CompleteBytes, 0u);
}

TEST(JournalRecord, LinesThatAreNoEntriesAreSkippedNotTheirNeighbours) {
    const std::vector<std::string> damaged{
        "garbage\r\n",
        std::string(40, '\0') + "\r\n",     // a block the file system never wrote
        "600,400,400,3,4,8,0,,,,,,,,,\r\n", // a storage term out of range
        "600,400,400,3,1,8\r\n",
        "\"600,400,400,3,1,8,0\r\n",            // an open quote: the lines after it are lines still
        std::string(2 << 20, '7') + ",400\r\n", // a line past the CSV reader's record bound
    };
    for (const std::string& line : damaged) {
        const std::string file = JournalLine(Entry(kBoxes[0])) + line + JournalLine(Entry(kBoxes[1]));
        const TJournalContents contents = ReadJournal(file);
        ASSERT_EQ(contents.Entries.size(), 2u);
        EXPECT_EQ(contents.Skipped, 1u);
        EXPECT_EQ(contents.Entries[1], Entry(kBoxes[1]));
    }
}

TEST(JournalExport, FieldsASpreadsheetWouldRunAreWrittenAsText) {
    TJournalEntry entry = Entry(kBoxes[3]);
    entry.Fields[FirstResultColumn + spreadsheet::NoticeColumn] = "=HYPERLINK(\"http://x\")";
    entry.Fields[FirstResultColumn + spreadsheet::GradeColumn] = "@SUM(1)";
    entry.Fields[TimeColumn] = "+1+1";
    entry.Fields[NameColumn] = "=2+2";
    std::istringstream exported(ExportCsv({&entry}));
    spreadsheet::TCsvReader reader(exported, ',');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields)); // the header
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields[FirstResultColumn + spreadsheet::NoticeColumn], "'=HYPERLINK(\"http://x\")");
    EXPECT_EQ(fields[FirstResultColumn + spreadsheet::GradeColumn], "'@SUM(1)");
    EXPECT_EQ(fields[TimeColumn], "'+1+1");
    EXPECT_EQ(fields[NameColumn], "'=2+2");
    EXPECT_EQ(fields[0], "600"); // numbers stay numbers
}

// tarnel-batch passes the name through, as any column it does not calculate from.
TEST(JournalExport, CsvIsCalculatedAgainByTarnelBatchToTheSameResults) {
    std::vector<TJournalEntry> entries;
    for (std::size_t k = 0; k < kBoxes.size(); ++k) {
        entries.push_back(Entry(kBoxes[k], "2026-12-15T09:00:00+03:00", kNames[k]));
    }
    std::vector<const TJournalEntry*> pointers;
    for (const TJournalEntry& entry : entries) {
        pointers.push_back(&entry);
    }
    std::istringstream input(ExportCsv(pointers));
    std::ostringstream output;
    std::ostringstream errors;
    ASSERT_EQ(batch::RunBatch({}, input, output, errors), batch::AllRowsCalculated) << errors.str();

    std::istringstream again(output.str());
    spreadsheet::TCsvReader reader(again, ',');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    for (const TJournalEntry& entry : entries) {
        ASSERT_TRUE(reader.Next(fields));
        ASSERT_EQ(fields.size(), ColumnCount + spreadsheet::ResultColumns.size());
        for (std::size_t k = 0; k < spreadsheet::ResultColumns.size(); ++k) {
            EXPECT_EQ(fields[ColumnCount + k], entry.Fields[FirstResultColumn + k]) << k;
        }
        EXPECT_EQ(fields[NameColumn], spreadsheet::AsSpreadsheetText(entry.Name()));
    }
    EXPECT_FALSE(reader.Next(fields));
}

// The export for people: Russian headers, the dialog's texts, the local time, the comma with ';'
// and a BOM, as Excel and LibreOffice on a Russian desktop open it; tarnel-batch reads it back.
TEST(JournalExport, ThePeoplesCsvIsWhatTheDialogShowsAndTarnelBatchReadsItBack) {
    const std::vector<TJournalEntry> entries{
        Entry(Box(600, 400, 400, 3, 8)),
        Entry(Box(764, 1168, 279, 7.5, 22), "2026-12-15T09:00:00+03:00", "Ящик \"Б\", арт. 12;3"),
        Entry(Box(441, 455, 300, 16, 35, TBoardType::FiveLayer))};
    std::vector<const TJournalEntry*> pointers;
    for (const TJournalEntry& entry : entries) {
        pointers.push_back(&entry);
    }
    const TLocalTime localTime = [](const std::string& utc) {
        EXPECT_EQ(utc, "2026-12-15T09:00:00+03:00");
        return std::optional<TLocalDateTime>({2026, 12, 15, 9, 0, 0});
    };
    const std::string csv = ExportCsvForPeople(pointers, u',', localTime);
    // A field holding a comma is quoted though the delimiter is ';': a spreadsheet's import splits
    // on both.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFВремя;Изделие;Марка;\"Длина, мм\";\"Ширина, мм\";\"Высота, мм\";"
                                "\"Масса нетто, кг\";Срок хранения;\"Ящиков в штабеле, шт\";Тип картона;"
                                "\"Усилие сжатия, Н\";"))
        << csv;
    EXPECT_NE(csv.find("\r\n15.12.2026 09:00:00;;Т-2"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n15.12.2026 09:00:00;\"Ящик \"\"Б\"\", арт. 12;3\";Т-22;764;"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find(";764;1168;279;\"7,5\";до 30 дней;22;Трехслойный;\"2472,12\";"), std::string::npos)
        << csv;

    std::istringstream input(csv);
    std::ostringstream output;
    std::ostringstream errors;
    ASSERT_EQ(batch::RunBatch({}, input, output, errors), batch::AllRowsCalculated) << errors.str();
    std::istringstream again(output.str());
    spreadsheet::TCsvReader reader(again, ';');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields[JournalColumns.size()], "усилие сжатия"); // its results in Russian too
    for (const TJournalEntry& entry : entries) {
        ASSERT_TRUE(reader.Next(fields));
        ASSERT_EQ(fields.size(), JournalColumns.size() + spreadsheet::ResultColumns.size());
        // The results calculated again are the ones the export shows.
        for (std::size_t k = 0; k < JournalColumns.size(); ++k) {
            const TJournalColumn& column = JournalColumns[k];
            if (column.Field >= FirstResultColumn &&
                column.Field < FirstResultColumn + texts::ResultQuantityCount) {
                EXPECT_EQ(fields[JournalColumns.size() + column.Field - FirstResultColumn],
                          ToUtf8(ShownField(entry, column, u',', localTime)))
                    << k;
            }
        }
    }
    EXPECT_FALSE(reader.Next(fields));
}

TEST(JournalColumns, LatinGradesReadAsCyrillic) {
    EXPECT_EQ(CyrillicLookalikes(u"T-27"), u"Т-27");
    EXPECT_EQ(CyrillicLookalikes(u"p34"), u"п34");
    EXPECT_EQ(CyrillicLookalikes(u"Tpex"), u"Трех");
    EXPECT_EQ(CyrillicLookalikes(u"Т-27 до 30"), u"Т-27 до 30");
}

} // namespace
} // namespace tarnel::journal

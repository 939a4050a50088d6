// Writes the journal's exports of a few entries into a folder, for reading them back in a
// spreadsheet program (libreoffice-test.sh): the CSV for people in either decimal mark, the CSV for
// tarnel-batch and the workbook.
//   journal_export_samples FOLDER
#include "CalculateBoard.h"
#include "JournalExport.h"
#include "JournalRecord.h"
#include "JournalWorkbook.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tarnel;

journal::TJournalEntry Entry(double length, double width, double height, double mass, int count,
                             TBoardType type, const std::string& time, const std::string& name = {}) {
    TBoxInput input;
    input.Length = length;
    input.Width = width;
    input.Height = height;
    input.NetMass = mass;
    input.StorageTerm = TStorageTerm::UpTo30Days;
    input.StackCount = count;
    input.BoardType = type;
    return journal::MakeJournalEntry(input, CalculateBoard(input), time, name);
}

// The stored time's own clock, whatever its offset: the samples need no time zone.
std::optional<journal::TLocalDateTime> AsWritten(const std::string& utc) {
    journal::TLocalDateTime t{};
    if (std::sscanf(utc.c_str(), "%d-%d-%dT%d:%d:%d", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                    &t.Second) != 6) {
        return std::nullopt;
    }
    return t;
}

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: journal_export_samples FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    // Decimal fractions, a notice with ';' and one with a comma, a time past midday, names with the
    // delimiters and quotes.
    const std::vector<journal::TJournalEntry> entries{
        Entry(600, 400, 300, 12.5, 10, TBoardType::ThreeLayer, "2026-12-31T14:01:16+03:00",
              "Короб \"Север\"; арт. 12,5"),
        Entry(441, 455, 1364.303090368498, 16, 35, TBoardType::FiveLayer, "2026-12-30T09:05:00+03:00"),
        Entry(400, 300, 250, 50, 1, TBoardType::ThreeLayer, "2026-01-02T23:59:59+03:00", "Ящик №3 (б/у)"),
        Entry(400, 300, 250, 3, 0, TBoardType::ThreeLayer, "2026-06-15T12:00:00+03:00"),
    };
    std::vector<const journal::TJournalEntry*> pointers;
    for (const journal::TJournalEntry& entry : entries) {
        pointers.push_back(&entry);
    }
    const journal::TExportedBytes workbook = journal::ExportWorkbook(pointers, AsWritten);
    if (!workbook.Error.empty()) {
        std::fprintf(stderr, "journal_export_samples: %s\n", workbook.Error.c_str());
        return 1;
    }
    const bool written =
        Write(folder + "/people-comma.csv", journal::ExportCsvForPeople(pointers, u',', AsWritten)) &&
        Write(folder + "/people-point.csv", journal::ExportCsvForPeople(pointers, u'.', AsWritten)) &&
        Write(folder + "/journal.csv", journal::ExportCsv(pointers)) &&
        Write(folder + "/journal.xlsx", workbook.Bytes);
    return written ? 0 : 1;
}

#pragma once

#include "BoardTypes.h"
#include "CalculationRow.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::journal {

// A journal line holds tarnel-batch's columns (the inputs, the results, the error and the notices),
// the time of the calculation and the name the user gave it, so that tarnel-batch can calculate a
// journal again (it passes the name through as a column of its own).
inline constexpr std::size_t FirstResultColumn = spreadsheet::InputColumns.size();
inline constexpr std::size_t TimeColumn = FirstResultColumn + spreadsheet::ResultColumns.size();
inline constexpr std::size_t NameColumn = TimeColumn + 1;
inline constexpr std::size_t ColumnCount = NameColumn + 1;
inline constexpr std::string_view TimeColumnName = "time";
inline constexpr std::string_view NameColumnName = "name";

struct TJournalEntry {
    // UTF-8 texts: numbers with the full stop, storage term 0-2, board type 0-1, the time in ISO 8601,
    // the name (empty when none).
    std::array<std::string, ColumnCount> Fields;

    const std::string& Time() const { return Fields[TimeColumn]; }
    const std::string& Name() const { return Fields[NameColumn]; }
    bool operator==(const TJournalEntry&) const = default;
};

// The header line's names.
std::vector<std::string> JournalHeader();

// The entry of a calculation of `input` that gave `result`, made at `time` and named `name`, its
// notices the result's then `notices` (the calculation's own, UTF-8 sentences). The inputs are
// written in the fewest digits that read back as the same doubles.
TJournalEntry MakeJournalEntry(const TBoxInput& input, const TBoardResult& result, std::string time,
                               std::string name = {}, std::string_view notices = {});

// An input number as an entry holds it: the fewest digits that our reader (which rounds to the
// extended type first) reads back as the same double; a direct rounding's shortest digits are now
// and then one double off.
std::string ExactText(double value);

// The inputs an entry was calculated from; empty when a field does not hold one.
std::optional<TBoxInput> JournalInput(const TJournalEntry& entry);

// One CSV record (comma-separated, CRLF-ended): a line of the journal file.
std::string JournalLine(const TJournalEntry& entry);
std::string JournalHeaderLine();

struct TJournalContents {
    std::vector<TJournalEntry> Entries; // oldest first
    std::size_t Skipped = 0;            // lines that were not entries, a torn last one among them
    // Bytes up to the end of the last complete line: where the next entry must begin.
    std::size_t CompleteBytes = 0;
};

// Reads a journal file's bytes line by line; the lines of the releases that kept no name read as
// unnamed entries. A last line without its line break (the write a power
// cut stopped) and any line that is not an entry (an open quote, a line of megabytes) are skipped
// and counted, each alone, never the lines around them.
TJournalContents ReadJournal(std::string_view bytes);

} // namespace tarnel::journal

/*
 * Converts a calculation to and from the row of texts the journal keeps, and reads a journal's
 * bytes back into such rows. MakeJournalEntry fills the fields by position, in the order
 * JournalHeader names them, and JournalLine writes them as CSV. ReadJournal goes the other way: it
 * cuts the bytes into lines, passes over headers and gives the rest to ParseJournalLine, which
 * keeps a line only if JournalInput can rebuild the inputs from it. These positions must stay in
 * step when a column changes.
 */
#include "JournalRecord.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "NoticeTexts.h"
#include "NumberText.h"
#include "Utf16Text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <system_error>

namespace tarnel::journal {

namespace {

// A choice written as its index: "0", "1" or "2".
std::optional<int> ChoiceIndex(std::string_view field, int count) {
    // With a count of 3, "2" gives 2, while "", "3" and "02" are refused. One digit is read, so
    // the count must not exceed 10.
    if (field.size() != 1 || field[0] < '0' || field[0] >= '0' + count) {
        return std::nullopt;
    }
    return field[0] - '0';
}

std::optional<std::int32_t> WholeNumber(std::string_view field) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Checking the end refuses trailing text such as "12x" or "3.5"; an empty field or a value
    // beyond 32 bits sets the error.
    if (error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string ExactText(double value) {
    return ToUtf8(RoundTripText(value, u'.'));
}

std::vector<std::string> JournalHeader() {
    std::vector<std::string> header;
    for (const spreadsheet::TColumnNames& column : spreadsheet::InputColumns) {
        header.emplace_back(column.English);
    }
    for (const std::string_view name : spreadsheet::ResultColumns) {
        header.emplace_back(name);
    }
    header.emplace_back(TimeColumnName);
    header.emplace_back(NameColumnName);
    return header;
}

TJournalEntry MakeJournalEntry(const TBoxInput& input, const TBoardResult& result, std::string time,
                               std::string name, std::string_view notices) {
    TJournalEntry entry;
    std::array<std::string, ColumnCount>& f = entry.Fields;
    f[0] = ExactText(input.Length);
    f[1] = ExactText(input.Width);
    f[2] = ExactText(input.Height);
    f[3] = ExactText(input.NetMass);
    f[4] = std::to_string(static_cast<int>(input.StorageTerm));
    f[5] = std::to_string(input.StackCount);
    f[6] = std::to_string(static_cast<int>(input.BoardType));
    const spreadsheet::TRowResult results = spreadsheet::ResultFields(result, spreadsheet::TNumberStyle{});
    std::copy(results.Fields.begin(), results.Fields.end(), f.begin() + FirstResultColumn);
    // Set after the copy so that this text is the one that stays; the caller's notices are then
    // appended to it.
    f[FirstResultColumn + spreadsheet::NoticeColumn] = spreadsheet::NoticeText(results);
    AppendNotice<char>(f[FirstResultColumn + spreadsheet::NoticeColumn], notices);
    f[TimeColumn] = std::move(time);
    f[NameColumn] = std::move(name);
    return entry;
}

std::optional<TBoxInput> JournalInput(const TJournalEntry& entry) {
    const std::array<std::string, ColumnCount>& f = entry.Fields;
    TBoxInput input;
    // In the order of fields 0 to 3, so that the loop can store each number by its index.
    double* const numbers[] = {&input.Length, &input.Width, &input.Height, &input.NetMass};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::optional<double> value = spreadsheet::FieldNumber(f[k]);
        if (!value) {
            return std::nullopt;
        }
        *numbers[k] = *value;
    }
    // The bounds, 3 terms and 2 board types, keep the enum casts below within the values the
    // journal writes.
    const std::optional<int> term = ChoiceIndex(f[4], 3);
    const std::optional<std::int32_t> count = WholeNumber(f[5]);
    const std::optional<int> type = ChoiceIndex(f[6], 2);
    if (!term || !count || !type) {
        return std::nullopt;
    }
    input.StorageTerm = static_cast<TStorageTerm>(*term);
    input.StackCount = *count;
    input.BoardType = static_cast<TBoardType>(*type);
    return input;
}

std::string JournalLine(const TJournalEntry& entry) {
    std::ostringstream line;
    spreadsheet::WriteCsvRecord(line, std::vector<std::string>(entry.Fields.begin(), entry.Fields.end()),
                                ',');
    return std::move(line).str();
}

std::string JournalHeaderLine() {
    std::ostringstream line;
    spreadsheet::WriteCsvRecord(line, JournalHeader(), ',');
    return std::move(line).str();
}

namespace {

// One line of a journal file (without its line break), if it is an entry.
std::optional<TJournalEntry> ParseJournalLine(std::string_view line) {
    std::istringstream input{std::string(line)};
    spreadsheet::TCsvReader reader(input, ',');
    std::vector<std::string> fields;
    try {
        // The releases before names wrote every column but the last.
        if (!reader.Next(fields) || reader.Unclosed() ||
            (fields.size() != ColumnCount && fields.size() != ColumnCount - 1)) {
            return std::nullopt;
        }
    } catch (const spreadsheet::TCsvError&) {
        return std::nullopt; // past any sane length
    }
    TJournalEntry entry;
    // The size check above keeps this copy inside the array. A line one field short leaves the
    // last element, the name, empty.
    std::move(fields.begin(), fields.end(), entry.Fields.begin());
    // Only the inputs are checked: results, time and name are taken as they stand.
    if (!JournalInput(entry)) {
        return std::nullopt;
    }
    return entry;
}

} // namespace

TJournalContents ReadJournal(std::string_view bytes) {
    TJournalContents contents;
    const std::size_t lastBreak = bytes.find_last_of('\n');
    // For "a\r\nb" the last break is at 2, so 3 bytes are complete and the "b" counts as one
    // skipped line.
    contents.CompleteBytes = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    if (contents.CompleteBytes < bytes.size()) {
        ++contents.Skipped; // torn
    }
    const std::string header = JournalHeaderLine();
    const std::string_view headerLine = std::string_view(header).substr(0, header.size() - 2); // no CRLF
    // Cutting at the last comma drops the name column, which gives the header of journals without
    // names.
    const std::string_view unnamedHeaderLine = headerLine.substr(0, headerLine.rfind(','));
    std::string_view rest = bytes.substr(0, contents.CompleteBytes);
    while (!rest.empty()) {
        // What is left always ends in a line break, so the search succeeds. Cutting lines before
        // parsing CSV keeps an open quote from swallowing the entries after it.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Headers are recognised on any line, not just the first, so files joined end to end read
        // through; neither they nor blank lines count as skipped.
        if (line.empty() || line == headerLine || line == unnamedHeaderLine) {
            continue;
        }
        if (std::optional<TJournalEntry> entry = ParseJournalLine(line)) {
            contents.Entries.push_back(std::move(*entry));
        } else {
            ++contents.Skipped;
        }
    }
    return contents;
}

} // namespace tarnel::journal

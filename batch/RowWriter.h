#pragma once

#include "CalculationRow.h"
#include "TextEncoding.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::batch {

// A character of the line that the output's encoding lacks.
struct TUnencodable {
    char32_t Character;
    std::size_t Line;
};

// The error of a record whose quote is left open: the rest of the input went into one field.
std::string UnclosedError(std::size_t line);

// Writes a list's lines as CSV, in the run's delimiter and encoding: a record's inputs echoed as
// text (marked with an apostrophe where a spreadsheet would run them) with its result columns after
// them.
class TRowWriter {
public:
    TRowWriter(char delimiter, spreadsheet::TEncoding encoding);

    // A line of fields as they are, none marked as text (the header).
    void AppendLine(std::string& out, const std::vector<std::string_view>& fields, std::size_t line) const;
    // A record with its result columns, whose numbers are written in `style`; `asRead` is its text
    // where the reader viewed it in place, written as it stands where no field needs quotes or a
    // mark. Throws TUnencodable with nothing of the record appended.
    void AppendRow(std::string& out, const std::vector<std::string_view>& record, std::string_view asRead,
                   const spreadsheet::TRowResult& result, spreadsheet::TNumberStyle style,
                   std::size_t line) const;

private:
    void AppendInputs(std::string& out, const std::vector<std::string_view>& record, std::string_view asRead,
                      std::size_t line) const;
    void AppendField(std::string& out, std::string_view field, std::size_t line) const;
    // Throws TUnencodable for the first character of `text` the output's encoding lacks.
    void CheckEncodable(std::string_view text, std::size_t line) const;

    char m_delimiter;
    spreadsheet::TEncoding m_encoding;
    // Each set of the calculation's notices as its field is written, by the set's bits.
    std::array<std::string, std::size_t{1} << NoticeCount> m_noticeFields;
};

} // namespace tarnel::batch

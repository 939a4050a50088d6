#pragma once

#include "CalculationRow.h"
#include "HeldRows.h"
#include "TextEncoding.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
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

// Writes a list's lines as CSV: a record's inputs echoed as text with its results after them, in
// the run's delimiter, decimal mark and encoding. The inputs are echoed as text whatever they hold
// (marked with an apostrophe where a spreadsheet would run them), and as they were read where none
// needs a change. A copy writes the same bytes as the original: a core calculating rows of its own
// takes one.
class TRowWriter {
public:
    TRowWriter(char delimiter, spreadsheet::TEncoding encoding)
        : m_delimiter(delimiter), m_encoding(encoding) {}

    char Delimiter() const { return m_delimiter; }
    // The results' decimal mark, chosen from the first rows; no row is written before it.
    void SetStyle(spreadsheet::TNumberStyle style);

    // A line of fields as they are, none marked as text (the header).
    void AppendLine(THeldRows& out, const std::vector<std::string_view>& fields, std::size_t line);

    // A record of the header's width with its results; returns whether it goes in the count of rows
    // with an error. `asRead` is the record's text where the reader viewed it in place, else empty;
    // an unclosed record (a quote left open) is in error whatever its fields. Throws TUnencodable
    // with nothing of the record appended.
    bool AppendRow(THeldRows& out, const std::vector<std::string_view>& record, std::string_view asRead,
                   std::size_t line, bool unclosed, const spreadsheet::TColumnMap& columns);

private:
    // A row's pieces, inlined into it (their definitions are in the source file alone): most are a
    // few moves, which cost less than the calls.
    // One line as `append` makes it, then its line break; nothing of it stays if it throws.
    template <class Append> void AppendWhole(THeldRows& out, const Append& append);
    [[gnu::always_inline]] inline void AppendInputs(THeldRows& out,
                                                    const std::vector<std::string_view>& inputs,
                                                    std::string_view asRead, std::size_t line, bool asText);
    [[gnu::always_inline]] inline void AppendResult(THeldRows& out, std::size_t k, std::string_view field,
                                                    std::size_t line);
    [[gnu::always_inline]] inline void AppendField(THeldRows& out, std::string_view field);
    [[gnu::always_inline]] inline void AppendField(THeldRows& out, std::string_view field, bool quoted);
    [[gnu::always_inline]] inline void AppendWords(THeldRows& out, const spreadsheet::TResultTexts& results,
                                                   std::size_t line, bool kept);
    [[gnu::always_inline]] inline void ThrowIfUnencodable(std::string_view field, std::size_t line) const;

    char m_delimiter;
    spreadsheet::TEncoding m_encoding;
    std::optional<spreadsheet::TNumberTexts> m_numberTexts; // in the results' style
    bool m_numbersMayQuote = true;                          // the results' decimal mark quotes them
    std::string m_quoted;                                   // a field being quoted
    struct TKeptWords {
        std::array<std::string_view, 3> Texts; // the grade, error and notices, as ResultTexts keeps them
        std::string Written;                   // those columns as a row writes them
    };
    std::array<TKeptWords, 256> m_keptWords{};
};

} // namespace tarnel::batch

#include "RowWriter.h"

#include "CsvWriter.h"

#include <algorithm>
#include <cstdint>

namespace tarnel::batch {

namespace {

// Whether a record's text as read is what its fields give written again: none holds a byte that
// would be quoted or begins with what may mark it as text.
bool EchoesAsRead(const std::vector<std::string_view>& inputs, std::string_view asRead, char delimiter) {
    if (asRead.empty() || spreadsheet::QuotesAFieldOf(asRead, delimiter)) {
        return false;
    }
    // The first bytes that may mark a field as text, looked up rather than compared six times.
    static constexpr std::array<bool, 256> kMarksText = [] {
        std::array<bool, 256> marks{};
        for (const char c : {'=', '@', '+', '-', '\t', '\r'}) {
            marks[static_cast<unsigned char>(c)] = true;
        }
        return marks;
    }();
    return std::none_of(inputs.begin(), inputs.end(), [](std::string_view field) {
        return !field.empty() && kMarksText[static_cast<unsigned char>(field[0])];
    });
}

} // namespace

std::string UnclosedError(std::size_t line) {
    return "line " + std::to_string(line) + ": quote not closed";
}

void TRowWriter::SetStyle(spreadsheet::TNumberStyle style) {
    m_numberTexts.emplace(style);
    m_numbersMayQuote = spreadsheet::QuotesItsField(static_cast<char>(style.DecimalSeparator), m_delimiter);
}

void TRowWriter::AppendLine(THeldRows& out, const std::vector<std::string_view>& fields, std::size_t line) {
    AppendWhole(out, [&] { AppendInputs(out, fields, {}, line, false); });
}

bool TRowWriter::AppendRow(THeldRows& out, const std::vector<std::string_view>& record,
                           std::string_view asRead, std::size_t line, bool unclosed,
                           const spreadsheet::TColumnMap& columns) {
    if (unclosed) {
        const std::string error = UnclosedError(line);
        AppendWhole(out, [&] {
            AppendInputs(out, record, asRead, line, true);
            for (std::size_t k = 0; k < spreadsheet::ResultColumnCount; ++k) {
                AppendResult(out, k,
                             k == spreadsheet::ErrorColumn ? std::string_view(error) : std::string_view(),
                             line);
            }
        });
        return true;
    }
    // The results' texts go straight into the output.
    const spreadsheet::TRowCalculation calculation = spreadsheet::CalculateRowInputs(record, columns);
    const spreadsheet::TResultTexts results =
        spreadsheet::ResultTexts(calculation, *m_numberTexts, m_delimiter);
    AppendWhole(out, [&] {
        AppendInputs(out, record, asRead, line, true);
        if (m_numbersMayQuote) {
            for (std::size_t k = 0; k < spreadsheet::GradeColumn; ++k) {
                AppendResult(out, k, results[k], line);
            }
        } else {
            out.Append(results.DelimitedNumbers()); // digits, a sign, 'E', a decimal mark
        }
        AppendWords(out, results, line, calculation.InputError.empty());
    });
    return spreadsheet::Failed(calculation);
}

// The grade, error and notice columns. Where the calculation ran, ResultTexts takes their texts
// from those it keeps for the whole run, and a list's rows have a few dozen sets of them: each set
// is written (and tested for quotes and the encoding) once, then copied as written, found by where
// its texts lie. An input's error is the row's own text and is written each time.
void TRowWriter::AppendWords(THeldRows& out, const spreadsheet::TResultTexts& results, std::size_t line,
                             bool kept) {
    using spreadsheet::GradeColumn, spreadsheet::ErrorColumn, spreadsheet::NoticeColumn;
    static_assert(GradeColumn + 1 == ErrorColumn && ErrorColumn + 1 == NoticeColumn &&
                  NoticeColumn + 1 == spreadsheet::ResultColumnCount);
    const std::size_t start = out.Size();
    const auto appendEach = [&] {
        for (std::size_t k = GradeColumn; k < spreadsheet::ResultColumnCount; ++k) {
            AppendResult(out, k, results[k], line);
        }
    };
    if (!kept) {
        appendEach();
        return;
    }
    const std::array<std::string_view, 3> texts{results[GradeColumn], results[ErrorColumn],
                                                results[NoticeColumn]};
    std::uint64_t where = 0;
    for (const std::string_view text : texts) {
        where =
            (where ^ reinterpret_cast<std::uintptr_t>(text.data()) ^ text.size()) * 0x9E37'79B9'7F4A'7C15U;
    }
    TKeptWords& words = m_keptWords[where >> 56]; // Fibonacci hashing into 256 places
    const auto same = [](std::string_view a, std::string_view b) {
        return a.data() == b.data() && a.size() == b.size();
    };
    if (!words.Written.empty() && same(words.Texts[0], texts[0]) && same(words.Texts[1], texts[1]) &&
        same(words.Texts[2], texts[2])) {
        out.Append(words.Written);
        return;
    }
    appendEach(); // throws before anything is kept
    words.Texts = texts;
    words.Written.assign(out.Data() + start, out.Size() - start);
}

template <class Append> void TRowWriter::AppendWhole(THeldRows& out, const Append& append) {
    const std::size_t start = out.Size();
    try {
        append();
    } catch (const TUnencodable&) {
        out.Truncate(start);
        throw;
    }
    out.Append("\r\n");
}

void TRowWriter::AppendInputs(THeldRows& out, const std::vector<std::string_view>& inputs,
                              std::string_view asRead, std::size_t line, bool asText) {
    if (EchoesAsRead(inputs, asRead, m_delimiter)) {
        ThrowIfUnencodable(asRead, line);
        out.Append(asRead);
        return;
    }
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const std::string_view field = inputs[k];
        ThrowIfUnencodable(field, line);
        if (k != 0) {
            out.Append(m_delimiter);
        }
        if (asText && spreadsheet::RunsAsFormula(field)) {
            AppendField(out, spreadsheet::AsSpreadsheetText(std::string(field)));
        } else {
            AppendField(out, field);
        }
    }
}

// The result column `k` after its delimiter.
void TRowWriter::AppendResult(THeldRows& out, std::size_t k, std::string_view field, std::size_t line) {
    out.Append(m_delimiter);
    if (k < spreadsheet::GradeColumn && !m_numbersMayQuote) {
        out.Append(field); // digits, a sign, 'E' and a decimal mark that is no delimiter
        return;
    }
    ThrowIfUnencodable(field, line);
    AppendField(out, field);
}

// A field quoted as it needs, or as told.
void TRowWriter::AppendField(THeldRows& out, std::string_view field) {
    AppendField(out, field, spreadsheet::NeedsQuotes(field, m_delimiter));
}
void TRowWriter::AppendField(THeldRows& out, std::string_view field, bool quoted) {
    if (!quoted) {
        out.Append(field);
        return;
    }
    m_quoted.clear();
    spreadsheet::AppendCsvFieldQuotedIf(m_quoted, field, true);
    out.Append(m_quoted);
}

void TRowWriter::ThrowIfUnencodable(std::string_view field, std::size_t line) const {
    if (m_encoding != spreadsheet::TEncoding::Cp1251) {
        return;
    }
    if (const std::optional<char32_t> missing = FirstUnencodable(field, m_encoding)) {
        throw TUnencodable{*missing, line};
    }
}

} // namespace tarnel::batch

/*
 * Turns records and their calculated results into CSV lines appended to a caller's buffer. A row
 * is its inputs, then the result fields, the notices and any pallet texts, with the line ending
 * added last. Text is only checked here against the output's encoding, not converted, so a
 * character that cannot be written is reported with its line number before its field is appended.
 * Both line-writing methods then cut the buffer back to where the line began and rethrow, so the
 * caller's earlier lines stay whole.
 */
#include "RowWriter.h"

#include "CsvWriter.h"

#include <algorithm>
#include <cstdint>

namespace tarnel::batch {

std::string UnclosedError(std::size_t line) {
    return "line " + std::to_string(line) + ": quote not closed";
}

TRowWriter::TRowWriter(char delimiter, spreadsheet::TEncoding encoding)
    : m_delimiter(delimiter), m_encoding(encoding) {
    // The index is itself the set of notices: entry 0 holds the field for no notices, entry 1 the
    // one for the lowest bit alone. Encodability is not checked here, as there is no line to
    // report yet.
    for (std::uint32_t bits = 0; bits < m_noticeFields.size(); ++bits) {
        spreadsheet::AppendCsvField(m_noticeFields[bits], spreadsheet::CalculationNoticeText(TNotices{bits}),
                                    delimiter);
    }
}

void TRowWriter::AppendLine(std::string& out, const std::vector<std::string_view>& fields,
                            std::size_t line) const {
    const std::size_t start = out.size();
    try {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k != 0) {
                out += m_delimiter;
            }
            AppendField(out, fields[k], line);
        }
    } catch (const TUnencodable&) {
        // If the buffer held 100 bytes and the third field throws after 40 more, it goes back to
        // 100.
        out.resize(start);
        throw;
    }
    out += "\r\n";
}

void TRowWriter::AppendRow(std::string& out, const std::vector<std::string_view>& record,
                           std::string_view asRead, const spreadsheet::TRowResult& result,
                           spreadsheet::TNumberStyle style, std::size_t line) const {
    // The numbers are ASCII digits, a sign, "E" and the decimal mark, which alone can quote one (a
    // decimal comma): where it cannot, they are not scanned byte by byte, 5 % of a million rows.
    const bool numbersMayQuote =
        spreadsheet::QuotesItsField(static_cast<char>(style.DecimalSeparator), m_delimiter);
    const std::size_t start = out.size();
    try {
        AppendInputs(out, record, asRead, line);
        for (std::size_t k = 0; k < result.Fields.size(); ++k) {
            out += m_delimiter;
            // Fields from GradeColumn on are text, so they always take the checked and quoted
            // path.
            if (k < spreadsheet::GradeColumn && !numbersMayQuote) {
                out += result.Fields[k];
            } else {
                AppendField(out, result.Fields[k], line);
            }
        }
        out += m_delimiter;
        if (result.RowNotices.empty()) {
            // The stored field skips AppendField, so its text is checked here, for each row that
            // uses it.
            CheckEncodable(spreadsheet::CalculationNoticeText(result.Notices), line);
            out += m_noticeFields[result.Notices.Bits % m_noticeFields.size()]; // the bits are the notices'
        } else {
            AppendField(out, spreadsheet::NoticeText(result), line);
        }
        if (result.Pallet) {
            for (const std::string& field : result.Pallet->Texts) {
                out += m_delimiter;
                AppendField(out, field, line);
            }
        }
    } catch (const TUnencodable&) {
        out.resize(start);
        throw;
    }
    out += "\r\n";
}

void TRowWriter::AppendInputs(std::string& out, const std::vector<std::string_view>& record,
                              std::string_view asRead, std::size_t line) const {
    // An empty `asRead` means there is no text to copy whole, so the line is rebuilt from the
    // fields. One field that needs quotes or a mark sends the whole record that way.
    if (!asRead.empty() && !spreadsheet::QuotesAFieldOf(asRead, m_delimiter) &&
        std::none_of(record.begin(), record.end(), spreadsheet::RunsAsFormula)) {
        CheckEncodable(asRead, line);
        out.append(asRead);
        return;
    }
    for (std::size_t k = 0; k < record.size(); ++k) {
        if (k != 0) {
            out += m_delimiter;
        }
        if (spreadsheet::RunsAsFormula(record[k])) {
            AppendField(out, spreadsheet::AsSpreadsheetText(std::string(record[k])), line);
        } else {
            AppendField(out, record[k], line);
        }
    }
}

void TRowWriter::CheckEncodable(std::string_view text, std::size_t line) const {
    // UTF-8 can hold any character, so only Windows-1251 output pays for the scan.
    if (m_encoding == spreadsheet::TEncoding::Cp1251) {
        if (const std::optional<char32_t> missing = FirstUnencodable(text, m_encoding)) {
            throw TUnencodable{*missing, line};
        }
    }
}

void TRowWriter::AppendField(std::string& out, std::string_view field, std::size_t line) const {
    CheckEncodable(field, line);
    spreadsheet::AppendCsvField(out, field, m_delimiter);
}

} // namespace tarnel::batch

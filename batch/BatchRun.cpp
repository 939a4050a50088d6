#include "BatchRun.h"
#include "BatchOptions.h"
#include "RowOutput.h"
#include "RowWriter.h"
#include "Version.h"

#include "CalculationRow.h"
#include "CsvReader.h"
#include "FilePath.h"
#include "OutputFile.h"
#include "SystemMessage.h"
#include "TextEncoding.h"
#include "TextExcerpt.h"
#include "WorkbookWriter.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

namespace tarnel::batch {

namespace {

// The system's message carried by a stream's read failure.
std::string ReadFailureMessage(const std::ios_base::failure& failure) {
    const std::error_code& code = failure.code();
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        return code.message();
    }
    return errno != 0 ? SystemMessage(errno) : std::string(failure.what());
}

// What the decoder serves for a byte that did not decode.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// More data rows than a workbook's sheet holds.
struct TWorkbookFull {
    std::size_t Line;
};

// The separator that splits the header into the most known column names; ties go to ';', then
// tab, then ','. A header that names none keeps the older rule: ';' when the line has ';' and no ','.
char DetectSeparator(const std::string& headerLine) {
    std::size_t most = 0;
    char best = 0;
    for (const char separator : {';', '\t', ','}) {
        std::istringstream line(headerLine);
        spreadsheet::TCsvReader reader(line, separator);
        std::vector<std::string> fields;
        const std::size_t known = reader.Next(fields) ? spreadsheet::KnownColumnCount(fields) : 0;
        if (known > most) {
            most = known;
            best = separator;
        }
    }
    if (best != 0) {
        return best;
    }
    return headerLine.find(';') != std::string::npos && headerLine.find(',') == std::string::npos ? ';' : ',';
}

// A record read, with the line it began on.
struct TPendingRecord {
    std::vector<std::string> Fields;
    std::size_t Line = 0;
    std::size_t EndLine = 0;
    bool Unclosed = false;
};

bool AllEmpty(const std::vector<std::string_view>& record) {
    for (const std::string_view field : record) {
        if (!spreadsheet::Trimmed(field).empty()) {
            return false;
        }
    }
    return true;
}

// The header's first fields, quoted, for a message: at most 20 of them, then how many more.
std::string Joined(const std::vector<std::string>& fields) {
    constexpr std::size_t kShown = 20;
    std::string text;
    for (std::size_t k = 0; k < fields.size() && k < kShown; ++k) {
        text += (text.empty() ? "\"" : ", \"") + TextExcerpt(fields[k]) + "\"";
    }
    if (fields.size() > kShown) {
        text += " and " + std::to_string(fields.size() - kShown) + " more";
    }
    return text;
}

// A record that cannot be calculated (its quote left open, a byte that did not decode), with why.
spreadsheet::TRowResult ErrorRow(std::string error) {
    spreadsheet::TRowResult result;
    result.Fields[spreadsheet::ErrorColumn] = std::move(error);
    result.Failed = true;
    return result;
}

// Calculates the inputs in turn into one output, whose separator, decimal mark, language and
// encoding follow the first input.
class TBatch {
public:
    TBatch(const TOptions& options, std::ostream& output, std::ostream& errors)
        : m_options(options), m_output(output), m_errors(errors), m_toStandardOutput(!options.OutputPath) {}

    // Calculates one input's rows into the output; false after reporting an input or output error.
    // The rows read before an error are written.
    bool CalculateInput(std::istream& input, const std::string& name) {
        const bool read = ReportFailures(name, [&] { CalculateRecords(input, name); });
        m_reader.reset();
        m_decoder = nullptr;
        return ReportFailures(name, [&] { m_output.WriteHeld(); }) && read;
    }

    // Ends the output; false after reporting a write error.
    bool Finish() {
        if (const std::string failure = m_output.Finish(); !failure.empty()) {
            m_errors << "tarnel-batch: " << failure << "\n";
            return false;
        }
        return true;
    }

    // The count of rows, once the output is in place.
    void Summarise() {
        m_errors << "tarnel-batch: " << m_rows << (m_rows == 1 ? " row" : " rows") << ", " << m_failedRows
                 << " with an error";
        if (m_emptyRows != 0) {
            m_errors << ", " << m_emptyRows << " empty " << (m_emptyRows == 1 ? "row" : "rows") << " skipped";
        }
        m_errors << "\n";
    }

    bool AnyFailed() const { return m_failedRows != 0; }

private:
    // An input that stops the run, reported: a record past the limit, a failed read or write.
    struct TStopped {};

    // Runs `work`; false after reporting what stopped it.
    template <class Work> bool ReportFailures(const std::string& name, const Work& work) {
        try {
            work();
        } catch (const TStopped&) {
            return false;
        } catch (const spreadsheet::TCsvError& error) {
            m_errors << "tarnel-batch: " << name << ": " << error.what() << "\n";
            return false;
        } catch (const std::ios_base::failure& failure) {
            m_errors << "tarnel-batch: " << name << ": ";
            if (m_reader) {
                m_errors << "line " << m_reader->Line() << ": ";
            }
            m_errors << "read error: " << ReadFailureMessage(failure);
            if (m_toStandardOutput) {
                m_errors << "; the output stops after the last complete row";
            }
            m_errors << "\n";
            return false;
        } catch (const TWriteFailure& failure) {
            m_errors << "tarnel-batch: write error: " << SystemMessage(failure.Error) << "\n";
            return false;
        } catch (const TWorkbookFull& full) {
            m_errors << "tarnel-batch: " << name << ": line " << full.Line
                     << ": a workbook sheet holds at most " << spreadsheet::WorkbookDataRows
                     << " data rows; nothing written\n";
            return false;
        } catch (const TUnencodable& failure) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.Character));
            m_errors << "tarnel-batch: " << name << ": line " << failure.Line << ": character " << code
                     << " cannot be written in Windows-1251; use --output-encoding utf-8\n";
            return false;
        }
        return true;
    }

    void CalculateRecords(std::istream& input, const std::string& name) {
        spreadsheet::TDecodingBuffer decoder(*input.rdbuf(), m_options.Encoding);
        std::istream decoded(&decoder);
        if (!m_started) {
            StartOutput(decoder);
        }
        m_decoder = &decoder;
        m_reader.emplace(decoded, m_delimiter, m_options.MaxRecordBytes);
        std::vector<std::string> header;
        if (!m_reader->Next(header)) {
            m_errors << "tarnel-batch: " << name << ": no header row\n";
            throw TStopped{};
        }
        if (const auto undecodable =
                decoder.TakeUndecodable(m_reader->RecordLine(), m_reader->RecordEndLine())) {
            m_errors << "tarnel-batch: " << name << ": " << *undecodable << "\n";
            throw TStopped{};
        }
        TakeHeader(header, name, m_reader->RecordLine());
        // The first rows are read ahead once, to choose the decimal mark from them.
        std::vector<TPendingRecord> ahead;
        constexpr std::size_t kRowsLookedAt = 100;
        std::vector<std::string_view> fields;
        if (!m_style) {
            while (ahead.size() < kRowsLookedAt && m_reader->NextViews(fields)) {
                ahead.push_back({{fields.begin(), fields.end()},
                                 m_reader->RecordLine(),
                                 m_reader->RecordEndLine(),
                                 m_reader->Unclosed()});
            }
            ChooseDecimalMark(ahead);
        }
        for (const TPendingRecord& row : ahead) {
            fields.assign(row.Fields.begin(), row.Fields.end());
            CalculateRecord(fields, {}, {row.Line, row.EndLine}, row.Unclosed, name);
        }
        while (m_reader->NextViews(fields)) {
            CalculateRecord(fields, m_reader->InPlaceText(),
                            {m_reader->RecordLine(), m_reader->RecordEndLine()}, m_reader->Unclosed(), name);
        }
    }

    // The first input sets the separator, the decimal mark and the output's encoding.
    void StartOutput(const spreadsheet::TDecodingBuffer& decoder) {
        m_started = true;
        m_delimiter = m_options.Separator.value_or(DetectSeparator(decoder.FirstLine()));
        if (*m_options.Workbook) {
            m_output.StartWorkbook();
            return;
        }
        const spreadsheet::TEncoding encoding = m_options.OutputEncoding.value_or(decoder.Encoding());
        m_outputEncoding = encoding;
        m_output.StartCsv(
            m_delimiter, encoding,
            encoding == spreadsheet::TEncoding::Utf8 &&
                (decoder.ByteOrderMark() || decoder.Encoding() == spreadsheet::TEncoding::Cp1251));
    }

    // The decimal mark of the results, once: as named, the comma in a ';' file (Russian Excel's
    // habit), else the comma if a number field of the first 100 rows has one between two digits.
    // Only records that read whole count: an unclosed quote's field runs over the rows after it.
    void ChooseDecimalMark(const std::vector<TPendingRecord>& firstRows) {
        char16_t mark = m_options.DecimalMark.value_or(m_delimiter == ';' ? u',' : u'.');
        if (!m_options.DecimalMark && mark == u'.') {
            for (const TPendingRecord& row : firstRows) {
                if (row.Unclosed) {
                    continue;
                }
                for (const std::size_t column : spreadsheet::NumberInputColumns) {
                    const std::size_t index = m_columns.Index[column];
                    if (index < row.Fields.size() && spreadsheet::HasDecimalComma(row.Fields[index])) {
                        mark = u',';
                    }
                }
                // The pallet's millimetres too ("4,5", "1200,5x800"), which may be a list's only
                // fractions.
                for (std::size_t k = 0; k < m_columns.Pallet.Index.size(); ++k) {
                    const std::optional<std::size_t> index = m_columns.Pallet.Index[k];
                    const bool count = static_cast<spreadsheet::TPalletColumn>(k) ==
                                       spreadsheet::TPalletColumn::PalletsStacked;
                    if (!count && index && *index < row.Fields.size() &&
                        spreadsheet::HasDecimalComma(row.Fields[*index])) {
                        mark = u',';
                    }
                }
            }
        }
        m_style = spreadsheet::TNumberStyle{mark};
    }

    // The physical lines a record began and ended on.
    struct TLines {
        std::size_t First;
        std::size_t Last;
    };

    // One record calculated and written, the fields cleared where they cannot be written; `asRead`
    // is its text where the reader viewed it in place.
    void CalculateRecord(std::vector<std::string_view>& record, std::string_view asRead, TLines lines,
                         bool unclosed, const std::string& name) {
        const std::size_t line = lines.First;
        if (!unclosed && AllEmpty(record)) {
            ++m_emptyRows; // how spreadsheets export blank rows
            return;
        }
        if (!unclosed && record.size() != m_header.size()) {
            m_errors << "tarnel-batch: " << name << ": line " << line
                     << ": malformed CSV line: " << record.size() << " fields where the header has "
                     << m_header.size() << "\n";
            throw TStopped{};
        }
        if (unclosed) {
            record.resize(m_header.size());
        }
        if (m_output.IsWorkbook() && m_rows == spreadsheet::WorkbookDataRows) {
            throw TWorkbookFull{line};
        }
        std::optional<std::string> undecodable = m_decoder->TakeUndecodable(lines.First, lines.Last);
        if (undecodable && m_outputEncoding == spreadsheet::TEncoding::Cp1251) {
            // The U+FFFD that stands for the byte has no Windows-1251 form: '?' stands for it there.
            m_substituted.assign(record.begin(), record.end());
            for (std::string& field : m_substituted) {
                // Copied piece by piece: GCC 12 at -O3 takes string::replace here for an overlapping
                // copy (-Wrestrict).
                std::string marked;
                std::size_t from = 0;
                for (std::size_t at = field.find(kReplacement); at != std::string::npos;
                     at = field.find(kReplacement, from)) {
                    marked.append(field, from, at - from);
                    marked += '?';
                    from = at + kReplacement.size();
                }
                marked.append(field, from);
                field = std::move(marked);
            }
            record.assign(m_substituted.begin(), m_substituted.end());
            asRead = {};
        }
        spreadsheet::TRowResult result = undecodable ? ErrorRow(std::move(*undecodable))
                                         : unclosed  ? ErrorRow(UnclosedError(line))
                                                     : spreadsheet::CalculateRow(record, m_columns, *m_style);
        if (m_columns.Pallet.Any() && !result.Pallet) {
            result.Pallet.emplace(); // an unclosed record's pallet columns, empty
        }
        if (m_output.IsWorkbook()) {
            // A field no cell can hold whole makes the row an error, written without it.
            for (std::string_view& field : record) {
                if (std::string problem = spreadsheet::WorkbookCellProblem(std::string(field));
                    !problem.empty()) {
                    field = {};
                    result.Fields[spreadsheet::ErrorColumn] = "line " + std::to_string(line) + ": " + problem;
                    result.Failed = true;
                }
            }
            m_output.WriteCells(record, result);
        } else {
            m_output.WriteCsvRow(record, asRead, result, *m_style, line);
        }
        ++m_rows;
        m_failedRows += result.Failed ? 1 : 0;
    }

    void TakeHeader(const std::vector<std::string>& header, const std::string& name, std::size_t line) {
        if (!m_header.empty()) {
            if (header != m_header) {
                m_errors << "tarnel-batch: " << name << ": the header differs from the first input's\n";
                throw TStopped{};
            }
            return;
        }
        m_columns = spreadsheet::MapColumns(header);
        if (m_columns.Missing || m_columns.Duplicate) {
            m_errors << "tarnel-batch: " << name << ": "
                     << (m_columns.Missing ? "missing column " + *m_columns.Missing
                                           : "column named twice: " + *m_columns.Duplicate)
                     << " (fields separated by '" << m_delimiter << "'; the header has " << header.size()
                     << (header.size() == 1 ? " column: " : " columns: ") << Joined(header) << ")\n";
            throw TStopped{};
        }
        m_header = header;
        std::vector<std::string> outputHeader = header;
        for (std::size_t k = 0; k < spreadsheet::ResultColumns.size(); ++k) {
            outputHeader.emplace_back(m_columns.Russian ? spreadsheet::RussianResultColumns[k]
                                                        : spreadsheet::ResultColumns[k]);
        }
        // Only where the header asks for them: a list without them comes out as it always has.
        if (m_columns.Pallet.Any()) {
            for (std::size_t k = 0; k < spreadsheet::PalletResultColumns.size(); ++k) {
                outputHeader.emplace_back(m_columns.Russian ? spreadsheet::RussianPalletResultColumns[k]
                                                            : spreadsheet::PalletResultColumns[k]);
            }
        }
        if (const std::string failure = m_output.WriteHeader(outputHeader, line); !failure.empty()) {
            m_errors << "tarnel-batch: cannot write the workbook: " << failure << "\n";
            throw TStopped{};
        }
    }

    const TOptions& m_options;
    TRowOutput m_output;
    std::ostream& m_errors;
    bool m_toStandardOutput;
    bool m_started = false; // the first input has set the separator and the output
    char m_delimiter = ',';
    std::optional<spreadsheet::TNumberStyle> m_style;       // chosen from the first input's first rows
    std::optional<spreadsheet::TCsvReader> m_reader;        // of the input being read
    spreadsheet::TDecodingBuffer* m_decoder = nullptr;      // the input being read
    std::optional<spreadsheet::TEncoding> m_outputEncoding; // of a CSV output
    std::vector<std::string> m_substituted;                 // a record's fields with '?' for bad bytes
    std::vector<std::string> m_header;
    spreadsheet::TColumnMap m_columns;
    std::size_t m_rows = 0;
    std::size_t m_failedRows = 0;
    std::size_t m_emptyRows = 0;
};

int Run(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
        std::ostream& errors, const TStandardFiles& standardFiles) {
    const std::optional<TFileIdentity>& standardInputFile = standardFiles.Input;
    const std::optional<TOptions> options = ParseArguments(arguments, errors);
    if (!options) {
        return UsageOrInputError;
    }
    if (options->Help) {
        output << Usage();
        return AllRowsCalculated;
    }
    if (options->Version) {
        output << "tarnel-batch " << TARNEL_VERSION << "\n";
        return AllRowsCalculated;
    }

    TOutputFile outputFile;
    if (!options->OutputPath && standardFiles.Output) {
        // A shell's "> input" has emptied it already; ">> input" would read its own rows forever.
        for (const std::string& name : options->Inputs) {
            const std::optional<TFileIdentity> source =
                name == "-" ? standardInputFile : IdentityOfPath(name);
            if (source == standardFiles.Output) {
                errors << "tarnel-batch: will not write over the input "
                       << (name == "-" ? std::string("standard input") : name)
                       << " through standard output\n";
                return UsageOrInputError;
            }
        }
    }
    if (options->OutputPath) {
        // Compared as files, so that another name, a link or standard input is caught too.
        const std::optional<TFileIdentity> target = IdentityOfPath(*options->OutputPath);
        for (const std::string& name : options->Inputs) {
            const std::optional<TFileIdentity> source =
                name == "-" ? standardInputFile : IdentityOfPath(name);
            if (target && source == target) {
                errors << "tarnel-batch: will not overwrite the input "
                       << (name == "-" ? std::string("standard input") : name) << "\n";
                return UsageOrInputError;
            }
        }
        const std::string failure = outputFile.Open(*options->OutputPath);
        if (!failure.empty()) {
            errors << "tarnel-batch: cannot write " << *options->OutputPath << ": " << failure << "\n";
            return UsageOrInputError;
        }
    }
    std::ostream& out = options->OutputPath ? outputFile.Stream() : output;

    {
        TBatch batch(*options, out, errors);
        for (const std::string& name : options->Inputs) {
            bool processed = false;
            if (name == "-") {
                processed = batch.CalculateInput(input, "standard input");
            } else {
                std::ifstream file(PathFromUtf8(name), std::ios::binary);
                if (!file) {
                    errors << "tarnel-batch: " << name << ": read error: " << SystemMessage(errno) << "\n";
                } else {
                    processed = batch.CalculateInput(file, name);
                }
            }
            if (!processed) {
                // The rows written so far end at a record boundary; a named output is left as it was.
                return UsageOrInputError;
            }
        }
        if (!batch.Finish()) {
            return UsageOrInputError;
        }
        if (options->OutputPath) {
            const std::string failure = outputFile.Commit();
            if (!failure.empty()) {
                errors << "tarnel-batch: cannot write " << *options->OutputPath << ": " << failure << "\n";
                return UsageOrInputError;
            }
        }
        batch.Summarise();
        return batch.AnyFailed() ? SomeRowsFailed : AllRowsCalculated;
    }
}

} // namespace

int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors, TStandardFiles standardFiles) {
    try {
        return Run(arguments, input, output, errors, standardFiles);
    } catch (const std::bad_alloc&) {
        // Whatever was being read or written; a named output stays as it was.
        errors << "tarnel-batch: out of memory\n";
        return UsageOrInputError;
    }
}

} // namespace tarnel::batch

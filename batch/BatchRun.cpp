#include "BatchRun.h"
#include "HeldRows.h"
#include "RowPipeline.h"
#include "RowWriter.h"
#include "Version.h"

#include "CalculationRow.h"
#include "ChoiceTexts.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "EndingSignals.h"
#include "OutputFile.h"
#include "SystemMessage.h"
#include "TextEncoding.h"
#include "TextExcerpt.h"
#include "UsableCores.h"
#include "Utf16Text.h"
#include "WholeNumber.h"
#include "WorkbookWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <system_error>

namespace tarnel::batch {

namespace {

std::string Usage() {
    std::ostringstream text;
    text << R"(usage: tarnel-batch [OPTION...] [FILE...]

Calculates the board for every box of one or more CSV files (standard input when no file or "-"
is named) and writes CSV to standard output, or to FILE with -o (never one of the inputs).

Input columns, named in a header row in any order, without regard to case or surrounding spaces
(other columns are passed through):
)";
    const char* const meanings[] = {"inner length of the box, mm",
                                    "inner width, mm",
                                    "inner height, mm",
                                    "net mass limit of the contents, kg",
                                    "storage term",
                                    "number of boxes in the stack, any whole number (the window takes 0-100)",
                                    "board type"};
    for (std::size_t k = 0; k < spreadsheet::InputColumns.size(); ++k) {
        std::string names(spreadsheet::InputColumns[k].English);
        for (const std::string_view russian : spreadsheet::InputColumns[k].Russian) {
            if (!russian.empty()) {
                names += std::string(", \"") + std::string(russian) + "\"";
            }
        }
        // The journal's header for people ("Длина, мм"), and its words without the unit.
        names += ", \"" + ToUtf8(texts::ShortWithUnit(spreadsheet::InputColumns[k].Quantity)) + "\"";
        text << "  " << names << "\n      " << meanings[k] << "\n";
    }
    text << "Storage term: 0";
    for (std::size_t k = 0; k < StorageTermTexts.size(); ++k) {
        text << (k == 0 ? "" : ", " + std::to_string(k)) << " \"" << ToUtf8(StorageTermTexts[k]) << "\"";
    }
    text << "\nBoard type: 0 or 3 \"" << ToUtf8(BoardTypeTexts[0]) << "\", 1 or 5 \""
         << ToUtf8(BoardTypeTexts[1])
         << "\" (е or ё, any case)\nAppended columns (in Russian after a Russian header):\n ";
    for (std::size_t k = 0; k < spreadsheet::ResultColumns.size(); ++k) {
        text << " " << spreadsheet::ResultColumns[k] << " (\"" << spreadsheet::RussianResultColumns[k]
             << "\")";
    }
    text << R"(
Rows whose fields are all empty are skipped.

Files: UTF-8, with or without a byte-order mark, or Windows-1251; the output is written in the
input's encoding (UTF-8 made from Windows-1251 gets a byte-order mark, which Excel needs) and
keeps its byte-order mark. The field separator is the one of ';', tab and ',' that splits the
header into the most known column names. Numbers are read with the full stop, or a comma between
two digits, as the decimal mark, and spaces grouping thousands in threes ("12 345,5"); results are
written with the comma in a ';' file or where the first 100 rows have decimal commas, else with
the full stop, and quoted where the mark is the separator, so that the spreadsheet that saved the
file reads them back as numbers. A quote inside an unquoted field is an ordinary character; a
quote left open at the end makes that record an error row. A character that the output's
encoding lacks stops the run.

Options:
  --encoding auto|utf-8|cp1251   the input's encoding (default auto: a byte-order mark or valid
                                 UTF-8 means UTF-8, anything else Windows-1251)
  --output-encoding utf-8|cp1251 the output's encoding (default the input's)
  --separator ,|;|tab|auto       the field separator (default auto)
  --decimal-mark ,|.|auto        the results' decimal mark (default auto)
  --decimal-comma                --separator ';' --decimal-mark ','
  --format csv|xlsx              the output's format: xlsx (with -o only) writes a workbook of one
                                 sheet, numbers as numbers (default: xlsx when FILE ends in .xlsx)
  -o FILE                        write the result to FILE, replacing it only when the run ends
                                 with status 0 or 1
  --max-record BYTES             the longest record read (default 1048576); a longer one stops
                                 the run with status 2
  --help                         show this text
  --version                      show the program's name and version

Exit status: 0 every row calculated, 1 some rows failed (see their error column),
2 a usage, input or output error.

Example:
  printf 'length,width,height,net_mass,storage_term,stack_count,board_type\n400,300,250,3,2,8,0\n' |
    tarnel-batch
  length,width,height,net_mass,storage_term,stack_count,board_type,compression_force,...
  400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,,
  tarnel-batch prices.csv -o prices-out.csv      LibreOffice (ru): ',' and quoted "12,5"
  tarnel-batch --decimal-comma excel.csv -o out.csv    Excel (ru): Windows-1251, ';'
  tarnel-batch cells.tsv -o cells-out.xlsx       Excel's copied cells: tab-separated, to .xlsx
)";
    return text.str();
}

struct TOptions {
    std::size_t MaxRecordBytes = spreadsheet::TCsvReader::DefaultMaxRecordBytes;
    std::optional<char> Separator;                  // nothing: told from the header
    std::optional<char16_t> DecimalMark;            // nothing: told from the separator and the first rows
    std::optional<bool> Workbook;                   // nothing: a workbook when -o names an .xlsx file
    std::optional<spreadsheet::TEncoding> Encoding; // nothing: detected
    std::optional<spreadsheet::TEncoding> OutputEncoding;
    std::optional<std::string> OutputPath;
    std::vector<std::string> Inputs;
    bool Help = false;
    bool Version = false;
};

std::optional<TOptions> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors) {
    TOptions options;
    bool onlyFiles = false;
    const auto fail = [&errors](const std::string& what) {
        errors << "tarnel-batch: " << what << "\nTry 'tarnel-batch --help'.\n";
        return std::nullopt;
    };
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        const bool hasValue = k + 1 < arguments.size();
        if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
            options.Inputs.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--decimal-comma") {
            options.Separator = ';';
            options.DecimalMark = u',';
        } else if (argument == "--format" && hasValue) {
            const std::string& value = arguments[++k];
            if (value != "csv" && value != "xlsx") {
                return fail("unknown format: " + value + " (csv or xlsx)");
            }
            options.Workbook = value == "xlsx";
        } else if (argument == "--separator" && hasValue) {
            const std::string& value = arguments[++k];
            if (value == "tab" || value == "\t") {
                options.Separator = '\t';
            } else if (value == "," || value == ";") {
                options.Separator = value[0];
            } else if (value != "auto") {
                return fail("unknown separator: " + value + " (',', ';', tab or auto)");
            }
        } else if (argument == "--decimal-mark" && hasValue) {
            const std::string& value = arguments[++k];
            if (value == "," || value == ".") {
                options.DecimalMark = static_cast<char16_t>(value[0]);
            } else if (value != "auto") {
                return fail("unknown decimal mark: " + value + " (',', '.' or auto)");
            }
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--version") {
            options.Version = true;
        } else if (argument == "-o" && hasValue) {
            options.OutputPath = arguments[++k];
        } else if (argument == "--max-record" && hasValue) {
            const std::string& value = arguments[++k];
            const std::optional<std::int32_t> bytes = ReadWholeNumber(std::string_view(value));
            if (!bytes || *bytes < 1) {
                return fail("--max-record takes a number of bytes from 1 to 2147483647: " + value);
            }
            options.MaxRecordBytes = static_cast<std::size_t>(*bytes);
        } else if (argument == "--encoding" && hasValue) {
            const std::string& name = arguments[++k];
            if (name != "auto" && !(options.Encoding = spreadsheet::EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (auto, utf-8 or cp1251)");
            }
        } else if (argument == "--output-encoding" && hasValue) {
            const std::string& name = arguments[++k];
            if (!(options.OutputEncoding = spreadsheet::EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (utf-8 or cp1251)");
            }
        } else {
            return fail("unknown option or missing value: " + argument);
        }
    }
    if (!options.Workbook) {
        std::string suffix = options.OutputPath && options.OutputPath->size() >= 5
                                 ? options.OutputPath->substr(options.OutputPath->size() - 5)
                                 : std::string();
        for (char& c : suffix) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        options.Workbook = suffix == ".xlsx";
    }
    if (*options.Workbook && !options.OutputPath) {
        return fail("a workbook is written only to a file named with -o, never to standard output");
    }
    if (*options.Workbook && !spreadsheet::CanWriteWorkbooks()) {
        return fail("this build of tarnel-batch cannot write .xlsx workbooks");
    }
    if (options.Inputs.empty()) {
        options.Inputs.emplace_back("-");
    }
    return options;
}

// The system's message carried by a stream's read failure.
std::string ReadFailureMessage(const std::ios_base::failure& failure) {
    const std::error_code& code = failure.code();
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        return code.message();
    }
    return errno != 0 ? SystemMessage(errno) : std::string(failure.what());
}

// The output stream failed: the rows cannot be written, so the run stops at once.
struct TWriteFailure {
    int Error;
};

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

// Processes the inputs in turn into one output, whose separator, decimal mark, language and
// encoding follow the first input.
class TBatch {
public:
    TBatch(const TOptions& options, const TParallelism& parallelism, std::ostream& output,
           std::ostream& errors)
        : m_options(options), m_parallelism(parallelism), m_output(output), m_errors(errors),
          m_toStandardOutput(!options.OutputPath) {}

    ~TBatch() {
        if (m_encoded) {
            m_encoded->flush();
        }
        if (m_workbookFolderGuarded) {
            KeepFolderOnEndingSignals(); // before the writer removes the folder
        }
    }

    // False after reporting an input or output error. The rows read before an error are written.
    bool Process(std::istream& input, const std::string& name) {
        const bool read = Read(input, name);
        return WriteHeldRows() && read;
    }

    // Writes the rows held back; false after reporting a write error.
    bool WriteHeldRows() {
        try {
            WriteRows();
        } catch (const TWriteFailure& failure) {
            m_errors << "tarnel-batch: write error: " << SystemMessage(failure.Error) << "\n";
            return false;
        }
        return true;
    }

    // Ends the output; false after reporting a write error.
    bool Finish() {
        errno = 0;
        if (m_workbook) {
            const std::string failure = m_workbook->Finish(m_output);
            if (!failure.empty()) {
                m_errors << "tarnel-batch: cannot write the workbook: " << failure << "\n";
                return false;
            }
        } else if (m_encoded) {
            m_encoded->flush();
        }
        m_output.flush();
        if (!m_output || (m_encoded && !*m_encoded)) {
            m_errors << "tarnel-batch: write error: " << SystemMessage(errno != 0 ? errno : EIO) << "\n";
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
    // Reads one input into the output; false after reporting an input or output error.
    bool Read(std::istream& input, const std::string& name) {
        std::optional<spreadsheet::TCsvReader> reader;
        try {
            spreadsheet::TDecodingBuffer decoder(*input.rdbuf(), m_options.Encoding);
            std::istream decoded(&decoder);
            if (!m_started) {
                Start(decoder);
            }
            reader.emplace(decoded, m_delimiter, m_options.MaxRecordBytes);
            if (!Copy(*reader, name)) {
                return false;
            }
        } catch (const spreadsheet::TCsvError& error) {
            m_errors << "tarnel-batch: " << name << ": " << error.what() << "\n";
            return false;
        } catch (const spreadsheet::TEncodingError& error) {
            m_errors << "tarnel-batch: " << name << ": " << error.what() << "\n";
            return false;
        } catch (const std::ios_base::failure& failure) {
            m_errors << "tarnel-batch: " << name << ": ";
            if (reader) {
                m_errors << "line " << reader->Line() << ": ";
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

    // The first input sets the separator, the decimal mark and the output's encoding.
    void Start(const spreadsheet::TDecodingBuffer& decoder) {
        m_started = true;
        m_delimiter = m_options.Separator.value_or(DetectSeparator(decoder.FirstLine()));
        if (*m_options.Workbook) {
            m_workbook = std::make_unique<spreadsheet::TWorkbookWriter>();
            return;
        }
        m_encoding = m_options.OutputEncoding.value_or(decoder.Encoding());
        // UTF-8 keeps the input's byte-order mark; made from Windows-1251 it gets one, which Excel
        // needs to read UTF-8.
        const bool byteOrderMark =
            m_encoding == spreadsheet::TEncoding::Utf8 &&
            (decoder.ByteOrderMark() || decoder.Encoding() == spreadsheet::TEncoding::Cp1251);
        m_encoder =
            std::make_unique<spreadsheet::TEncodingBuffer>(*m_output.rdbuf(), m_encoding, byteOrderMark);
        m_encoded = std::make_unique<std::ostream>(m_encoder.get());
        m_writer.emplace(m_delimiter, m_encoding);
    }

    // The decimal mark of the results, once: as named, the comma in a ';' file (Russian Excel's
    // habit), else the comma if a number field of the first 100 rows has one between two digits.
    // Only records that read whole count: an unclosed quote's field runs over the rows after it.
    void ChooseDecimalMark(const std::vector<TPendingRecord>& firstRows) {
        if (m_style) {
            return;
        }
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
            }
        }
        m_style = spreadsheet::TNumberStyle{mark};
        if (m_writer) {
            m_writer->SetStyle(*m_style);
        }
    }

    // Copies the rows with their results; false after reporting an input error.
    bool Copy(spreadsheet::TCsvReader& reader, const std::string& name) {
        std::vector<std::string> header;
        if (!reader.Next(header)) {
            m_errors << "tarnel-batch: " << name << ": no header row\n";
            return false;
        }
        if (!TakeHeader(header, name, reader.RecordLine())) {
            return false;
        }
        // The first rows are read ahead once, to choose the decimal mark from them.
        std::vector<TPendingRecord> ahead;
        constexpr std::size_t kRowsLookedAt = 100;
        std::vector<std::string_view> fields;
        if (!m_style) {
            while (ahead.size() < kRowsLookedAt && reader.NextViews(fields)) {
                ahead.push_back({{fields.begin(), fields.end()}, reader.RecordLine(), reader.Unclosed()});
            }
            ChooseDecimalMark(ahead);
        }
        try {
            for (const TPendingRecord& row : ahead) {
                fields.assign(row.Fields.begin(), row.Fields.end());
                if (!Row(fields, {}, row.Line, row.Unclosed, name)) {
                    return false;
                }
            }
            while (reader.NextViews(fields)) {
                if (!Row(fields, reader.InPlaceText(), reader.RecordLine(), reader.Unclosed(), name)) {
                    return false;
                }
            }
        } catch (...) {
            FinishParallelRows(); // the rows before the failure, and first an error of theirs
            throw;
        }
        FinishParallelRows();
        return true;
    }

    // One record with its results; false after reporting an input error. The fields are the
    // reader's views, cleared where they cannot be written.
    bool Row(std::vector<std::string_view>& record, std::string_view asRead, std::size_t line, bool unclosed,
             const std::string& name) {
        if (!unclosed && AllEmpty(record)) {
            ++m_emptyRows; // how spreadsheets export blank rows
            return true;
        }
        if (!unclosed && record.size() != m_header.size()) {
            FinishParallelRows(); // the rows before it, and first an error of theirs
            m_errors << "tarnel-batch: " << name << ": line " << line
                     << ": malformed CSV line: " << record.size() << " fields where the header has "
                     << m_header.size() << "\n";
            return false;
        }
        if (unclosed) {
            record.resize(m_header.size());
        }
        if (m_workbook) {
            WorkbookRow(record, line, unclosed);
            return true;
        }
        if (!m_parallelRows && !m_parallelTried && m_rows >= m_parallelism.SerialRows) {
            StartParallelRows();
        }
        ++m_rows;
        if (m_parallelRows) {
            m_parallelRows->Add(record, asRead, line, unclosed);
            return true;
        }
        m_failedRows += m_writer->AppendRow(m_rowsHeld, record, asRead, line, unclosed, m_columns) ? 1U : 0U;
        WriteRowsIfMany();
        return true;
    }

    // A large input's further rows go to other cores, after the rows held so far.
    void StartParallelRows() {
        m_parallelTried = true;
        if (m_parallelism.Workers == 0) {
            return;
        }
        WriteRows();
        // The workers write the lines themselves, one at a time in their order.
        m_parallelRows =
            TRowPipeline::Start(m_parallelism.Workers, m_parallelism.ChunkRows, *m_writer, m_columns,
                                [this](std::string_view lines) { WriteBytes(lines); });
    }

    // Writes every row handed to other cores; throws what writing one of them threw.
    void FinishParallelRows() {
        if (m_parallelRows) {
            m_failedRows += m_parallelRows->Finish();
        }
    }

    // A record whose quote is left open, as the calculation's error.
    static spreadsheet::TRowResult UnclosedRow(std::size_t line) {
        spreadsheet::TRowResult result;
        result.Fields[spreadsheet::ErrorColumn] = UnclosedError(line);
        result.Failed = true;
        return result;
    }

    void WorkbookRow(std::vector<std::string_view>& record, std::size_t line, bool unclosed) {
        if (m_rows == spreadsheet::WorkbookDataRows) {
            throw TWorkbookFull{line};
        }
        spreadsheet::TRowResult result =
            unclosed ? UnclosedRow(line) : spreadsheet::CalculateRow(record, m_columns, *m_style);
        // A field no cell can hold whole makes the row an error, written without it.
        for (std::string_view& field : record) {
            if (std::string problem = spreadsheet::WorkbookCellProblem(std::string(field));
                !problem.empty()) {
                field = {};
                result.Fields[spreadsheet::ErrorColumn] = "line " + std::to_string(line) + ": " + problem;
                result.Failed = true;
            }
        }
        ++m_rows;
        m_failedRows += result.Failed ? 1 : 0;
        WriteCells(record, result);
    }

    // A row of the workbook: the inputs that are numbers and the numeric results as numbers.
    void WriteCells(const std::vector<std::string_view>& record, const spreadsheet::TRowResult& result) {
        std::vector<spreadsheet::TCell> cells;
        for (const std::string_view field : record) {
            cells.push_back({std::string(field), spreadsheet::FieldNumber(field)});
        }
        for (std::size_t k = 0; k < result.Fields.size(); ++k) {
            cells.push_back({result.Fields[k], k < result.Numbers.size() ? result.Numbers[k] : std::nullopt});
        }
        if (!m_workbook->Row(cells)) {
            throw TWriteFailure{EIO};
        }
    }

    // Rows are held back in a block and written a block at a time; a failed write stops the run
    // within a block and the stream's buffer of rows.
    void WriteRowsIfMany() {
        if (m_rowsHeld.Size() >= kHeldBytes) {
            WriteRows();
        }
    }

    // Writes the rows held back; throws TWriteFailure.
    void WriteRows() {
        WriteBytes({m_rowsHeld.Data(), m_rowsHeld.Size()});
        m_rowsHeld.Clear();
    }

    void WriteBytes(std::string_view bytes) {
        if (bytes.empty()) {
            return;
        }
        errno = 0;
        m_encoded->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!*m_encoded || !m_output) {
            throw TWriteFailure{errno != 0 ? errno : EIO};
        }
    }

    bool TakeHeader(const std::vector<std::string>& header, const std::string& name, std::size_t line) {
        if (!m_header.empty()) {
            if (header != m_header) {
                m_errors << "tarnel-batch: " << name << ": the header differs from the first input's\n";
                return false;
            }
            return true;
        }
        m_columns = spreadsheet::MapColumns(header);
        if (m_columns.Missing || m_columns.Duplicate) {
            m_errors << "tarnel-batch: " << name << ": "
                     << (m_columns.Missing ? "missing column " + *m_columns.Missing
                                           : "column named twice: " + *m_columns.Duplicate)
                     << " (fields separated by '" << m_delimiter << "'; the header has " << header.size()
                     << (header.size() == 1 ? " column: " : " columns: ") << Joined(header) << ")\n";
            return false;
        }
        m_header = header;
        std::vector<std::string> outputHeader = header;
        for (std::size_t k = 0; k < spreadsheet::ResultColumns.size(); ++k) {
            outputHeader.emplace_back(m_columns.Russian ? spreadsheet::RussianResultColumns[k]
                                                        : spreadsheet::ResultColumns[k]);
        }
        if (m_workbook) {
            const std::string failure = m_workbook->Start(outputHeader);
            if (!failure.empty()) {
                m_errors << "tarnel-batch: cannot write the workbook: " << failure << "\n";
                return false;
            }
            // A signal that ends the run takes the workbook's folder with it.
            m_workbookFolderGuarded = RemoveFolderOnEndingSignals(m_workbook->WorkingFolder(),
                                                                  spreadsheet::TWorkbookWriter::BookName);
        } else {
            m_writer->AppendLine(m_rowsHeld, {outputHeader.begin(), outputHeader.end()}, line);
            WriteRowsIfMany();
        }
        return true;
    }

    const TOptions& m_options;
    const TParallelism& m_parallelism;
    std::ostream& m_output;
    std::ostream& m_errors;
    bool m_toStandardOutput;
    char m_delimiter = ',';
    spreadsheet::TEncoding m_encoding = spreadsheet::TEncoding::Utf8;
    std::optional<spreadsheet::TNumberStyle> m_style; // chosen from the first input's first rows
    std::optional<TRowWriter> m_writer;               // a list's lines, once the output is known
    std::unique_ptr<spreadsheet::TEncodingBuffer> m_encoder;
    bool m_started = false; // the first input has set the separator and the output
    std::unique_ptr<std::ostream> m_encoded;
    std::unique_ptr<spreadsheet::TWorkbookWriter> m_workbook;
    bool m_workbookFolderGuarded = false;
    std::vector<std::string> m_header;
    spreadsheet::TColumnMap m_columns;
    std::size_t m_rows = 0;
    std::size_t m_failedRows = 0;
    std::size_t m_emptyRows = 0;
    // A mebibyte a write: fewer and larger writes cost the kernel nearly half what writes of
    // 64 KiB did.
    static constexpr std::size_t kHeldBytes = 1 << 20;
    THeldRows m_rowsHeld; // rows written and not yet passed to the output
    bool m_parallelTried = false;
    std::unique_ptr<TRowPipeline> m_parallelRows; // the rows after the first few thousand, where started
    const TRowPipeline::TPassOn m_writeLines = [this](std::string_view lines) {
        WriteBytes(lines);
    };
};

int Run(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
        std::ostream& errors, const TStandardFiles& standardFiles, const TParallelism& parallelism) {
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
        TBatch batch(*options, parallelism, out, errors);
        for (const std::string& name : options->Inputs) {
            bool processed = false;
            if (name == "-") {
                processed = batch.Process(input, "standard input");
            } else {
                std::ifstream file(name, std::ios::binary);
                if (!file) {
                    errors << "tarnel-batch: " << name << ": read error: " << SystemMessage(errno) << "\n";
                } else {
                    processed = batch.Process(file, name);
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

TParallelism DefaultParallelism() {
    TParallelism parallelism;
    // Past three workers the reading thread, which also writes, is the bound.
    const std::size_t cores = UsableCores();
    parallelism.Workers = cores >= 2 ? std::min<std::size_t>(cores, 3) : 0;
    return parallelism;
}

int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors, TStandardFiles standardFiles, const TParallelism& parallelism) {
    try {
        return Run(arguments, input, output, errors, standardFiles, parallelism);
    } catch (const std::bad_alloc&) {
        // Whatever was being read or written; a named output stays as it was.
        errors << "tarnel-batch: out of memory\n";
        return UsageOrInputError;
    }
}

} // namespace tarnel::batch

#include "BatchRun.h"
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
         << ToUtf8(BoardTypeTexts[1]) << "\" (е or ё, any case)\n";
    text << "Optional columns: the board and the pallet (each may be left empty for its default):\n";
    const char* const palletMeanings[] = {
        "board thickness S, mm (default 4 three-layer, 7 five-layer): outer size L+2S x W+2S x H+4S",
        "pallet, length x width in mm (\"1200x800\", x or х; default 1200x800)",
        "pallet height, mm (default 144)",
        "height limit of the unit load, pallet included, mm; with stack_count empty the stack count is\n"
        "      worked out: the layers of boxes that fit, times the pallets stacked",
        "pallets stacked on each other (default 1)"};
    for (std::size_t k = 0; k < spreadsheet::PalletInputColumns.size(); ++k) {
        text << "  " << spreadsheet::PalletInputColumns[k].English << ", \""
             << spreadsheet::PalletInputColumns[k].Russian << "\"\n      " << palletMeanings[k] << "\n";
    }
    text << "Appended columns (in Russian after a Russian header):\n ";
    for (std::size_t k = 0; k < spreadsheet::ResultColumns.size(); ++k) {
        text << " " << spreadsheet::ResultColumns[k] << " (\"" << spreadsheet::RussianResultColumns[k]
             << "\")";
    }
    text << "\nand, where the header has an optional column (empty where a row does not give what they\n"
            "need; bct_estimate is McKee's 5.87 ECT sqrt(S Z), an estimate beyond the standard, and\n"
            "bct_margin it over the compression force):\n ";
    for (std::size_t k = 0; k < spreadsheet::PalletResultColumns.size(); ++k) {
        text << " " << spreadsheet::PalletResultColumns[k] << " (\""
             << spreadsheet::RussianPalletResultColumns[k] << "\")";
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

// A record whose quote is left open, as the calculation's error.
spreadsheet::TRowResult UnclosedRow(std::size_t line) {
    spreadsheet::TRowResult result;
    result.Fields[spreadsheet::ErrorColumn] = UnclosedError(line);
    result.Failed = true;
    return result;
}

// Where a run's rows go: CSV lines in the output's encoding, held back and written a mebibyte at a
// time (fewer and larger writes cost the kernel nearly half what writes of 64 KiB did), or a
// workbook's rows. Throws TWriteFailure when the output fails.
class TRowOutput {
public:
    explicit TRowOutput(std::ostream& output) : m_output(output) {}

    ~TRowOutput() {
        if (m_encoded) {
            m_encoded->flush();
        }
        if (m_workbookFolderGuarded) {
            KeepFolderOnEndingSignals(); // before the writer removes the folder
        }
    }

    // CSV in `encoding`; UTF-8 keeps the input's byte-order mark, and made from Windows-1251 gets
    // one, which Excel needs to read UTF-8.
    void StartCsv(char delimiter, spreadsheet::TEncoding encoding, bool byteOrderMark) {
        m_encoder =
            std::make_unique<spreadsheet::TEncodingBuffer>(*m_output.rdbuf(), encoding, byteOrderMark);
        m_encoded = std::make_unique<std::ostream>(m_encoder.get());
        m_writer.emplace(delimiter, encoding);
    }
    void StartWorkbook() { m_workbook = std::make_unique<spreadsheet::TWorkbookWriter>(); }
    bool IsWorkbook() const { return m_workbook != nullptr; }

    // The header line; empty on success, else why the workbook cannot be made.
    std::string WriteHeader(const std::vector<std::string>& header, std::size_t line) {
        if (m_workbook) {
            // A signal that ends the run takes the workbook's folder with it.
            return m_workbook->Start(header, [this](const std::string& folder, const std::string& file) {
                m_workbookFolderGuarded = RemoveFolderOnEndingSignals(folder, file);
            });
        }
        m_writer->AppendLine(m_held, {header.begin(), header.end()}, line);
        WriteIfMany();
        return {};
    }

    // A CSV line; throws TUnencodable with nothing of it written.
    void WriteCsvRow(const std::vector<std::string_view>& record, std::string_view asRead,
                     const spreadsheet::TRowResult& result, std::size_t line) {
        m_writer->AppendRow(m_held, record, asRead, result, line);
        WriteIfMany();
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
        if (result.Pallet) {
            for (std::size_t k = 0; k < result.Pallet->Texts.size(); ++k) {
                cells.push_back({result.Pallet->Texts[k], result.Pallet->Numbers[k]});
            }
        }
        if (!m_workbook->Row(cells)) {
            throw TWriteFailure{EIO};
        }
    }

    // Writes the lines held back.
    void WriteHeld() {
        if (m_held.empty()) {
            return;
        }
        errno = 0;
        m_encoded->write(m_held.data(), static_cast<std::streamsize>(m_held.size()));
        m_held.clear();
        if (!*m_encoded || !m_output) {
            throw TWriteFailure{errno != 0 ? errno : EIO};
        }
    }

    // Ends the output; empty on success, else what failed.
    std::string Finish() {
        errno = 0;
        if (m_workbook) {
            if (const std::string failure = m_workbook->Finish(m_output); !failure.empty()) {
                return "cannot write the workbook: " + failure;
            }
        } else if (m_encoded) {
            m_encoded->flush();
        }
        m_output.flush();
        if (!m_output || (m_encoded && !*m_encoded)) {
            return "write error: " + SystemMessage(errno != 0 ? errno : EIO);
        }
        return {};
    }

private:
    void WriteIfMany() {
        if (m_held.size() >= kHeldBytes) {
            WriteHeld();
        }
    }

    static constexpr std::size_t kHeldBytes = 1 << 20;
    std::ostream& m_output;
    std::unique_ptr<spreadsheet::TEncodingBuffer> m_encoder;
    std::unique_ptr<std::ostream> m_encoded;
    std::optional<TRowWriter> m_writer;
    std::string m_held; // lines not yet written
    std::unique_ptr<spreadsheet::TWorkbookWriter> m_workbook;
    bool m_workbookFolderGuarded = false;
};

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
        } catch (const spreadsheet::TEncodingError& error) {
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
        m_reader.emplace(decoded, m_delimiter, m_options.MaxRecordBytes);
        std::vector<std::string> header;
        if (!m_reader->Next(header)) {
            m_errors << "tarnel-batch: " << name << ": no header row\n";
            throw TStopped{};
        }
        TakeHeader(header, name, m_reader->RecordLine());
        // The first rows are read ahead once, to choose the decimal mark from them.
        std::vector<TPendingRecord> ahead;
        constexpr std::size_t kRowsLookedAt = 100;
        std::vector<std::string_view> fields;
        if (!m_style) {
            while (ahead.size() < kRowsLookedAt && m_reader->NextViews(fields)) {
                ahead.push_back(
                    {{fields.begin(), fields.end()}, m_reader->RecordLine(), m_reader->Unclosed()});
            }
            ChooseDecimalMark(ahead);
        }
        for (const TPendingRecord& row : ahead) {
            fields.assign(row.Fields.begin(), row.Fields.end());
            CalculateRecord(fields, {}, row.Line, row.Unclosed, name);
        }
        while (m_reader->NextViews(fields)) {
            CalculateRecord(fields, m_reader->InPlaceText(), m_reader->RecordLine(), m_reader->Unclosed(),
                            name);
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
            }
        }
        m_style = spreadsheet::TNumberStyle{mark};
    }

    // One record calculated and written, the fields cleared where they cannot be written; `asRead`
    // is its text where the reader viewed it in place.
    void CalculateRecord(std::vector<std::string_view>& record, std::string_view asRead, std::size_t line,
                         bool unclosed, const std::string& name) {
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
        spreadsheet::TRowResult result =
            unclosed ? UnclosedRow(line) : spreadsheet::CalculateRow(record, m_columns, *m_style);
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
            m_output.WriteCsvRow(record, asRead, result, line);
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
    std::optional<spreadsheet::TNumberStyle> m_style; // chosen from the first input's first rows
    std::optional<spreadsheet::TCsvReader> m_reader;  // of the input being read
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
                std::ifstream file(name, std::ios::binary);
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

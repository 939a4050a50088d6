#include "batch/BatchRun.h"
#include "common/Version.h"

#include "batch/BatchRow.h"
#include "batch/CsvReader.h"
#include "batch/CsvWriter.h"
#include "batch/OutputFile.h"
#include "batch/SystemMessage.h"
#include "batch/TextEncoding.h"
#include "numtext/ChoiceTexts.h"
#include "numtext/TextExcerpt.h"
#include "numtext/Utf16Text.h"
#include "numtext/WholeNumber.h"

#include <cerrno>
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
    for (std::size_t k = 0; k < InputColumns.size(); ++k) {
        std::string names(InputColumns[k].English);
        for (const std::string_view russian : InputColumns[k].Russian) {
            if (!russian.empty()) {
                names += std::string(", \"") + std::string(russian) + "\"";
            }
        }
        text << "  " << names << "\n      " << meanings[k] << "\n";
    }
    text << "Storage term: 0";
    for (std::size_t k = 0; k < StorageTermTexts.size(); ++k) {
        text << (k == 0 ? "" : ", " + std::to_string(k)) << " \"" << ToUtf8(StorageTermTexts[k]) << "\"";
    }
    text << "\nBoard type: 0 or 3 \"" << ToUtf8(BoardTypeTexts[0]) << "\", 1 or 5 \""
         << ToUtf8(BoardTypeTexts[1])
         << "\" (е or ё, any case)\nAppended columns (in Russian after a Russian header):\n ";
    for (std::size_t k = 0; k < ResultColumns.size(); ++k) {
        text << " " << ResultColumns[k] << " (\"" << RussianResultColumns[k] << "\")";
    }
    text << R"(
Rows whose fields are all empty are skipped.

Files: UTF-8, with or without a byte-order mark, or Windows-1251; the output is written in the
input's encoding and keeps its byte-order mark. The field separator is ';' when the header line
has ';' and no ',', else ','. In a ';' file numbers are read with the comma or the full stop and
written with the comma; in a ',' file with the full stop.

Options:
  --encoding auto|utf-8|cp1251   the input's encoding (default auto: a byte-order mark or valid
                                 UTF-8 means UTF-8, anything else Windows-1251)
  --output-encoding utf-8|cp1251 the output's encoding (default the input's)
  --decimal-comma                ';' and the decimal comma, whatever the header line has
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
  400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,
)";
    return text.str();
}

struct TOptions {
    std::size_t MaxRecordBytes = TCsvReader::DefaultMaxRecordBytes;
    bool DecimalComma = false;
    std::optional<TEncoding> Encoding; // nothing: detected
    std::optional<TEncoding> OutputEncoding;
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
            options.DecimalComma = true;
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
            if (name != "auto" && !(options.Encoding = EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (auto, utf-8 or cp1251)");
            }
        } else if (argument == "--output-encoding" && hasValue) {
            const std::string& name = arguments[++k];
            if (!(options.OutputEncoding = EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (utf-8 or cp1251)");
            }
        } else {
            return fail("unknown option or missing value: " + argument);
        }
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

bool AllEmpty(const std::vector<std::string>& record) {
    for (const std::string& field : record) {
        if (!Trimmed(field).empty()) {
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
    TBatch(const TOptions& options, std::ostream& output, std::ostream& errors)
        : m_options(options), m_output(output), m_errors(errors), m_toStandardOutput(!options.OutputPath) {}

    ~TBatch() {
        if (m_encoded) {
            m_encoded->flush();
        }
    }

    // False after reporting an input or output error.
    bool Process(std::istream& input, const std::string& name) {
        std::optional<TCsvReader> reader;
        try {
            TDecodingBuffer decoder(*input.rdbuf(), m_options.Encoding);
            std::istream decoded(&decoder);
            if (!m_encoded) {
                Start(decoder);
            }
            reader.emplace(decoded, m_delimiter, m_options.MaxRecordBytes);
            if (!Copy(*reader, name)) {
                return false;
            }
        } catch (const TCsvError& error) {
            m_errors << "tarnel-batch: " << name << ": " << error.what() << "\n";
            return false;
        } catch (const TEncodingError& error) {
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
        }
        return true;
    }

    // Ends the output; false after reporting a write error.
    bool Finish() {
        errno = 0;
        if (m_encoded) {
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
    // The first input sets the separator, the decimal mark and the output's encoding.
    void Start(const TDecodingBuffer& decoder) {
        const std::string& line = decoder.FirstLine();
        const bool semicolons = m_options.DecimalComma ||
                                (line.find(';') != std::string::npos && line.find(',') == std::string::npos);
        m_delimiter = semicolons ? ';' : ',';
        m_style = semicolons ? TNumberStyle{u',', true} : TNumberStyle{u'.', false};
        const TEncoding encoding = m_options.OutputEncoding.value_or(decoder.Encoding());
        m_encoder = std::make_unique<TEncodingBuffer>(*m_output.rdbuf(), encoding,
                                                      decoder.ByteOrderMark() && encoding == TEncoding::Utf8);
        m_encoded = std::make_unique<std::ostream>(m_encoder.get());
    }

    // Copies the rows with their results; false after reporting an input error.
    bool Copy(TCsvReader& reader, const std::string& name) {
        std::vector<std::string> record;
        if (!reader.Next(record)) {
            m_errors << "tarnel-batch: " << name << ": no header row\n";
            return false;
        }
        if (!TakeHeader(record, name)) {
            return false;
        }
        while (reader.Next(record)) {
            if (AllEmpty(record)) {
                ++m_emptyRows; // how spreadsheets export blank rows
                continue;
            }
            if (record.size() != m_header.size()) {
                m_errors << "tarnel-batch: " << name << ": line " << reader.RecordLine()
                         << ": malformed CSV line: " << record.size() << " fields where the header has "
                         << m_header.size() << "\n";
                return false;
            }
            const TRowResult result = CalculateRow(record, m_columns, m_style);
            ++m_rows;
            m_failedRows += result.Failed ? 1 : 0;
            record.insert(record.end(), result.Fields.begin(), result.Fields.end());
            Write(record);
        }
        return true;
    }

    // A failed write stops the run within the stream's one buffer of rows.
    void Write(const std::vector<std::string>& record) {
        errno = 0;
        WriteCsvRecord(*m_encoded, record, m_delimiter);
        if (!*m_encoded || !m_output) {
            throw TWriteFailure{errno != 0 ? errno : EIO};
        }
    }

    bool TakeHeader(const std::vector<std::string>& header, const std::string& name) {
        if (!m_header.empty()) {
            if (header != m_header) {
                m_errors << "tarnel-batch: " << name << ": the header differs from the first input's\n";
                return false;
            }
            return true;
        }
        m_columns = MapColumns(header);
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
        for (std::size_t k = 0; k < ResultColumns.size(); ++k) {
            outputHeader.emplace_back(m_columns.Russian ? RussianResultColumns[k] : ResultColumns[k]);
        }
        Write(outputHeader);
        return true;
    }

    const TOptions& m_options;
    std::ostream& m_output;
    std::ostream& m_errors;
    bool m_toStandardOutput;
    char m_delimiter = ',';
    TNumberStyle m_style;
    std::unique_ptr<TEncodingBuffer> m_encoder;
    std::unique_ptr<std::ostream> m_encoded;
    std::vector<std::string> m_header;
    TColumnMap m_columns;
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

#include "batch/BatchRun.h"

#include "batch/BatchRow.h"
#include "batch/CsvReader.h"
#include "batch/CsvWriter.h"
#include "batch/OutputFile.h"

#include <cerrno>
#include <fstream>
#include <ios>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

namespace tarnel::batch {

namespace {

constexpr const char* kUsage = R"(usage: tarnel-batch [--decimal-comma] [-o FILE] [FILE...]

Calculates the board for every box of one or more CSV files (standard input when no file or "-"
is named) and writes CSV to standard output, or to FILE with -o (never one of the inputs).

Input columns, named in a header row, in any order (other columns are passed through):
  length, width, height   inner dimensions of the box, mm
  net_mass                net mass limit of the contents, kg
  storage_term            0 "до 30 дней", 1 "31-100 дней", 2 "не оговорен" (index or text)
  stack_count             number of boxes in the stack, a whole number
  board_type              0 "Трехслойный", 1 "Пятислойный" (index or text)
Appended columns:
  compression_force, stack_load, edge_crush, burst, crease_tear, grade, error

Options:
  --decimal-comma   numbers use the decimal comma and fields are separated by ';'
                    (as Russian spreadsheet programs write CSV); otherwise the full stop and ','
  -o FILE           write the result to FILE
  --help            show this text

Exit status: 0 every row calculated, 1 some rows failed (see their error column),
2 a usage, input or output error.

Example:
  printf 'length,width,height,net_mass,storage_term,stack_count,board_type\n400,300,250,3,2,8,0\n' |
    tarnel-batch
  length,width,height,net_mass,storage_term,stack_count,board_type,compression_force,...
  400,300,250,3,2,8,0,381.1185,31.251717,2.2,0.7,4,Т-21,
)";

struct TOptions {
    bool DecimalComma = false;
    std::optional<std::string> OutputPath;
    std::vector<std::string> Inputs;
    bool Help = false;
};

std::optional<TOptions> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors) {
    TOptions options;
    bool onlyFiles = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
            options.Inputs.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--decimal-comma") {
            options.DecimalComma = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "-o" && k + 1 < arguments.size()) {
            options.OutputPath = arguments[++k];
        } else {
            errors << "tarnel-batch: unknown option or missing value: " << argument << "\n"
                   << "Try 'tarnel-batch --help'.\n";
            return std::nullopt;
        }
    }
    if (options.Inputs.empty()) {
        options.Inputs.emplace_back("-");
    }
    return options;
}

std::string SystemMessage(int error) {
    return std::generic_category().message(error);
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

// Processes one input; returns false after reporting an input error.
class TBatch {
public:
    TBatch(const TOptions& options, std::ostream& output, std::ostream& errors)
        : m_delimiter(options.DecimalComma ? ';' : ','), m_separator(options.DecimalComma ? u',' : u'.'),
          m_output(output), m_errors(errors), m_toStandardOutput(!options.OutputPath) {}

    bool Process(std::istream& input, const std::string& name) {
        std::optional<TCsvReader> reader;
        try {
            reader.emplace(input, m_delimiter);
            if (!Copy(*reader, name)) {
                return false;
            }
        } catch (const TCsvError& error) {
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

    bool AnyFailed() const { return m_anyFailed; }

private:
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
            if (record.size() != m_header.size()) {
                m_errors << "tarnel-batch: " << name << ": line " << reader.RecordLine()
                         << ": malformed CSV line: " << record.size() << " fields where the header has "
                         << m_header.size() << "\n";
                return false;
            }
            const TRowResult result = CalculateRow(record, m_columns, m_separator);
            m_anyFailed = m_anyFailed || result.Failed;
            record.insert(record.end(), result.Fields.begin(), result.Fields.end());
            Write(record);
        }
        return true;
    }

    // A failed write stops the run within the stream's one buffer of rows.
    void Write(const std::vector<std::string>& record) {
        errno = 0;
        WriteCsvRecord(m_output, record, m_delimiter);
        if (!m_output) {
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
                     << "\n";
            return false;
        }
        m_header = header;
        std::vector<std::string> outputHeader = header;
        outputHeader.insert(outputHeader.end(), ResultColumns.begin(), ResultColumns.end());
        Write(outputHeader);
        return true;
    }

    char m_delimiter;
    char16_t m_separator;
    std::ostream& m_output;
    std::ostream& m_errors;
    bool m_toStandardOutput;
    std::vector<std::string> m_header;
    TColumnMap m_columns;
    bool m_anyFailed = false;
};

} // namespace

int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors, std::optional<TFileIdentity> standardInputFile) {
    const std::optional<TOptions> options = ParseArguments(arguments, errors);
    if (!options) {
        return UsageOrInputError;
    }
    if (options->Help) {
        output << kUsage;
        return AllRowsCalculated;
    }

    TOutputFile outputFile;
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
            output.flush();
            return UsageOrInputError;
        }
    }
    errno = 0;
    out.flush();
    if (!out) {
        errors << "tarnel-batch: write error: " << SystemMessage(errno != 0 ? errno : EIO) << "\n";
        return UsageOrInputError;
    }
    if (options->OutputPath) {
        const std::string failure = outputFile.Commit();
        if (!failure.empty()) {
            errors << "tarnel-batch: cannot write " << *options->OutputPath << ": " << failure << "\n";
            return UsageOrInputError;
        }
    }
    return batch.AnyFailed() ? SomeRowsFailed : AllRowsCalculated;
}

} // namespace tarnel::batch

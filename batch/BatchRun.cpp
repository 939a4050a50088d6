#include "batch/BatchRun.h"

#include "batch/BatchRow.h"
#include "batch/CsvReader.h"
#include "batch/CsvWriter.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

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

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Processes one input; returns false after reporting an input error.
class TBatch {
public:
    TBatch(const TOptions& options, std::ostream& output, std::ostream& errors)
        : m_delimiter(options.DecimalComma ? ';' : ','), m_separator(options.DecimalComma ? u',' : u'.'),
          m_output(output), m_errors(errors) {}

    bool Process(std::istream& input, const std::string& name) {
        try {
            TCsvReader reader(input, m_delimiter);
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
                WriteCsvRecord(m_output, record, m_delimiter);
            }
        } catch (const TCsvError& error) {
            m_errors << "tarnel-batch: " << name << ": " << error.what() << "\n";
            return false;
        }
        if (input.bad()) {
            m_errors << "tarnel-batch: " << name << ": read error\n";
            return false;
        }
        return true;
    }

    bool AnyFailed() const { return m_anyFailed; }

private:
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
        WriteCsvRecord(m_output, outputHeader, m_delimiter);
        return true;
    }

    char m_delimiter;
    char16_t m_separator;
    std::ostream& m_output;
    std::ostream& m_errors;
    std::vector<std::string> m_header;
    TColumnMap m_columns;
    bool m_anyFailed = false;
};

} // namespace

int RunBatch(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
             std::ostream& errors) {
    const std::optional<TOptions> options = ParseArguments(arguments, errors);
    if (!options) {
        return UsageOrInputError;
    }
    if (options->Help) {
        output << kUsage;
        return AllRowsCalculated;
    }

    std::ofstream outputFile;
    if (options->OutputPath) {
        for (const std::string& name : options->Inputs) {
            if (name != "-" && IsSameFile(name, *options->OutputPath)) {
                errors << "tarnel-batch: will not overwrite the input " << name << "\n";
                return UsageOrInputError;
            }
        }
        outputFile.open(*options->OutputPath, std::ios::binary | std::ios::trunc);
        if (!outputFile) {
            errors << "tarnel-batch: cannot write " << *options->OutputPath << "\n";
            return UsageOrInputError;
        }
    }
    std::ostream& out = options->OutputPath ? outputFile : output;

    TBatch batch(*options, out, errors);
    for (const std::string& name : options->Inputs) {
        if (name == "-") {
            if (!batch.Process(input, "standard input")) {
                return UsageOrInputError;
            }
            continue;
        }
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            errors << "tarnel-batch: cannot read " << name << "\n";
            return UsageOrInputError;
        }
        if (!batch.Process(file, name)) {
            return UsageOrInputError;
        }
    }
    out.flush();
    if (!out) {
        errors << "tarnel-batch: write error\n";
        return UsageOrInputError;
    }
    return batch.AnyFailed() ? SomeRowsFailed : AllRowsCalculated;
}

} // namespace tarnel::batch

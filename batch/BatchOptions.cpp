/*
 * Turns the command line of tarnel-batch into a TOptions and builds the text of --help.
 * ParseArguments walks the arguments once from left to right, then settles what depends on several
 * of them together: the output format and the default input. What it leaves empty, such as the
 * separator or an encoding, is chosen in BatchRun.cpp once the first input is open. Usage takes
 * column names and choice texts from the tables it shares with the calculation, so those follow
 * the tables, while the explanations beside them are written here by hand.
 */
#include "BatchOptions.h"

#include "CalculationRow.h"
#include "ChoiceTexts.h"
#include "Utf16Text.h"
#include "WholeNumber.h"
#include "WorkbookWriter.h"

#include <sstream>

namespace tarnel::batch {

// Each list pairs a shared table with a local array of explanations by index, so both must keep
// the same order and length: inserting a column in a table without its explanation here shifts or
// overruns the pairing.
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
            // An empty alternative name is passed over, since it would print as a bare pair of
            // quotes.
            if (!russian.empty()) {
                names += std::string(", \"") + std::string(russian) + "\"";
            }
        }
        // The journal's header for people ("Длина, мм"), and its words without the unit.
        names += ", \"" + ToUtf8(texts::ShortWithUnit(spreadsheet::InputColumns[k].Quantity)) + "\"";
        text << "  " << names << "\n      " << meanings[k] << "\n";
    }
    // The first number is written here, so the loop adds only the text for k = 0 and a comma with
    // the number from k = 1 on: 0 "...", 1 "...", and so forth.
    text << "Storage term: 0";
    for (std::size_t k = 0; k < StorageTermTexts.size(); ++k) {
        text << (k == 0 ? "" : ", " + std::to_string(k)) << " \"" << ToUtf8(StorageTermTexts[k]) << "\"";
    }
    text << "\nBoard type: 0 or 3 \"" << ToUtf8(BoardTypeTexts[0]) << "\", 1 or 5 \""
         << ToUtf8(BoardTypeTexts[1]) << "\" (е or ё, any case)\n";
    text << "Optional columns: the board and the pallet (each may be left empty for its default):\n";
    // Goes by position with PalletInputColumns. The parentheses in the fourth entry hold two
    // adjacent literals that join into one string; a comma between them would make a sixth entry
    // and shift the last one.
    const char* const palletMeanings[] = {
        "board thickness S, mm (default 4 three-layer, 7 five-layer): outer size L+2S x W+2S x H+4S",
        "pallet, length x width in mm (\"1200x800\", x or х; default 1200x800)",
        "pallet height, mm (default 144)",
        ("height limit of the unit load, pallet included, mm; with stack_count empty the stack count is\n"
         "      worked out: the layers of boxes that fit, times the pallets stacked"),
        "pallets stacked on each other (default 1)"};
    for (std::size_t k = 0; k < spreadsheet::PalletInputColumns.size(); ++k) {
        const texts::TColumnTexts& names = spreadsheet::PalletInputColumns[k];
        text << "  " << names.CsvName << ", \"" << names.RussianCsvName << "\", \"" << ToUtf8(names.Label)
             << "\"\n      " << palletMeanings[k] << "\n";
    }
    // The line ends in one space and each name brings its own, which gives the list its two-space
    // indent.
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
    // A raw string, so the \n in the printf example is shown as typed. The figures in it are plain
    // text: the 100 rows repeat kRowsLookedAt in BatchRun.cpp, and the default record limit comes
    // from TCsvReader::DefaultMaxRecordBytes, so a change there has to be made here too.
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
quote left open at the end makes that record an error row, and so does a byte that the input's
encoding cannot decode. A character that the output's encoding lacks stops the run.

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

// A later option overrides an earlier one that sets the same field. --help and --version only set
// a flag and parsing goes on, so a bad argument after --help still ends in an error instead of the
// help text.
std::optional<TOptions> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors) {
    TOptions options;
    bool onlyFiles = false;
    // Returns nullopt, which converts to the function's empty result, so that each check can
    // report and leave in one statement.
    const auto fail = [&errors](const std::string& what) {
        errors << "tarnel-batch: " << what << "\nTry 'tarnel-batch --help'.\n";
        return std::nullopt;
    };
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        // The next argument is taken as the value whatever it looks like: "-o --version" names a
        // file "--version". An option that comes last without its value matches no branch below
        // and ends in the final else.
        const bool hasValue = k + 1 < arguments.size();
        // After "--" a name such as "-list.csv" is taken as a file, but "-" still means standard
        // input, because Run compares the stored name.
        if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
            options.Inputs.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--decimal-comma") {
            // Sets the same two fields as --separator and --decimal-mark, so "--decimal-comma
            // --separator tab" gives tabs with decimal commas.
            options.Separator = ';';
            options.DecimalMark = u',';
        } else if (argument == "--format" && hasValue) {
            const std::string& value = arguments[++k];
            if (value != "csv" && value != "xlsx") {
                return fail("unknown format: " + value + " (csv or xlsx)");
            }
            // "csv" stores false rather than leaving the field empty, which keeps the file name
            // from deciding: "--format csv -o a.xlsx" writes CSV.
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
            // The upper bound comes from the 32-bit result. Zero and negative numbers are refused
            // before the cast to std::size_t, which would turn -1 into a huge limit.
            if (!bytes || *bytes < 1) {
                return fail("--max-record takes a number of bytes from 1 to 2147483647: " + value);
            }
            options.MaxRecordBytes = static_cast<std::size_t>(*bytes);
        } else if (argument == "--encoding" && hasValue) {
            const std::string& name = arguments[++k];
            // The assignment inside the condition stores the encoding and tests it at once; "auto"
            // short-circuits it, leaving the field empty for detection.
            if (name != "auto" && !(options.Encoding = spreadsheet::EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (auto, utf-8 or cp1251)");
            }
        } else if (argument == "--output-encoding" && hasValue) {
            const std::string& name = arguments[++k];
            // There is no "auto" here: without this option StartOutput uses the first input's
            // encoding.
            if (!(options.OutputEncoding = spreadsheet::EncodingNamed(name))) {
                return fail("unknown encoding: " + name + " (utf-8 or cp1251)");
            }
        } else {
            return fail("unknown option or missing value: " + argument);
        }
    }
    // Done after the loop because -o may stand before or after --format. From here on Workbook
    // always holds a value, which the checks below and StartOutput dereference.
    if (!options.Workbook) {
        // The length test keeps size() - 5 from wrapping around for a short name, which would make
        // substr throw.
        std::string suffix = options.OutputPath && options.OutputPath->size() >= 5
                                 ? options.OutputPath->substr(options.OutputPath->size() - 5)
                                 : std::string();
        for (char& c : suffix) {
            // Lowers ASCII letters only, whatever the locale: 'X' (88) becomes 'x' (120), so
            // "OUT.XLSX" counts as a workbook too.
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        options.Workbook = suffix == ".xlsx";
    }
    // Reached only through --format xlsx, as a missing path gives an empty suffix.
    if (*options.Workbook && !options.OutputPath) {
        return fail("a workbook is written only to a file named with -o, never to standard output");
    }
    // Tested once the format is settled, so it covers a workbook asked for by --format and one
    // implied by the file name.
    if (*options.Workbook && !spreadsheet::CanWriteWorkbooks()) {
        return fail("this build of tarnel-batch cannot write .xlsx workbooks");
    }
    // Run loops over Inputs and reads "-" as standard input, so the list must not stay empty.
    if (options.Inputs.empty()) {
        options.Inputs.emplace_back("-");
    }
    return options;
}

} // namespace tarnel::batch

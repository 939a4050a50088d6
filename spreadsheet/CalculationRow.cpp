#include "CalculationRow.h"

#include "CalculateBoard.h"
#include "ChoiceTexts.h"
#include "EstimateReport.h"
#include "GradeCatalogue.h"
#include "Messages.h"
#include "NoticeTexts.h"
#include "NumberScanner.h"
#include "NumberStatusMessage.h"
#include "NumberText.h"
#include "Utf16Text.h"
#include "WholeNumber.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace tarnel::spreadsheet {

namespace {

// A row's input that cannot be read: the message quotes an excerpt of the field.
std::runtime_error NotValid(std::string_view field, std::string_view what) {
    return std::runtime_error(NumberStatusMessage(TNumberStatus::NotANumber, field, what));
}

// Lower case for ASCII and Cyrillic letters, with ё read as е, so that names and texts match
// whatever their spelling's case.
std::string Folded(std::string_view text) {
    std::u16string wide = ToUtf16(text);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + 32);
        } else if (c >= u'А' && c <= u'Я') {
            c = static_cast<char16_t>(c + 32);
        } else if (c == u'Ё' || c == u'ё') {
            c = u'е';
        }
    }
    return ToUtf8(wide);
}

// A choice's text as it is compared: folded, every dash (hyphen, en dash, em dash, minus sign) a
// hyphen with no space around it, and other runs of spaces and tabs one space, so that what a word
// processor made of "31-100 дней" still matches.
std::string ChoiceKey(std::string_view text) {
    std::u16string wide = ToUtf16(Folded(Trimmed(text)));
    std::u16string key;
    for (const char16_t c : wide) {
        const bool space = c == u' ' || c == u'\t' || c == u'\u00A0';
        if (space) {
            if (!key.empty() && key.back() != u' ') {
                key += u' ';
            }
        } else {
            const bool dash =
                c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'\u2212' || c == u'\u2010';
            if (dash && !key.empty() && key.back() == u' ') {
                key.pop_back(); // "31 - 100" is "31-100"
            }
            key += dash ? u'-' : c;
        }
    }
    std::u16string joined; // and no space after a dash either
    for (const char16_t c : key) {
        if (!(c == u' ' && !joined.empty() && joined.back() == u'-')) {
            joined += c;
        }
    }
    return ToUtf8(joined);
}

// A choice by its index, another number that names it, or the window's text for it.
template <std::size_t N>
std::optional<std::int32_t> ReadChoice(std::string_view field,
                                       const std::array<std::u16string_view, N>& texts,
                                       std::string_view numbers) {
    const std::string_view text = Trimmed(field);
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= '0' && c < static_cast<char>('0' + N)) {
            return static_cast<std::int32_t>(c - '0');
        }
        const std::size_t named = numbers.find(c);
        return named != std::string_view::npos ? std::optional(static_cast<std::int32_t>(named))
                                               : std::nullopt;
    }
    const std::string key = ChoiceKey(text);
    for (std::size_t k = 0; k < N; ++k) {
        if (key == ChoiceKey(ToUtf8(texts[k]))) {
            return static_cast<std::int32_t>(k);
        }
    }
    return std::nullopt;
}

// A whole number, also written as a whole-valued decimal ("8,0", "8.0").
std::int32_t ReadStackCount(std::string_view text) {
    std::string_view whole = Trimmed(text);
    const std::size_t mark = std::min(whole.find_first_of(".,"), whole.size());
    if (mark + 1 < whole.size() && whole.find_first_not_of('0', mark + 1) == std::string_view::npos) {
        whole = whole.substr(0, mark);
    }
    const std::optional<std::int32_t> count = ReadWholeNumber(whole);
    if (!count) {
        throw NotValid(text, messages::IntegerValue);
    }
    return *count;
}

} // namespace

const std::string& CalculationNoticeText(TNotices notices) {
    static_assert(NoticeCount <= 8, "a set of notices indexes a table of every set");
    static const std::array<std::string, std::size_t{1} << NoticeCount> joined = [] {
        std::array<std::string, std::size_t{1} << NoticeCount> sets;
        for (std::uint32_t bits = 0; bits < sets.size(); ++bits) {
            for (std::size_t k = 0; k < NoticeCount; ++k) {
                if (TNotices{bits}.Has(static_cast<TNotice>(k))) {
                    AppendNotice<char>(sets[bits], ToUtf8(NoticeTexts[k]));
                }
            }
        }
        return sets;
    }();
    return joined[notices.Bits % joined.size()]; // the bits are the notices' own
}

std::string NoticeText(const TRowResult& result) {
    std::string text = CalculationNoticeText(result.Notices);
    AppendNotice<char>(text, result.RowNotices);
    return text;
}

namespace {

// The grade's name in UTF-8, from names encoded once.
const std::string& GradeNameUtf8(std::optional<std::size_t> grade) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> utf8;
        for (std::size_t k = 0; k < GradeCatalogue.size(); ++k) {
            utf8.push_back(ToUtf8(GradeName(k)));
        }
        utf8.push_back(ToUtf8(GradeName(std::nullopt)));
        return utf8;
    }();
    return names[grade.value_or(GradeCatalogue.size())];
}

// A field's number as the window's reader takes it: an ASCII field as it stands, any other in
// UTF-16.
TParsedNumber ParsedField(std::string_view field) {
    const std::string_view text = Trimmed(field);
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? ParseNumberText(text, BatchFieldSyntax())
                 : ParseNumberText(ToUtf16(text), BatchFieldSyntax());
}

} // namespace

std::optional<double> FieldNumber(std::string_view field) {
    const TParsedNumber number = ParsedField(field);
    return number.Status == TNumberStatus::Ok ? std::optional(number.Value) : std::nullopt;
}

namespace {

double ReadNumber(std::string_view field) {
    const TParsedNumber number = ParsedField(field);
    if (number.Status != TNumberStatus::Ok) {
        throw std::runtime_error(NumberStatusMessage(number.Status, field, messages::FloatingPointValue));
    }
    return number.Value;
}

} // namespace

bool HasDecimalComma(std::string_view field) {
    for (std::size_t k = 1; k + 1 < field.size(); ++k) {
        if (field[k] == ',' && IsDigit(static_cast<char16_t>(field[k - 1])) &&
            IsDigit(static_cast<char16_t>(field[k + 1]))) {
            return true;
        }
    }
    return false;
}

namespace {

// The journal's header for each input column and its words without the unit, folded once: a
// header of a million fields is compared with them a million times.
const std::array<std::array<std::string, 2>, InputColumns.size()>& FoldedJournalHeaders() {
    static const auto headers = [] {
        std::array<std::array<std::string, 2>, InputColumns.size()> folded;
        for (std::size_t k = 0; k < InputColumns.size(); ++k) {
            const texts::TQuantity quantity = InputColumns[k].Quantity;
            folded[k] = {Folded(ToUtf8(texts::Quantity(quantity).Short)),
                         Folded(ToUtf8(texts::ShortWithUnit(quantity)))};
        }
        return folded;
    }();
    return headers;
}

// Whether a folded header names the column in Russian.
bool NamesInRussian(const TColumnNames& column, const std::string& folded) {
    if (folded.empty()) {
        return false;
    }
    const auto& journal = FoldedJournalHeaders()[static_cast<std::size_t>(column.Quantity)];
    return std::find(column.Russian.begin(), column.Russian.end(), folded) != column.Russian.end() ||
           folded == journal[0] || folded == journal[1];
}

// Whether a folded header names the pallet's column `k` in Russian: its CSV name, or the window's
// label for it, folded once.
bool NamesPalletColumnInRussian(std::size_t k, const std::string& folded) {
    static const auto labels = [] {
        std::array<std::string, PalletInputColumns.size()> made;
        for (std::size_t j = 0; j < made.size(); ++j) {
            made[j] = Folded(ToUtf8(PalletInputColumns[j].Label));
        }
        return made;
    }();
    return !folded.empty() && (folded == PalletInputColumns[k].RussianCsvName || folded == labels[k]);
}

bool NamesAColumn(const std::string& folded) {
    for (const TColumnNames& column : InputColumns) {
        if (folded == column.English || NamesInRussian(column, folded)) {
            return true;
        }
    }
    for (std::size_t k = 0; k < PalletInputColumns.size(); ++k) {
        if (folded == PalletInputColumns[k].CsvName || NamesPalletColumnInRussian(k, folded)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::size_t KnownColumnCount(const std::vector<std::string>& header) {
    return static_cast<std::size_t>(std::count_if(header.begin(), header.end(), [](const std::string& name) {
        return NamesAColumn(Folded(Trimmed(name)));
    }));
}

TColumnMap MapColumns(const std::vector<std::string>& header) {
    TColumnMap map;
    std::vector<std::string> names;
    for (const std::string& name : header) {
        names.push_back(Folded(Trimmed(name)));
    }
    for (std::size_t k = 0; k < InputColumns.size(); ++k) {
        const TColumnNames& column = InputColumns[k];
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool russian = NamesInRussian(column, names[i]);
            if (names[i] != column.English && !russian) {
                continue;
            }
            if (found) {
                map.Duplicate = std::string(column.English);
                return map;
            }
            found = i;
            map.Russian = map.Russian || russian;
        }
        if (!found) {
            map.Missing = std::string(column.English);
            return map;
        }
        map.Index[k] = *found;
    }
    for (std::size_t k = 0; k < PalletInputColumns.size(); ++k) {
        const std::string_view english = PalletInputColumns[k].CsvName;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool russian = NamesPalletColumnInRussian(k, names[i]);
            if (names[i] != english && !russian) {
                continue;
            }
            if (map.Pallet.Index[k]) {
                map.Duplicate = std::string(english);
                return map;
            }
            map.Pallet.Index[k] = i;
            map.Russian = map.Russian || russian;
        }
    }
    return map;
}

std::string_view Trimmed(std::string_view field) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!field.empty() && blank(field.front())) {
        field.remove_prefix(1);
    }
    while (!field.empty() && blank(field.back())) {
        field.remove_suffix(1);
    }
    return field;
}

TRowResult ResultFields(const TBoardResult& result, TNumberStyle style) {
    TRowResult out;
    const TProducedNumbers numbers = ProducedNumbers(result);
    for (std::size_t k = 0; k < numbers.Count; ++k) {
        char text[FormatGeneralMaxChars];
        out.Fields[k].assign(
            text, WriteFormatGeneral(text, numbers.Values[k], static_cast<char>(style.DecimalSeparator)));
        out.Numbers[k] = numbers.Values[k];
    }
    if (GradeProduced(result)) {
        out.Fields[GradeColumn] = GradeNameUtf8(result.Grade);
    }
    if (result.Fault != TFault::None) {
        out.Fields[ErrorColumn] = FaultMessage(result.Fault);
    }
    out.Notices = result.Notices;
    out.Failed = result.Fault != TFault::None;
    return out;
}

namespace {

// The board's thickness as the row gives it, else its board type's.
double RowBoardThickness(const TBoxInput& input, const TRowPallet& pallet) {
    return pallet.BoardThickness.value_or(DefaultBoardThickness(input.BoardType));
}

// The layers on the pallet times the pallets stacked, said in the row's notices; a box taller than
// the room on the pallet stops the row, as no count can be worked out. `plan` is the pallet's.
std::int32_t StackCountFromPallet(const TPalletPlan& plan, const TRowPallet& pallet,
                                  std::vector<std::u16string>& notices) {
    if (plan.Layers == 0) {
        throw std::runtime_error("the box's outer height does not fit under the load height");
    }
    if (plan.StackCount > std::numeric_limits<std::int32_t>::max()) {
        throw std::runtime_error("the stack count worked out of the pallet is too large");
    }
    notices.push_back(report::PalletStackNotice(plan, pallet.Pallet->PalletsStacked, true,
                                                std::numeric_limits<std::int32_t>::max(), u'.'));
    return static_cast<std::int32_t>(plan.StackCount);
}

} // namespace

TRowResult CalculateRow(std::span<const std::string_view> row, const TColumnMap& columns,
                        TNumberStyle style) {
    const auto field = [&](texts::TQuantity quantity) {
        const std::size_t index = columns.Index[static_cast<std::size_t>(quantity)];
        if (index >= row.size()) {
            throw std::out_of_range("row shorter than its header");
        }
        return row[index];
    };
    using texts::TQuantity;
    TBoxInput input;
    TRowPallet pallet;
    std::vector<std::u16string> ownNotices;
    std::optional<TPalletPlan> plan; // made once, where the stack count is worked out of it
    try {
        input.Length = ReadNumber(field(TQuantity::Length));
        input.Width = ReadNumber(field(TQuantity::Width));
        input.Height = ReadNumber(field(TQuantity::Height));
        input.NetMass = ReadNumber(field(TQuantity::NetMass));
        const std::optional<std::int32_t> term =
            ReadChoice(field(TQuantity::StorageTerm), StorageTermTexts, "012");
        if (!term) {
            throw NotValid(field(TQuantity::StorageTerm), messages::StorageTerm);
        }
        input.StorageTerm = static_cast<TStorageTerm>(*term);
        const std::optional<std::int32_t> type =
            ReadChoice(field(TQuantity::BoardType), BoardTypeTexts, "35");
        if (!type) {
            throw NotValid(field(TQuantity::BoardType), messages::BoardType);
        }
        input.BoardType = static_cast<TBoardType>(*type);
        if (columns.Pallet.Any()) {
            pallet = ReadRowPallet(row, columns.Pallet);
        }
        const std::string_view stack = field(TQuantity::StackCount);
        if (Trimmed(stack).empty() && pallet.LoadHeightGiven) {
            plan = PlanPallet(input, RowBoardThickness(input, pallet), *pallet.Pallet);
            input.StackCount = StackCountFromPallet(*plan, pallet, ownNotices);
        } else {
            input.StackCount = ReadStackCount(stack);
        }
    } catch (const std::bad_alloc&) {
        throw; // the run's to report, as out of memory, never a row's error
    } catch (const std::exception& error) {
        TRowResult out;
        out.Fields[ErrorColumn] = error.what();
        out.Failed = true;
        if (columns.Pallet.Any()) {
            out.Pallet.emplace();
        }
        return out;
    }
    const TBoardResult result = CalculateBoard(input);
    TRowResult out = ResultFields(result, style);
    if (columns.Pallet.Any()) {
        const TBoxEstimate estimate =
            EstimateBox(input, result, RowBoardThickness(input, pallet), pallet.Pallet, std::move(plan));
        out.Pallet = PalletFields(estimate, style.DecimalSeparator);
        if (std::u16string margin = report::MarginNotice(estimate); !margin.empty()) {
            ownNotices.push_back(std::move(margin));
        }
    }
    for (const std::u16string& notice : ownNotices) {
        AppendNotice<char>(out.RowNotices, ToUtf8(notice));
    }
    return out;
}

} // namespace tarnel::spreadsheet

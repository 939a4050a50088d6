/*
 * Turns the optional pallet columns of a list's row into typed input, and an estimate into the
 * texts and numbers of the appended columns. ReadRowPallet finds its fields through the column map
 * and throws at the first filled one that does not pass, with the field and what was expected in
 * the message. PalletFields goes the other way and addresses the result columns by fixed
 * positions.
 */
#include "PalletColumns.h"

#include "CalculationRow.h"
#include "EstimateReport.h"
#include "Messages.h"
#include "NumberStatusMessage.h"
#include "NumberText.h"
#include "PalletForm.h"
#include "Utf16Text.h"
#include "WholeNumber.h"

#include <stdexcept>

namespace tarnel::spreadsheet {

bool TPalletColumnMap::Any() const {
    for (const std::optional<std::size_t>& index : Index) {
        if (index) {
            return true;
        }
    }
    return false;
}

namespace {

std::string_view FieldOf(std::span<const std::string_view> row, const TPalletColumnMap& columns,
                         TPalletColumn column) {
    const std::optional<std::size_t>& index = columns.Index[static_cast<std::size_t>(column)];
    // A row may have fewer fields than the header: a column past its end reads as empty, the same
    // as one the header lacks.
    return index && *index < row.size() ? Trimmed(row[*index]) : std::string_view();
}

std::runtime_error FieldNotValid(std::string_view field, std::string_view what) {
    return std::runtime_error(NumberStatusMessage(TNumberStatus::NotANumber, field, what));
}

// Millimetres the window's entry takes.
double ReadMillimetres(std::string_view field, session::TPalletEntry entry) {
    const std::optional<double> value = FieldNumber(field);
    if (!value) {
        throw FieldNotValid(field, messages::FloatingPointValue);
    }
    // A number was read but lies outside what this entry takes, so the message names the size
    // rather than the number's form.
    if (!session::TakesMillimetres(entry, *value)) {
        throw FieldNotValid(field, messages::Size);
    }
    return *value;
}

} // namespace

std::optional<TPalletSize> ReadPalletSize(std::string_view field) {
    // Searched as UTF-16 because the Cyrillic letters and the multiplication sign take two bytes
    // each in UTF-8, and a search for single bytes would match halves of other characters.
    const std::u16string text = ToUtf16(Trimmed(field));
    const std::size_t by = text.find_first_of(u"xXхХ×*");
    if (by == std::u16string::npos) {
        return std::nullopt;
    }
    // Split at the first separator: "1200x800" has it at 4 and gives "1200" and "800". A second
    // separator would stay in the width's text.
    const std::optional<double> length = FieldNumber(ToUtf8(std::u16string_view(text).substr(0, by)));
    const std::optional<double> width = FieldNumber(ToUtf8(std::u16string_view(text).substr(by + 1)));
    if (!length || !width || !session::TakesMillimetres(session::TPalletEntry::PalletLength, *length) ||
        !session::TakesMillimetres(session::TPalletEntry::PalletWidth, *width)) {
        return std::nullopt;
    }
    return TPalletSize{*length, *width};
}

TRowPallet ReadRowPallet(std::span<const std::string_view> row, const TPalletColumnMap& columns) {
    TRowPallet pallet;
    // Kept apart from the pallet input, so a row can set its thickness and still plan no pallet.
    if (const std::string_view thickness = FieldOf(row, columns, TPalletColumn::BoardThickness);
        !thickness.empty()) {
        pallet.BoardThickness = ReadMillimetres(thickness, session::TPalletEntry::BoardThickness);
    }
    const std::string_view size = FieldOf(row, columns, TPalletColumn::Pallet);
    const std::string_view load = FieldOf(row, columns, TPalletColumn::LoadHeight);
    TPalletInput input;
    if (!size.empty()) {
        const std::optional<TPalletSize> read = ReadPalletSize(size);
        if (!read) {
            throw FieldNotValid(size, "pallet (length x width)");
        }
        input.Pallet = *read;
    }
    if (const std::string_view height = FieldOf(row, columns, TPalletColumn::PalletHeight); !height.empty()) {
        input.PalletHeight = ReadMillimetres(height, session::TPalletEntry::PalletHeight);
    }
    if (!load.empty()) {
        input.LoadHeight = ReadMillimetres(load, session::TPalletEntry::LoadHeight);
        // The load height in the input has a default, so its value alone would not tell the caller
        // whether the row gave one.
        pallet.LoadHeightGiven = true;
    }
    if (const std::string_view stacked = FieldOf(row, columns, TPalletColumn::PalletsStacked);
        !stacked.empty()) {
        const std::optional<std::int32_t> count = ReadWholeNumber(stacked);
        // Text that is no whole number and a count below the minimum get the same message.
        if (!count || *count < session::FewestPalletsStacked) {
            throw FieldNotValid(stacked, messages::IntegerValue);
        }
        input.PalletsStacked = *count;
    }
    // A row without a pallet or a load height plans nothing, its other fields checked all the same.
    if (!size.empty() || !load.empty()) {
        pallet.Pallet = input;
    }
    return pallet;
}

namespace {

// The separator is narrowed to one char, so it has to be a single-byte character such as '.' or
// ','.
std::string Number(double value, char16_t separator) {
    char text[FormatGeneralMaxChars];
    return {text, WriteFormatGeneral(text, value, static_cast<char>(separator))};
}

} // namespace

TPalletFields PalletFields(const TBoxEstimate& estimate, char16_t separator) {
    TPalletFields fields;
    // A missing value leaves its text empty and its number unset, and the later columns keep their
    // places. The positions must follow the order of texts::PalletResultColumnTexts, from which
    // the headings are made.
    const auto put = [&](std::size_t column, std::optional<double> value) {
        if (value) {
            fields.Texts[column] = Number(*value, separator);
            fields.Numbers[column] = value;
        }
    };
    put(0, estimate.Outer.Length);
    put(1, estimate.Outer.Width);
    put(2, estimate.Outer.Height);
    if (estimate.Pallet) {
        const TPalletPlan& plan = *estimate.Pallet;
        put(3, plan.Layer.Count);
        put(4, plan.Layers);
        put(5, static_cast<double>(plan.BoxesPerPallet));
    }
    // As the window and the page show them: to the newton and to hundredths.
    if (const TGradeStrength* chosen = estimate.Of(estimate.ChosenGrade)) {
        put(6, chosen->Strength ? std::optional(report::RoundedStrength(*chosen->Strength)) : std::nullopt);
        put(7, chosen->Margin ? std::optional(report::RoundedMargin(*chosen->Margin)) : std::nullopt);
    }
    return fields;
}

} // namespace tarnel::spreadsheet

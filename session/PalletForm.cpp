/*
 * Reads the texts of the pallet group into numbers, or returns the first entry that fails with a
 * message and a Russian line. ReadPalletForm takes the board thickness in every case, and the
 * pallet itself only when the stack count is to come from it. EntryError builds both texts for
 * every failure, so they follow one pattern.
 */
#include "PalletForm.h"

#include "ErrorTexts.h"
#include "Messages.h"
#include "NumberStatusMessage.h"
#include "NumberText.h"
#include "PalletTexts.h"
#include "Utf16Text.h"
#include "WholeNumber.h"

namespace tarnel::session {

namespace {

TPalletEntryError EntryError(TPalletEntry entry, std::string message, char16_t separator) {
    const texts::TPalletEntryTexts& words = texts::PalletEntries[static_cast<std::size_t>(entry)];
    // The pallet count has its own wording, as it is not in millimetres. For the others,
    // TakesMillimetres(entry, 0) asks whether zero is accepted, so that the line can fit the
    // entry's own range.
    std::u16string line =
        entry == TPalletEntry::PalletsStacked
            ? texts::PalletCountLine(words.Short, words.Example)
            : texts::PalletMillimetresLine(words.Short, TakesMillimetres(entry, 0), words.Example, separator);
    return {entry, messages::WithFullStop(std::move(message)), std::move(line)};
}

} // namespace

std::variant<TPalletReading, TPalletEntryError> ReadPalletForm(const TPalletForm& form, TBoardType boardType,
                                                               char16_t separator) {
    // Returns nothing on success. The text must first read as a number and then lie in the range
    // of its entry; value is written only after both checks, so a failure leaves it alone.
    const auto millimetres = [&](TPalletEntry entry, double& value) -> std::optional<TPalletEntryError> {
        const std::u16string& text = form.Entry(entry);
        const TParsedNumber number = ParseLocaleNumber(text, separator);
        if (number.Status != TNumberStatus::Ok) {
            return EntryError(entry,
                              NumberStatusMessage(number.Status, ToUtf8(text), messages::FloatingPointValue),
                              separator);
        }
        if (!TakesMillimetres(entry, number.Value)) {
            return EntryError(entry, messages::NotValid(ToUtf8(text), messages::Size), separator);
        }
        value = number.Value;
        return std::nullopt;
    };

    TPalletReading reading;
    reading.BoardThickness = DefaultBoardThickness(boardType);
    // An empty entry means the default for the board type, while a typed thickness replaces it.
    if (!form.Entry(TPalletEntry::BoardThickness).empty()) {
        if (auto error = millimetres(TPalletEntry::BoardThickness, reading.BoardThickness)) {
            return *std::move(error);
        }
    }
    // The other entries are not read in this case, so an unfinished text in one of them cannot
    // stop a calculation that does not use the pallet.
    if (!form.StackFromPallet) {
        return reading;
    }
    TPalletInput pallet;
    if (auto error = millimetres(TPalletEntry::PalletLength, pallet.Pallet.Length)) {
        return *std::move(error);
    }
    if (auto error = millimetres(TPalletEntry::PalletWidth, pallet.Pallet.Width)) {
        return *std::move(error);
    }
    if (auto error = millimetres(TPalletEntry::PalletHeight, pallet.PalletHeight)) {
        return *std::move(error);
    }
    if (auto error = millimetres(TPalletEntry::LoadHeight, pallet.LoadHeight)) {
        return *std::move(error);
    }
    const std::u16string& stacked = form.Entry(TPalletEntry::PalletsStacked);
    const std::optional<std::int32_t> count = ReadWholeNumber(std::u16string_view(stacked));
    // An unreadable count and one that is too small give the same error; count is dereferenced
    // only once it is known to hold a value.
    if (!count || *count < FewestPalletsStacked) {
        return EntryError(TPalletEntry::PalletsStacked,
                          messages::NotValid(ToUtf8(stacked), messages::IntegerValue), separator);
    }
    pallet.PalletsStacked = *count;
    // Set last, when every entry has been read. The caller takes a filled Pallet as the sign to
    // plan the stack.
    reading.Pallet = pallet;
    return reading;
}

} // namespace tarnel::session

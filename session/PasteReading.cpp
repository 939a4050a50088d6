/*
 * Decides what a pasted text does, without touching the form: DecidePaste returns a decision for
 * the caller to carry out. A single number in an entry is settled first, then the box reader's
 * status picks filling, plain pasting, a hint or an error. PastedLine words the status line for a
 * box that was filled.
 */
#include "PasteReading.h"

#include "ErrorLines.h"
#include "FormTexts.h"
#include "Messages.h"
#include "NumberText.h"
#include "Utf16Text.h"

namespace tarnel::session {

TPasteDecision DecidePaste(std::u16string_view text, char16_t separator, TPasteTarget target) {
    text = text.substr(0, text.find(u'\0'));
    const bool intoEntry = target == TPasteTarget::DimensionEntry;
    // An overflowing number such as "1e400" counts as a number here too, so it pastes as typed.
    if (intoEntry && ParseLocaleNumber(text, separator).Status != TNumberStatus::NotANumber) {
        return {TPasteKind::AsTyped, {}, {}, {}};
    }
    const TBoxReading box = ReadBoxDimensions(text, separator);
    switch (box.Status) {
    case TBoxReadStatus::ThreeNumbers:
        return {TPasteKind::Fill, box, {}, {}};
    case TBoxReadStatus::FewerThanThree:
        if (intoEntry) {
            return {TPasteKind::AsTyped, {}, {}, {}};
        }
        break;
    case TBoxReadStatus::MoreThanThree:
    case TBoxReadStatus::UnclearNumber:
        break;
    case TBoxReadStatus::Overflow:
        if (intoEntry) {
            return {TPasteKind::AsTyped, {}, {}, {}};
        }
        return {TPasteKind::Error,
                {},
                ToUtf16(messages::WithFullStop(std::string(messages::Overflow))),
                PasteOverflowLine(box.Unread)};
    }
    // Reached with too many or unclear numbers for either target, and with fewer than three on the
    // form.
    return {TPasteKind::Hint, {}, std::u16string(texts::PasteHint), {}};
}

std::u16string PastedLine(const TBoxReading& box, char16_t separator) {
    return texts::PastedWords(RoundTripText(box.Length, separator), RoundTripText(box.Width, separator),
                              RoundTripText(box.Height, separator),
                              box.NetMass ? std::optional(RoundTripText(*box.NetMass, separator))
                                          : std::nullopt);
}

} // namespace tarnel::session

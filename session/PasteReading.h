#pragma once

#include "DimensionReader.h"

#include <string>
#include <string_view>

namespace tarnel::session {

// Where a text is pasted: into a dimension entry (Ctrl+V, the entry's own menu), or onto the form
// (the Paste box command).
enum class TPasteTarget { DimensionEntry, Form };

enum class TPasteKind {
    Fill,    // the box fills Длина, Ширина, Высота (and Масса when the text names it)
    AsTyped, // the entry pastes the text as any entry does: one number, or no box at all
    Hint,    // nothing changes; the hint says what the text must hold
    Error,   // nothing changes; the error box shows Message
};

struct TPasteDecision {
    TPasteKind Kind = TPasteKind::Hint;
    TBoxReading Box;        // with Fill
    std::u16string Message; // the hint or the error, as shown
    std::u16string Line;    // with Error: the Russian line shown above it, what was not read and why
};

// What a paste of `text` (up to its first NUL, as the clipboard gives text) does. Into an entry, a
// text that is one number, or that names no box, pastes as typed; a text of more than three
// dimensions is refused there too, rather than half understood.
TPasteDecision DecidePaste(std::u16string_view text, char16_t decimalSeparator, TPasteTarget target);

// The status line after a box was filled, with the numbers as the entries show them:
// "Вставлено: 1200 × 800 × 600 мм, масса 12 кг."
std::u16string PastedLine(const TBoxReading& box, char16_t decimalSeparator);

} // namespace tarnel::session

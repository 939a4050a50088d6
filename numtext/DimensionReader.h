#pragma once

#include "numtext/NumberErrors.h"

#include <cstddef>
#include <string_view>

namespace tarnel {

// Reads box dimensions out of clipboard text such as "300x200x150". Numbers here always use the full
// stop as decimal point, whatever the user's locale; whatever is not a number reads as 0.
// Positions count UTF-16 units from 1.

struct TLeadingNumber {
    double Value;
    // 0 when the number ran to the end of the text; otherwise the position of the first unread
    // unit. The empty text gives 1; a text of only spaces and a sign gives its length + 1; an
    // exponent letter with no digit after it (or after its sign) gives the position just past them.
    std::ptrdiff_t EndPosition;
};

// The number at the head of `text`: spaces, sign, digits, a full stop, digits, then an exponent that
// counts only with at least one digit and only after a mantissa. Throws TOverflowError when the
// value is beyond the double range; tiny values become 0 or a subnormal. Exponents of any length are
// read in full, so 1e5120 overflows and 1e-5120 reads as 0.
TLeadingNumber ReadLeadingNumber(std::u16string_view text);

// The tail of `text` from the first digit at or after `endPosition` (positions below 1 count as 1);
// the last unit when no digit follows; empty when `endPosition` is beyond the end.
std::u16string_view SkipToNextNumber(std::u16string_view text, std::ptrdiff_t endPosition);

struct TBoxDimensions {
    double Length;
    double Width;
    double Height;
};

// Three numbers read in turn, each from the tail the previous one left. A number that ran to the
// end of its text is read again for the next dimension ("300" gives 300, 300, 300).
TBoxDimensions ReadBoxDimensions(std::u16string_view text);

} // namespace tarnel

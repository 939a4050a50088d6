#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

enum class TNumberStatus {
    Ok,
    NotANumber, // any other text, and values beyond the extended range
    Overflow,   // a value beyond the double range
};

struct TParsedNumber {
    double Value = 0; // 0 unless Status is Ok
    TNumberStatus Status = TNumberStatus::NotANumber;
};

// Reads an entry typed in the user's format: spaces, an optional sign, digits with at most one
// `decimalSeparator`, an optional exponent (E or e, sign, digits), spaces. No thousands separators,
// no other decimal mark, no tabs. The value is correctly rounded to extended precision, then to
// double. Never throws; the caller turns a status into its message (common/Messages.h).
TParsedNumber ParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator);

struct TNumberSyntax;
// The same for a whole text in another spelling (numtext/NumberScanner.h): spaces, one number,
// spaces.
TParsedNumber ParseNumberText(std::u16string_view text, const TNumberSyntax& syntax);
// The same for ASCII text, such as a list's field, without widening it.
TParsedNumber ParseNumberText(std::string_view asciiText, const TNumberSyntax& syntax);

// The general format with 15 significant digits: the value's 18 correctly rounded digits, rounded
// half up to 15, then fixed notation for 0.0001 <= |v| < 1e15 and scientific otherwise
// ("1,5E-7", "2,5E300"). Zero of either sign is "0"; infinities "INF" and "-INF"; NaN "NAN".
std::u16string FormatGeneral(double value, char16_t decimalSeparator);
// The same text written at `out` as ASCII, for the lists' output; `out` has room for
// FormatGeneralMaxChars. Returns the text's end.
inline constexpr std::size_t FormatGeneralMaxChars = 24;
char* WriteFormatGeneral(char* out, double value, char decimalSeparator);

// The fewest significant digits (never more than 17) that ParseLocaleNumber reads back as exactly
// `value`: what an entry is given when a number is put back into it (a journal entry, a pasted box),
// so that calculating again calculates the same. The reader rounds to the extended type first, so the
// shortest digits of a direct rounding to double are not always enough. Fixed notation for
// 1e-5 <= |v| < 1e21, else scientific ("1,5E-7"); -0 is "-0". Not for infinities and NaN, which no
// entry holds: those give FormatGeneral's text.
std::u16string RoundTripText(double value, char16_t decimalSeparator);

} // namespace tarnel

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnel {

// How one number is spelt. The entry boxes and the clipboard reader share the scanner and differ
// only in these settings.
struct TNumberSyntax {
    // The user's decimal separator.
    char16_t DecimalMark = u'.';
    // The full stop marks decimals too, whatever DecimalMark is.
    bool FullStopToo = false;
    // A DecimalMark other than the full stop counts only between two digits ("600,5"), so that in
    // "600, 400" the comma still ends the number.
    bool MarkBetweenDigitsOnly = false;
    // A no-break space (U+00A0 or U+202F) between two digits of the integer part groups thousands.
    bool NoBreakSpaceGroups = false;
    // An ordinary or no-break space groups the integer part's digits in threes ("1 200",
    // "12 345"): after a first group of one to three digits, each space must be followed by
    // exactly three digits, or it ends the number ("1 20" is 1 and a rest).
    bool SpaceGroupsOfThree = false;
    // A mantissa of only a decimal mark reads as 0 (a lone "," in an entry box) instead of being no
    // number at all.
    bool LoneMarkIsZero = false;

    enum class TExponent {
        // E or e, a sign, then digits, which may be absent ("2e" reads as 2). Digits are read only
        // while the exponent is below 500, so that 1e499 is read and the rest of 1e5000 is left over.
        DigitsOptionalBelow500,
        // E or e, a sign and at least one digit, or the letter is not part of the number. Exponents
        // of any length are read and saturate far beyond every range.
        NeedsDigit,
    };
    TExponent Exponent = TExponent::NeedsDigit;
};

enum class TScanStatus {
    Ok,
    NoNumber,       // no mantissa at the start
    BeyondExtended, // too large even for the extended type
    BeyondDouble,   // too large for a double
};

struct TScannedNumber {
    double Value = 0;    // correctly rounded through the extended type; 0 unless Status is Ok
    std::size_t End = 0; // index just past the number
    TScanStatus Status = TScanStatus::NoNumber;
};

// The spellings in use, each with the user's (or the file's) decimal separator; constant, so that a
// list's reader, which asks for its syntax four times a row, builds nothing:
// a window entry: the separator only, a lone separator reads as 0, an exponent's digits optional;
constexpr TNumberSyntax EntrySyntax(char16_t decimalSeparator) {
    return {.DecimalMark = decimalSeparator,
            .LoneMarkIsZero = true,
            .Exponent = TNumberSyntax::TExponent::DigitsOptionalBelow500};
}
// a number inside clipboard text: the full stop too, the separator only between digits, spaces
// grouping thousands in threes and no-break spaces grouping any digits, an exponent only with
// digits;
constexpr TNumberSyntax ClipboardSyntax(char16_t decimalSeparator) {
    return {.DecimalMark = decimalSeparator,
            .FullStopToo = true,
            .MarkBetweenDigitsOnly = true,
            .NoBreakSpaceGroups = true,
            .SpaceGroupsOfThree = true,
            .Exponent = TNumberSyntax::TExponent::NeedsDigit};
}
// a field of a CSV list, as spreadsheets write it: the full stop, or the comma between two digits,
// marks decimals; spaces (ordinary or no-break) group thousands in threes.
namespace detail {
inline constexpr TNumberSyntax kBatchFieldSyntax{.DecimalMark = u',',
                                                 .FullStopToo = true,
                                                 .MarkBetweenDigitsOnly = true,
                                                 .SpaceGroupsOfThree = true,
                                                 .LoneMarkIsZero = true,
                                                 .Exponent =
                                                     TNumberSyntax::TExponent::DigitsOptionalBelow500};
} // namespace detail
constexpr const TNumberSyntax& BatchFieldSyntax() {
    return detail::kBatchFieldSyntax;
}

// Reads the number that starts at `text[start]`: an optional sign, digits, a decimal mark, digits,
// an exponent, as `syntax` spells them, and gives it times 10^decimalShift, rounded once (so "0,6"
// shifted by 3 is exactly what "600" gives). Values too small for a double become 0 or a subnormal.
// Never throws; takes constant memory however long the digit runs are. Text of `char` is ASCII (a
// list's field): no byte of it is a no-break space.
template <class Char>
TScannedNumber ScanNumber(std::basic_string_view<Char> text, std::size_t start, const TNumberSyntax& syntax,
                          std::int64_t decimalShift = 0);
extern template TScannedNumber ScanNumber(std::u16string_view, std::size_t, const TNumberSyntax&,
                                          std::int64_t);
extern template TScannedNumber ScanNumber(std::string_view, std::size_t, const TNumberSyntax&, std::int64_t);

inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace tarnel

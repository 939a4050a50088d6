/*
 * Reads one number from a text in a single forward pass: sign, integer part with its grouping
 * spaces, decimal mark and fraction, then exponent. The digits of both parts go into one mantissa,
 * and the mark, the exponent and the caller's shift change only the power of ten, so a single
 * conversion at the end does the rounding. The syntax settings decide at each step whether a
 * character belongs to the number or ends it.
 */
#include "NumberScanner.h"

#include "DecimalToDouble.h"

#include <algorithm>
#include <cstdint>

namespace tarnel {

namespace {

bool IsNoBreakSpace(char16_t c) {
    return c == u'\u00A0' || c == u'\u202F';
}

// Keeps a clipboard exponent in range while its digits are read; far past any value's range anyway.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000;
// Entry exponent digits stop being read once the exponent reaches this.
constexpr std::int64_t kEntryExponentLimit = 500;

} // namespace

template <class Char>
TScannedNumber ScanNumber(std::basic_string_view<Char> text, std::size_t start, const TNumberSyntax& syntax,
                          std::int64_t decimalShift) {
    const std::size_t n = text.size();
    std::size_t i = start;
    // Gives 0 past the end, which is no digit, sign or space, so the lookaheads below need no
    // bounds checks.
    const auto at = [&](std::size_t k) {
        return k < n ? static_cast<char16_t>(text[k]) : char16_t{0};
    };

    const bool negative = at(i) == u'-';
    if (at(i) == u'+' || at(i) == u'-') {
        ++i;
    }

    detail::TMantissaDigits mantissa;
    std::int64_t fractionDigits = 0;
    bool sawDigit = false;
    std::size_t groupDigits = 0; // digits since the start or the last grouping space
    bool grouped = false;
    // With "1 200" the first group has one digit and three follow, so the space groups; "1234 567"
    // stops at the space, as its first group has four.
    const auto groupOfThreeFollows = [&](std::size_t k) {
        return (at(k) == u' ' || IsNoBreakSpace(at(k))) && IsDigit(at(k + 1)) && IsDigit(at(k + 2)) &&
               IsDigit(at(k + 3)) && !IsDigit(at(k + 4)) && (grouped ? groupDigits == 3 : groupDigits <= 3);
    };
    for (;; ++i) {
        if (i < n && IsDigit(at(i))) {
            // A run of digits in one tight loop: the common number is nothing else.
            const std::size_t first = i;
            i = mantissa.AppendDigits(text, i);
            sawDigit = true;
            groupDigits += i - first;
            // The loop's own ++i then lands on the first character after the run.
            --i;
        } else if (syntax.SpaceGroupsOfThree && sawDigit && groupOfThreeFollows(i)) {
            grouped = true;
            groupDigits = 0;
        } else if (!(syntax.NoBreakSpaceGroups && sawDigit && IsNoBreakSpace(at(i)) && IsDigit(at(i + 1)))) {
            break;
        }
    }
    const char16_t c = at(i);
    const bool isMark =
        i < n && ((syntax.FullStopToo && c == u'.') ||
                  (c == syntax.DecimalMark && (!syntax.MarkBetweenDigitsOnly || syntax.DecimalMark == u'.' ||
                                               (sawDigit && IsDigit(at(i + 1))))));
    bool sawMark = false;
    if (isMark) {
        sawMark = true;
        const std::size_t first = ++i;
        i = mantissa.AppendDigits(text, i);
        fractionDigits = static_cast<std::int64_t>(i - first);
        sawDigit = sawDigit || i > first;
    }
    if (!sawDigit && !(sawMark && syntax.LoneMarkIsZero)) {
        // End is `start`, so a sign without a number after it is not consumed.
        return {0, start, TScanStatus::NoNumber};
    }

    std::int64_t exponent = 0;
    if (at(i) == u'E' || at(i) == u'e') {
        std::size_t j = i + 1;
        const bool exponentNegative = at(j) == u'-';
        if (at(j) == u'+' || at(j) == u'-') {
            ++j;
        }
        if (syntax.Exponent == TNumberSyntax::TExponent::DigitsOptionalBelow500) {
            for (; IsDigit(at(j)) && exponent < kEntryExponentLimit; ++j) {
                exponent = exponent * 10 + (at(j) - u'0');
            }
            // Moves past the letter and sign even when no digit followed; the other spelling
            // leaves i at the letter then.
            i = j;
        } else if (IsDigit(at(j))) {
            for (; IsDigit(at(j)); ++j) {
                // Capped after every digit, so the product stays near 10^13 and cannot overflow.
                exponent = std::min(exponent * 10 + (at(j) - u'0'), kExponentSaturation);
            }
            i = j;
        }
        exponent = exponentNegative ? -exponent : exponent;
    }

    // "0,6" with a shift of 3 has one fraction digit: 6 times 10^(0 - 1 + 3), which is 600.
    const detail::TDecimalValue value =
        detail::DecimalToDouble(negative, mantissa, exponent - fractionDigits + decimalShift);
    return {value.Value, i, value.Status};
}

// The template's body is visible only here, so another character type needs its own instantiation.
template TScannedNumber ScanNumber(std::u16string_view, std::size_t, const TNumberSyntax&, std::int64_t);
template TScannedNumber ScanNumber(std::string_view, std::size_t, const TNumberSyntax&, std::int64_t);

} // namespace tarnel

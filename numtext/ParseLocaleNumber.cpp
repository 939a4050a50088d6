#include "NumberScanner.h"
#include "NumberText.h"

#include "DecimalToDouble.h"

#include <optional>

namespace tarnel {

TParsedNumber ParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator) {
    return ParseNumberText(text, EntrySyntax(decimalSeparator));
}

namespace {

// The common whole text, spaces around digits with at most one decimal mark between two of them
// and at most 19 significant digits, read in one pass straight into the integer the general scan
// would make of it; anything else (a sign, a group, an exponent, a lone mark, more digits) is left to
// that scan. A list's four numbers a row are nearly all of this kind.
template <class Char>
std::optional<TParsedNumber> ParsePlainDecimal(std::basic_string_view<Char> text,
                                               const TNumberSyntax& syntax) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == Char{' '}) {
        ++i;
    }
    std::uint64_t integer = 0;
    int significant = 0; // digits from the first that is not 0
    int fractionDigits = 0;
    bool sawMark = false;
    const std::size_t first = i;
    for (; i < n; ++i) {
        const auto c = static_cast<char16_t>(text[i]);
        if (IsDigit(c)) {
            if (significant != 0 || c != u'0') {
                if (++significant > static_cast<int>(detail::TMantissaDigits::kFastDigits)) {
                    return std::nullopt;
                }
                integer = integer * 10 + (c - u'0');
            }
            fractionDigits += sawMark ? 1 : 0;
            continue;
        }
        const bool mark =
            c == u'.' ? syntax.FullStopToo || syntax.DecimalMark == u'.' : c == syntax.DecimalMark;
        // A mark only between two digits, where every syntax takes it.
        if (!mark || sawMark || i == first || i + 1 == n || !IsDigit(static_cast<char16_t>(text[i + 1]))) {
            break;
        }
        sawMark = true;
    }
    if (i == first || fractionDigits > detail::SmallDecimalExponentLimit) {
        return std::nullopt;
    }
    while (i < n && text[i] == Char{' '}) {
        ++i;
    }
    if (i != n) {
        return std::nullopt;
    }
    const detail::TDecimalValue value = detail::SmallDecimalToDouble(false, integer, -fractionDigits);
    if (value.Status != TScanStatus::Ok) {
        return std::nullopt; // never below 10^19, but the general scan says what any other means
    }
    return TParsedNumber{value.Value, TNumberStatus::Ok};
}

template <class Char>
TParsedNumber ParseWholeText(std::basic_string_view<Char> text, const TNumberSyntax& syntax) {
    if (const std::optional<TParsedNumber> plain = ParsePlainDecimal(text, syntax)) {
        return *plain;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == Char{' '}) {
        ++i;
    }
    const TScannedNumber number = ScanNumber(text, i, syntax);
    i = number.End;
    while (i < text.size() && text[i] == Char{' '}) {
        ++i;
    }
    if (i != text.size()) {
        return {0, TNumberStatus::NotANumber};
    }
    switch (number.Status) {
    case TScanStatus::Ok:
        return {number.Value, TNumberStatus::Ok};
    case TScanStatus::BeyondDouble:
        return {0, TNumberStatus::Overflow};
    case TScanStatus::NoNumber:
    case TScanStatus::BeyondExtended:
        break;
    }
    return {0, TNumberStatus::NotANumber};
}

} // namespace

TParsedNumber ParseNumberText(std::u16string_view text, const TNumberSyntax& syntax) {
    return ParseWholeText(text, syntax);
}

TParsedNumber ParseNumberText(std::string_view asciiText, const TNumberSyntax& syntax) {
    return ParseWholeText(asciiText, syntax);
}

} // namespace tarnel

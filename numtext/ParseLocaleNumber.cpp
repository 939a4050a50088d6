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
// and at most 19 significant digits, and an exponent of at most three digits that keeps the power
// of ten within 10^27, read in one pass straight into the integer the general scan would make of
// it; anything else (a sign, a group, a lone mark, more digits) is left to that scan. A list's four
// numbers a row and most entries are of this kind.
template <class Char>
std::optional<TParsedNumber> ParsePlainDecimal(std::basic_string_view<Char> text,
                                               const TNumberSyntax& syntax) {
    const Char* c = text.data();
    const Char* const end = c + text.size();
    // A digit's value, told by one unsigned comparison: any other character, a negative char too,
    // comes out above 9.
    const auto digitOf = [](Char d) {
        return static_cast<std::uint32_t>(d) - std::uint32_t{'0'};
    };
    const auto isDigit = [&digitOf](Char d) {
        return digitOf(d) <= 9;
    };
    while (c != end && *c == Char{' '}) {
        ++c;
    }
    // The digits go into the integer as they come; past 19 significant ones it has wrapped, and the
    // text is left to the general scan.
    std::uint64_t integer = 0;
    const auto takeDigits = [&]() {
        const Char* const first = c;
        for (std::uint32_t digit = 0; c != end && (digit = digitOf(*c)) <= 9; ++c) {
            integer = integer * 10 + digit;
        }
        return first;
    };
    const Char* const whole = takeDigits();
    const Char* const wholeEnd = c;
    // The commonest text of all, digits to the end: below 10^15, the whole number is exact in a
    // double, as the reading below would give it.
    if (c == end && whole != end && end - whole <= 15) {
        return TParsedNumber{detail::ExactWhole(false, integer), TNumberStatus::Ok};
    }
    const Char* fraction = c;
    if (c != whole && c != end && c + 1 != end && isDigit(c[1])) {
        const auto mark = static_cast<char16_t>(*c);
        if (mark == u'.' ? syntax.FullStopToo || syntax.DecimalMark == u'.' : mark == syntax.DecimalMark) {
            ++c; // a mark between two digits, where every syntax takes it
            fraction = takeDigits();
        }
    }
    const Char* const digitsEnd = c;
    // An exponent of one to three digits, which every syntax reads whole.
    int exponent = 0;
    if (c != end && (*c == Char{'E'} || *c == Char{'e'})) {
        ++c;
        const bool negative = c != end && *c == Char{'-'};
        c += c != end && (*c == Char{'-'} || *c == Char{'+'}) ? 1 : 0;
        const Char* const first = c;
        for (; c != end && isDigit(*c) && c - first < 3; ++c) {
            exponent = exponent * 10 + (*c - Char{'0'});
        }
        if (c == first || (c != end && isDigit(*c))) {
            return std::nullopt;
        }
        exponent = negative ? -exponent : exponent;
    }
    while (c != end && *c == Char{' '}) {
        ++c;
    }
    const int exponent10 = exponent - static_cast<int>(digitsEnd - fraction);
    if (c != end || whole == wholeEnd || exponent10 < -detail::SmallDecimalExponentLimit ||
        exponent10 > detail::SmallDecimalExponentLimit) {
        return std::nullopt;
    }
    if (const auto digits = static_cast<std::size_t>(digitsEnd - whole - (fraction != wholeEnd ? 1 : 0));
        digits > detail::TMantissaDigits::kFastDigits) {
        // Leading zeros are no significant digits.
        std::size_t zeros = 0;
        for (const Char* d = whole; d != digitsEnd && (*d == Char{'0'} || d == wholeEnd); ++d) {
            zeros += *d == Char{'0'} ? 1 : 0;
        }
        if (digits - zeros > detail::TMantissaDigits::kFastDigits) {
            return std::nullopt;
        }
    }
    const detail::TDecimalValue value = detail::SmallDecimalToDouble(false, integer, exponent10);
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

#include "numtext/DimensionReader.h"

#include "numtext/DecimalToDouble.h"

#include <cstdint>

namespace tarnel {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Keeps the exponent in range while its digits are read; far past any value's range anyway.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000;

} // namespace

TLeadingNumber ReadLeadingNumber(std::u16string_view text) {
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t i = 0;
    const auto at = [&](std::ptrdiff_t k) {
        return k < n ? text[static_cast<std::size_t>(k)] : char16_t{0};
    };

    while (at(i) == u' ') {
        ++i;
    }
    const bool negative = at(i) == u'-';
    if (at(i) == u'+' || at(i) == u'-') {
        ++i;
    }

    detail::TMantissaDigits mantissa;
    std::int64_t fractionDigits = 0;
    bool sawMantissa = false;
    for (; IsDigit(at(i)); ++i) {
        mantissa.Append(at(i));
        sawMantissa = true;
    }
    if (at(i) == u'.') {
        sawMantissa = true;
        for (++i; IsDigit(at(i)); ++i) {
            mantissa.Append(at(i));
            ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    std::ptrdiff_t incompleteExponentEnd = -1;
    if (sawMantissa && (at(i) == u'E' || at(i) == u'e')) {
        std::ptrdiff_t j = i + 1;
        const bool exponentNegative = at(j) == u'-';
        if (at(j) == u'+' || at(j) == u'-') {
            ++j;
        }
        if (IsDigit(at(j))) {
            for (; IsDigit(at(j)); ++j) {
                exponent = std::min(exponent * 10 + (at(j) - u'0'), kExponentSaturation);
            }
            exponent = exponentNegative ? -exponent : exponent;
        } else {
            incompleteExponentEnd = j;
        }
        i = j;
    }

    const std::string_view digits = mantissa.Digits(); // before Scale(): it may add the sticky digit
    const detail::TDecimalValue value =
        detail::DecimalToDouble(negative, digits, exponent - fractionDigits + mantissa.Scale());
    if (value.Status != detail::TDecimalStatus::Ok) {
        throw TOverflowError();
    }

    std::ptrdiff_t endPosition = 0;
    if (incompleteExponentEnd >= 0) {
        endPosition = incompleteExponentEnd + 1;
    } else if (i < n) {
        endPosition = i + 1;
    } else if (!sawMantissa) {
        endPosition = n + 1; // only spaces and a sign, or nothing at all
    }
    return {value.Value, endPosition};
}

std::u16string_view SkipToNextNumber(std::u16string_view text, std::ptrdiff_t endPosition) {
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t p = endPosition < 1 ? 1 : endPosition;
    while (p <= n && !IsDigit(text[static_cast<std::size_t>(p - 1)]) && p < n) {
        ++p;
    }
    return p > n ? std::u16string_view{} : text.substr(static_cast<std::size_t>(p - 1));
}

TBoxDimensions ReadBoxDimensions(std::u16string_view text) {
    const TLeadingNumber length = ReadLeadingNumber(text);
    text = SkipToNextNumber(text, length.EndPosition);
    const TLeadingNumber width = ReadLeadingNumber(text);
    text = SkipToNextNumber(text, width.EndPosition);
    const TLeadingNumber height = ReadLeadingNumber(text);
    return {length.Value, width.Value, height.Value};
}

} // namespace tarnel

#include "numtext/DecimalToDouble.h"
#include "numtext/NumberText.h"

#include <cstddef>
#include <cstdint>

namespace tarnel {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Exponent digits stop being read once the exponent reaches this, so 1e499 is read and 1e5000 is not.
constexpr std::int64_t kExponentDigitLimit = 500;

} // namespace

double ParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto at = [&](std::size_t k) {
        return k < n ? text[k] : char16_t{0};
    };
    const auto fail = [&] {
        return TConversionError(text);
    };

    while (at(i) == u' ') {
        ++i;
    }
    const bool negative = at(i) == u'-';
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }

    detail::TMantissaDigits mantissa;
    std::int64_t fractionDigits = 0;
    bool sawMantissa = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        mantissa.Append(text[i]);
        sawMantissa = true;
    }
    if (i < n && text[i] == decimalSeparator) {
        sawMantissa = true;
        for (++i; i < n && IsDigit(text[i]); ++i) {
            mantissa.Append(text[i]);
            ++fractionDigits;
        }
    }
    if (!sawMantissa) {
        throw fail();
    }

    std::int64_t exponent = 0;
    if (at(i) == u'E' || at(i) == u'e') {
        ++i;
        const bool exponentNegative = at(i) == u'-';
        if (at(i) == u'+' || at(i) == u'-') {
            ++i;
        }
        for (; i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit; ++i) {
            exponent = exponent * 10 + (text[i] - u'0');
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    while (at(i) == u' ') {
        ++i;
    }
    if (i != n) {
        throw fail();
    }

    const std::string_view digits = mantissa.Digits(); // before Scale(): it may add the sticky digit
    const detail::TDecimalValue value =
        detail::DecimalToDouble(negative, digits, exponent - fractionDigits + mantissa.Scale());
    switch (value.Status) {
    case detail::TDecimalStatus::Ok:
        return value.Value;
    case detail::TDecimalStatus::BeyondExtended:
        throw fail();
    case detail::TDecimalStatus::BeyondDouble:
        throw TOverflowError();
    }
    throw fail();
}

} // namespace tarnel

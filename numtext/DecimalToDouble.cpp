#include "numtext/DecimalToDouble.h"

#include "common/ExtendedPrecision.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarnel::detail {

namespace {

// Powers of ten that the 64-bit significand holds exactly: 10^27 = 5^27 x 2^27, and 5^27 < 2^64.
constexpr std::array<long double, 28> kExactPowersOfTen{
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

} // namespace

TDecimalValue DecimalToDouble(bool negative, TMantissaDigits& mantissa, std::int64_t exponent10) {
    const TExtendedPrecisionScope extended;
    // Clinger's fast path in extended precision: an integer below 10^19 and a power of ten up to
    // 10^27 are both exact, so one multiply or divide is the single correctly rounded operation that
    // strtold would give.
    if (mantissa.FitsFastPath() && exponent10 >= -27 && exponent10 <= 27) {
        const double sign = negative ? -1.0 : 1.0;
        const auto integer = static_cast<long double>(mantissa.Value());
        const long double power =
            kExactPowersOfTen[static_cast<std::size_t>(exponent10 < 0 ? -exponent10 : exponent10)];
        const long double extended = exponent10 < 0 ? integer / power : integer * power;
        return {sign * static_cast<double>(extended), TScanStatus::Ok};
    }
    mantissa.AppendStickyDigit();
    return DecimalToDouble(negative, mantissa.Digits(), exponent10 + mantissa.Scale());
}

TDecimalValue DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent10) {
    const double sign = negative ? -1.0 : 1.0;
    if (digits.empty()) {
        return {std::copysign(0.0, sign), TScanStatus::Ok};
    }
    // "<digits>e<exponent>" has no decimal point, so strtold reads it the same in every C locale.
    // Short texts are built on the stack: parsing is on the path of every entry and every cell.
    std::array<char, 96> shortText;
    std::string longText;
    char* text = shortText.data();
    if (digits.size() + 24 > shortText.size()) {
        longText.resize(digits.size() + 24);
        text = longText.data();
    }
    char* end = std::copy(digits.begin(), digits.end(), text);
    *end++ = 'e';
    end = std::to_chars(end, end + 22, exponent10).ptr;
    *end = '\0';

    errno = 0;
    const long double extended = std::strtold(text, nullptr);
    if (errno == ERANGE && std::isinf(extended)) {
        return {0, TScanStatus::BeyondExtended};
    }
    const std::optional<double> rounded = RoundToDouble(extended);
    if (!rounded) {
        return {0, TScanStatus::BeyondDouble};
    }
    return {sign * *rounded, TScanStatus::Ok};
}

} // namespace tarnel::detail

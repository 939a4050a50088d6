#include "numtext/DecimalToDouble.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarnel::detail {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "numbers are read through the x87 80-bit extended type");

TDecimalValue DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent10) {
    const double sign = negative ? -1.0 : 1.0;
    if (digits.empty()) {
        return {std::copysign(0.0, sign), TDecimalStatus::Ok};
    }
    // "<digits>e<exponent>" has no decimal point, so strtold reads it the same in every C locale.
    std::string text;
    text.reserve(digits.size() + 24);
    text.append(digits);
    text += 'e';
    char exponentText[24];
    const auto [end, ec] = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent10);
    text.append(exponentText, end);

    errno = 0;
    const long double extended = std::strtold(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(extended)) {
        return {0, TDecimalStatus::BeyondExtended};
    }
    // Half an ulp above the largest double: from here on round-to-nearest gives infinity. Checked
    // here because converting an out-of-range value is undefined.
    constexpr long double overflowBound =
        static_cast<long double>(std::numeric_limits<double>::max()) + 0x1p970L;
    if (extended >= overflowBound) {
        return {0, TDecimalStatus::BeyondDouble};
    }
    return {sign * static_cast<double>(extended), TDecimalStatus::Ok};
}

} // namespace tarnel::detail

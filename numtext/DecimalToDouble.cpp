#include "numtext/DecimalToDouble.h"

#include <algorithm>
#include <array>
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

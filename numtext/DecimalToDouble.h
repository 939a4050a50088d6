#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel::detail {

enum class TDecimalStatus { Ok, BeyondExtended, BeyondDouble };

struct TDecimalValue {
    double Value;
    TDecimalStatus Status;
};

// Collects the decimal digits of a mantissa, as ASCII, for DecimalToDouble.
class TMantissaDigits {
public:
    void Append(char16_t digit) {
        if (digit != u'0' || !m_digits.empty()) { // leading zeros carry no value
            m_digits += static_cast<char>(digit);
        }
    }
    std::string_view Digits() const { return m_digits; }

private:
    std::string m_digits;
};

// ±digits × 10^exponent10, correctly rounded to extended precision, then rounded to double.
// `digits` holds ASCII decimal digits only; an empty one is zero (keeping the sign).
// Too small for either type gives zero or a subnormal; too large is reported in the status.
TDecimalValue DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent10);

} // namespace tarnel::detail

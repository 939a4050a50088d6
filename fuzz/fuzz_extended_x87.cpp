// The software extended type against the x87 unit on arbitrary operands, for every operation, and
// the exact decimal reader against strtold.
#include "DecimalToDouble.h"
#include "SoftwareExtended.h"
#include "X87Bits.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using tarnel::TExtended;
using tarnel::test::Hardware;

bool Same(TExtended x, long double hardware) {
    // Any NaN matches any other, whatever its sign or payload.
    if (std::isnan(hardware)) {
        return x.IsNaN();
    }
    // 0 and -0 compare equal, so the sign bits are compared as well.
    return !x.IsNaN() && Hardware(x) == hardware && std::signbit(Hardware(x)) == std::signbit(hardware);
}

// 10 bytes as a canonical extended value: an exponent of 0 never has the leading bit, others always.
TExtended Operand(const std::uint8_t* data) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, data, 8);
    std::memcpy(&signExponent, data + 8, 2);
    const std::int32_t exponent = signExponent & 0x7FFF;
    const std::uint64_t top = std::uint64_t{1} << 63;
    // An exponent above 0 with the top bit clear would be an unnormal, which the x87 takes as an
    // invalid operand.
    significand = exponent == 0 ? significand & ~top : significand | top;
    return TExtended::FromBits((signExponent & 0x8000) != 0, exponent, significand);
}

void CheckOperations(const std::uint8_t* data) {
    const TExtended a = Operand(data);
    const TExtended b = Operand(data + 10);
    const long double ha = Hardware(a);
    const long double hb = Hardware(b);
    if (!Same(a + b, ha + hb) || !Same(a - b, ha - hb) || !Same(a * b, ha * hb) || !Same(a / b, ha / hb) ||
        !Same(a.Floor(), std::floor(ha)) || (a < b) != (ha < hb) || (a == b) != (ha == hb)) {
        std::abort();
    }
    const std::optional<double> rounded = a.ToDouble();
    const auto hardware = static_cast<double>(ha);
    if (std::isfinite(hardware) ? !rounded || std::memcmp(&*rounded, &hardware, 8) != 0
                                : rounded.has_value()) {
        std::abort();
    }
}

void CheckDecimal(const std::uint8_t* data, std::size_t size) {
    std::string digits;
    for (std::size_t k = 2; k < size; ++k) {
        digits += static_cast<char>('0' + data[k] % 10);
    }
    // Bytes FF FF become -1 through int16_t and the remainder keeps the sign, so the exponent runs
    // from -5199 to 5199, past both ends of the extended range.
    const auto exponent = static_cast<std::int16_t>(data[0] | (data[1] << 8)) % 5200;
    const std::string text = (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(exponent);
    if (!Same(tarnel::detail::DecimalToExtended(false, digits, exponent),
              std::strtold(text.c_str(), nullptr))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A selector byte and two operands of 10 bytes make 21. An odd selector or a shorter input
    // goes to the decimal check, which needs two bytes for its exponent.
    if (size >= 21 && (data[0] & 1) == 0) {
        CheckOperations(data + 1);
    } else if (size >= 3) {
        CheckDecimal(data + 1, size - 1);
    }
    return 0;
}

#include "DecimalToDouble.h"

#include "BigNatural.h"
#include "SoftwareExtended.h"

#include <array>
#include <limits>

namespace tarnel::detail {

namespace {

// Powers of ten that the 64-bit significand holds exactly: 10^27 = 5^27 x 2^27, and 5^27 < 2^64.
constexpr std::array<TExtended, 28> kExactPowersOfTen = [] {
    std::array<TExtended, 28> powers{};
    std::uint64_t five = 1;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        powers[k] = TExtended::FromScaled(false, TUint128{0, five}, static_cast<std::int64_t>(k), false);
        five *= 5;
    }
    return powers;
}();

// For dividing by 10^k = 5^k x 2^k with no remainder: n is a multiple of 5^k exactly when n times
// the inverse of 5^k modulo 2^64 is at most (2^64 - 1) / 5^k, and that product is then n / 5^k
// (Granlund and Montgomery, "Division by invariant integers using multiplication", 1994): one
// multiply where a division would take tens of cycles.
struct TFivePower {
    std::uint64_t Inverse;     // 5^k x Inverse = 1 modulo 2^64
    std::uint64_t MaxQuotient; // (2^64 - 1) / 5^k
};
constexpr std::array<TFivePower, 28> kFivePowers = [] {
    std::array<TFivePower, 28> powers{};
    std::uint64_t five = 1;
    for (TFivePower& power : powers) {
        std::uint64_t inverse = five; // right in 3 bits for an odd number; each step doubles them
        for (int step = 0; step < 5; ++step) {
            inverse *= 2 - five * inverse;
        }
        power = {inverse, std::numeric_limits<std::uint64_t>::max() / five};
        five *= 5;
    }
    return powers;
}();
// 2^-k, each exact in a double.
constexpr std::array<double, 28> kPowersOfHalf = [] {
    std::array<double, 28> powers{};
    double half = 1;
    for (double& power : powers) {
        power = half;
        half /= 2;
    }
    return powers;
}();
// 10^k up to the last below 2^53.
constexpr std::array<std::uint64_t, 16> kWholePowersOfTen = [] {
    std::array<std::uint64_t, 16> powers{};
    std::uint64_t ten = 1;
    for (std::uint64_t& power : powers) {
        power = ten;
        ten *= 10;
    }
    return powers;
}();
constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;

// A whole number below 2^53 as a double, exactly whatever the rounding mode: through the signed
// conversion, since compilers convert an unsigned one by adding and taking away 2^52, which gives
// -0 for 0 when rounding down.
double ExactDouble(bool negative, std::uint64_t whole) {
    const auto value = static_cast<double>(static_cast<std::int64_t>(whole));
    return negative ? -value : value;
}

// Beyond these, digits x 10^exponent10 is past the largest extended value (about 1.19e4932), or
// below half its least subnormal (about 3.6e-4951), whatever the digits.
constexpr std::int64_t kOverflowPlace = 4933;
constexpr std::int64_t kUnderflowPlace = -4951;

TDecimalValue Finish(TExtended extended) {
    if (extended.IsInfinity()) {
        return {0, TScanStatus::BeyondExtended};
    }
    const std::optional<double> rounded = extended.ToDouble();
    if (!rounded) {
        return {0, TScanStatus::BeyondDouble};
    }
    return {*rounded, TScanStatus::Ok};
}

} // namespace

TExtended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent10) {
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return TExtended::Zero(negative);
    }
    // The place of the leading digit: 10^(place-1) <= value < 10^place.
    const auto length = static_cast<std::int64_t>(digits.size());
    if (exponent10 > kOverflowPlace || (exponent10 > 0 && length + exponent10 > kOverflowPlace + 1)) {
        return TExtended::Infinity(negative);
    }
    if (exponent10 < kUnderflowPlace - length) {
        return TExtended::Zero(negative);
    }
    TBigNatural value = TBigNatural::FromDecimal(digits);
    if (exponent10 >= 0) {
        value.Multiply(TBigNatural::PowerOfTen(static_cast<std::uint64_t>(exponent10)));
        // The top 128 bits, and whether any below them is set, round exactly.
        const std::uint64_t bits = value.BitLength();
        const std::uint64_t from = bits > 128 ? bits - 128 : 0;
        return TExtended::FromScaled(negative, value.Bits(from), static_cast<std::int64_t>(from),
                                     value.AnyBitBelow(from));
    }
    // value / 10^-exponent10, as a quotient of 127 or 128 bits and whether a remainder is left.
    TBigNatural divisor = TBigNatural::PowerOfTen(static_cast<std::uint64_t>(-exponent10));
    const auto difference =
        static_cast<std::int64_t>(value.BitLength()) - static_cast<std::int64_t>(divisor.BitLength());
    std::int64_t exponent2 = 0;
    if (difference < 127) {
        value.ShiftLeft(static_cast<std::uint64_t>(127 - difference));
        exponent2 = difference - 127;
    } else {
        divisor.ShiftLeft(static_cast<std::uint64_t>(difference - 127));
        exponent2 = difference - 127;
    }
    const TUint128 quotient = value.DivideWithRemainder(divisor);
    return TExtended::FromScaled(negative, quotient, exponent2, !value.IsZero());
}

TDecimalValue SmallDecimalToDouble(bool negative, std::uint64_t integer, int exponent10) {
    // In extended precision an integer below 10^19 and a power of ten up to 10^27 are both exact,
    // so one multiply or divide is the single correct rounding.
    static_assert(SmallDecimalExponentLimit + 1 == kExactPowersOfTen.size());
    // Where the value is exact in a double, it is that double whatever the rounding: a whole number
    // below 2^53 as it is, or times a power of ten that keeps it so; a multiple of 5^k over 10^k,
    // the quotient by 5^k over 2^k (250.5, 12.75). A double's operations on such exact values give
    // the same bits under any rounding mode.
    if (exponent10 >= 0) {
        if (exponent10 < static_cast<int>(kWholePowersOfTen.size())) {
            const std::uint64_t power = kWholePowersOfTen[static_cast<std::size_t>(exponent10)];
            if (integer < kExactInDouble / power) {
                return {ExactDouble(negative, integer * power), TScanStatus::Ok};
            }
        }
    } else {
        const auto places = static_cast<std::size_t>(-exponent10);
        const TFivePower& five = kFivePowers[places];
        if (const std::uint64_t quotient = integer * five.Inverse;
            quotient <= five.MaxQuotient && quotient < kExactInDouble) {
            return {ExactDouble(negative, quotient) * kPowersOfHalf[places], TScanStatus::Ok};
        }
    }
    const TExtended whole = TExtended::FromUint64(negative, integer);
    const TExtended power =
        kExactPowersOfTen[static_cast<std::size_t>(exponent10 < 0 ? -exponent10 : exponent10)];
    return Finish(exponent10 < 0 ? whole / power : whole * power);
}

TDecimalValue DecimalToDouble(bool negative, TMantissaDigits& mantissa, std::int64_t exponent10) {
    if (mantissa.FitsFastPath() && exponent10 >= -SmallDecimalExponentLimit &&
        exponent10 <= SmallDecimalExponentLimit) {
        return SmallDecimalToDouble(negative, mantissa.Value(), static_cast<int>(exponent10));
    }
    mantissa.AppendStickyDigit();
    return DecimalToDouble(negative, mantissa.Digits(), exponent10 + mantissa.Scale());
}

TDecimalValue DecimalToDouble(bool negative, std::string_view digits, std::int64_t exponent10) {
    return Finish(DecimalToExtended(negative, digits, exponent10));
}

} // namespace tarnel::detail

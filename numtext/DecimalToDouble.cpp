#include "DecimalToDouble.h"

#include "BigNatural.h"
#include "SoftwareExtended.h"

#include <array>
#include <limits>
#include <utility>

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
// The same as divisors, each with its reciprocal found once: most decimals divide by one.
template <std::size_t... K>
consteval std::array<TExtendedDivisor, sizeof...(K)> PowerOfTenDivisors(std::index_sequence<K...>) {
    return {TExtendedDivisor(kExactPowersOfTen[K])...};
}
constexpr auto kPowerOfTenDivisors = PowerOfTenDivisors(std::make_index_sequence<kExactPowersOfTen.size()>{});

// Beyond these, digits x 10^exponent10 is past the largest extended value (about 1.19e4932), or
// below half its least subnormal (about 3.6e-4951), whatever the digits.
constexpr std::int64_t kOverflowPlace = 4933;
constexpr std::int64_t kUnderflowPlace = -4951;

inline TDecimalValue Finish(TExtended extended) {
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

TDecimalValue RoundedSmallDecimal(bool negative, std::uint64_t integer, int exponent10) {
    // In extended precision an integer below 10^19 and a power of ten up to 10^27 are both exact,
    // so one multiply or divide is the single correct rounding.
    static_assert(SmallDecimalExponentLimit + 1 == kExactPowersOfTen.size());
    const TExtended whole = TExtended::FromUint64(negative, integer);
    if (exponent10 < 0) {
        return Finish(whole / kPowerOfTenDivisors[static_cast<std::size_t>(-exponent10)]);
    }
    return Finish(whole * kExactPowersOfTen[static_cast<std::size_t>(exponent10)]);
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

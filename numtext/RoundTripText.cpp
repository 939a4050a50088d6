#include "NumberText.h"

#include "ScientificDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

namespace {

constexpr int kMostDigits = 17; // enough for every double, whichever way it is read

// d.ddd x 10^Exponent with Count significant digits; kept on the stack, since the search makes
// and reads back a few for every value.
struct TDecimal {
    std::array<char, kMostDigits> Digits;
    int Count = 0;
    int Exponent = 0;
};

TDecimal Nearest(double magnitude, int count) {
    const detail::TScientificDigits d = detail::ScientificDigits(magnitude, count);
    TDecimal decimal{{}, count, d.Exponent10};
    std::copy_n(d.Digits.begin(), count, decimal.Digits.begin());
    return decimal;
}

// The decimal of the same length one unit in its last place away, up or down.
TDecimal Neighbour(TDecimal d, bool up) {
    char* const digits = d.Digits.data();
    int k = d.Count;
    if (up) {
        while (k > 0 && digits[k - 1] == '9') {
            digits[--k] = '0';
        }
        if (k == 0) {
            digits[0] = '1';
            ++d.Exponent;
        } else {
            ++digits[k - 1];
        }
        return d;
    }
    while (k > 0 && digits[k - 1] == '0') {
        digits[--k] = '9';
    }
    --digits[k - 1]; // the first digit is never 0, so k > 0
    if (digits[0] == '0') {
        // 1000 down is 999.9: one digit finer below a power of ten
        std::fill_n(digits, d.Count, '9');
        --d.Exponent;
    }
    return d;
}

std::u16string Text(const TDecimal& d, bool negative, char16_t separator) {
    int count = d.Count;
    while (count > 1 && d.Digits[static_cast<std::size_t>(count - 1)] == '0') {
        --count;
    }
    const char* const digits = d.Digits.data();
    // A sign, "0.", four zeros and 17 digits, or 17 digits, a mark, "E-324".
    std::array<char16_t, 32> text{};
    char16_t* out = text.data();
    const auto put = [&out](const char* from, const char* to) {
        out = std::copy(from, to, out);
    };
    if (negative) {
        *out++ = u'-';
    }
    const int e = d.Exponent;
    if (e >= -5 && e < 21) {
        if (e < 0) {
            *out++ = u'0';
            *out++ = separator;
            out = std::fill_n(out, -e - 1, u'0');
            put(digits, digits + count);
        } else if (count <= e + 1) {
            put(digits, digits + count);
            out = std::fill_n(out, e + 1 - count, u'0');
        } else {
            put(digits, digits + e + 1);
            *out++ = separator;
            put(digits + e + 1, digits + count);
        }
    } else {
        *out++ = static_cast<char16_t>(digits[0]);
        if (count > 1) {
            *out++ = separator;
            put(digits + 1, digits + count);
        }
        *out++ = u'E';
        char exponent[8];
        const std::to_chars_result written = std::to_chars(exponent, exponent + sizeof exponent, e);
        put(exponent, written.ptr);
    }
    return std::u16string(text.data(), out);
}

bool ReadsBackAs(const TDecimal& d, bool negative, char16_t separator, double value) {
    const TParsedNumber parsed = ParseLocaleNumber(Text(d, negative, separator), separator);
    return parsed.Status == TNumberStatus::Ok && parsed.Value == value;
}

// Some decimal of `count` digits that reads back as `value`: the nearest, or the one beyond it on
// the other side. That one can only serve where the interval that reads back as `value` is lopsided
// (narrower below a power of two, or shifted by the rounding to the extended type), and is then
// closer than two units of `value`'s last place.
std::optional<TDecimal> WithDigits(double value, int count, char16_t separator) {
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const TDecimal nearest = Nearest(magnitude, count);
    if (ReadsBackAs(nearest, negative, separator, value)) {
        return nearest;
    }
    const double unit = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    const int decimalStep = nearest.Exponent - (count - 1); // log10 of the decimals' spacing
    if (std::isfinite(unit) && decimalStep > std::log10(2 * unit) + 0.01) {
        return std::nullopt;
    }
    for (const bool up : {true, false}) {
        const TDecimal other = Neighbour(nearest, up);
        if (ReadsBackAs(other, negative, separator, value)) {
            return other;
        }
    }
    return std::nullopt;
}

// Where the search for the fewest digits starts: the shortest digits of a direct rounding to
// double, which our reader almost always reads back too.
int FirstGuess(double magnitude) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    const std::string_view shortest(text, static_cast<std::size_t>(end.ptr - text));
    const std::string_view mantissa = shortest.substr(0, shortest.find('e'));
    return static_cast<int>(mantissa.size() - (mantissa.size() > 1 ? 1 : 0)); // less the full stop
#else
    static_cast<void>(magnitude);
    return kMostDigits;
#endif
}

} // namespace

std::u16string RoundTripText(double value, char16_t separator) {
    if (!std::isfinite(value)) {
        return FormatGeneral(value, separator);
    }
    if (value == 0) {
        return std::signbit(value) ? u"-0" : u"0";
    }
    // If some decimal of n digits reads back, one of n + 1 does too (the same with a zero appended):
    // up from the guess until one does, then down while one still does.
    int count = FirstGuess(std::fabs(value));
    std::optional<TDecimal> found = WithDigits(value, count, separator);
    while (!found && count < kMostDigits) {
        found = WithDigits(value, ++count, separator);
    }
    while (count > 1) {
        std::optional<TDecimal> shorter = WithDigits(value, count - 1, separator);
        if (!shorter) {
            break;
        }
        found = std::move(shorter);
        --count;
    }
    return Text(found.value_or(Nearest(std::fabs(value), kMostDigits)), std::signbit(value), separator);
}

} // namespace tarnel

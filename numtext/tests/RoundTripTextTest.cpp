#include "BitCast.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace tarnel {
namespace {

std::size_t SignificantDigits(std::u16string_view text) {
    const std::size_t exponent = text.find(u'E');
    text = text.substr(0, exponent);
    std::size_t first = text.find_first_of(u"123456789");
    std::size_t last = text.find_last_of(u"123456789");
    if (first == std::u16string_view::npos) {
        return 1;
    }
    std::size_t count = 0;
    for (std::size_t k = first; k <= last; ++k) {
        count += text[k] >= u'0' && text[k] <= u'9' ? 1 : 0;
    }
    return count;
}

TEST(RoundTripText, WritesTheFewestDigitsThatReadBack) {
    const struct {
        double Value;
        std::u16string_view Comma;
    } cases[] = {
        // 424241636.4071199 would read back, through the extended type, as the next double.
        {0x1.94969e4683903p+28, u"424241636,40711993"},
        {600, u"600"},
        {0.1, u"0,1"},
        {-2.5, u"-2,5"},
        {0, u"0"},
        {-0.0, u"-0"},
        {1e21, u"1E21"},
        {1e20, u"100000000000000000000"},
        {1.5e-7, u"1,5E-7"},
        {0.00001, u"0,00001"},
        {std::numeric_limits<double>::max(), u"1,7976931348623157E308"},
        {std::numeric_limits<double>::denorm_min(), u"5E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTripText(c.Value, u','), c.Comma) << c.Value;
        std::u16string dotted(c.Comma);
        std::replace(dotted.begin(), dotted.end(), u',', u'.');
        EXPECT_EQ(RoundTripText(c.Value, u'.'), dotted) << c.Value;
    }
}

// A million natively; fewer where the build runs emulated (qemu, node) or under the sanitizers, at a
// tenth of the speed or less.
// GCC says it is under AddressSanitizer with a macro, clang through __has_feature.
#if defined(__has_feature)
#define TARNEL_HAS_FEATURE(feature) __has_feature(feature)
#else
#define TARNEL_HAS_FEATURE(feature) 0
#endif
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !TARNEL_HAS_FEATURE(address_sanitizer)
constexpr int kRandomDoubles = 1'000'000;
#else
constexpr int kRandomDoubles = 50'000;
#endif

// Every finite double comes back exactly, in at most 17 digits, under either separator.
TEST(RoundTripText, AMillionRandomDoublesComeBackExactly) {
    std::mt19937_64 random(9142);
    for (int k = 0; k < kRandomDoubles; ++k) {
        const auto value = BitCast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        const char16_t separator = k % 2 == 0 ? u',' : u'.';
        const std::u16string text = RoundTripText(value, separator);
        const TParsedNumber back = ParseLocaleNumber(text, separator);
        ASSERT_EQ(back.Status, TNumberStatus::Ok) << value;
        ASSERT_EQ(BitCast<std::uint64_t>(back.Value), BitCast<std::uint64_t>(value)) << value;
        ASSERT_LE(SignificantDigits(text), 17U) << value;
    }
}

} // namespace
} // namespace tarnel

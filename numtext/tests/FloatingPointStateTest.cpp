// Whatever state the caller left the floating-point unit in, numbers read and write the same.
#include "BitCast.h"
#include "FloatingPointStates.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {
namespace {

// The order matters: the test below looks up the least subnormal by its index, 4. Several texts
// have subnormal results or lie past either end of the range, where flushing to zero or another
// rounding mode would show.
const std::vector<std::u16string> kTexts{
    u"0",
    u"600",
    u"0.6",
    u"-2.5",
    u"4.9406564584124654e-324",
    u"1e-320",
    u"2.2250738585072011e-308",
    u"3e26",
    u"1e126",
    u"1e23",
    u"8.589973e9",
    u"1.8e308",
    u"1e-400",
    u"123456789012345678901234567890",
    u"0.1000000000000000055511151231257827021181583404541015625",
    u"250.5",
    u"-0.0",
    u"12.75e3",
    u"12345678901234567",
};

// Index 2, the least subnormal, is looked up by the test below as well.
const std::vector<double> kValues{0.0,   -0.0,       5e-324, 1e-320, 2.2250738585072014e-308, 0.1, 381.1185,
                                  1e308, -1234.5678, 1e15,   1e-5};

// Holds bit patterns, integers and text but no doubles, so comparing two outcomes does not itself
// depend on the floating-point state, and 0.0 differs from -0.0.
struct TOutcome {
    std::vector<std::uint64_t> Parsed;
    std::vector<int> Statuses;
    std::vector<std::u16string> Formatted;
    bool operator==(const TOutcome&) const = default;
};

TOutcome ReadAndWrite() {
    TOutcome outcome;
    for (const std::u16string& text : kTexts) {
        const TParsedNumber number = ParseLocaleNumber(text, u'.');
        outcome.Parsed.push_back(BitCast<std::uint64_t>(number.Value));
        outcome.Statuses.push_back(static_cast<int>(number.Status));
    }
    for (const double value : kValues) {
        outcome.Formatted.push_back(FormatGeneral(value, u','));
    }
    return outcome;
}

TEST(NumberText, EveryFloatingPointStateGivesTheSameResults) {
    // Taken before any state is set, as the reference for all of them.
    const TOutcome expected = ReadAndWrite();
    EXPECT_EQ(expected.Parsed[4], 1u); // the least subnormal, not 0
    EXPECT_EQ(expected.Formatted[2], u"4,94065645841247E-324");
    for (const test::TFloatingPointState& state : test::FloatingPointStates()) {
        state.Set();
        const TOutcome actual = ReadAndWrite();
        // Restored before the comparisons, so that GoogleTest's own code does not run in the
        // altered state.
        state.Restore();
        EXPECT_EQ(actual.Parsed, expected.Parsed) << state.Name;
        EXPECT_EQ(actual.Statuses, expected.Statuses) << state.Name;
        EXPECT_EQ(actual.Formatted, expected.Formatted) << state.Name;
    }
}

} // namespace
} // namespace tarnel

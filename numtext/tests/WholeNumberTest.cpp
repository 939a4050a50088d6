/*
 * Runs one table of inputs through ReadWholeNumber as UTF-16 and, where the text is ASCII, again
 * as UTF-8 bytes, expecting the same answer. Spaces or tabs around the number and a single sign
 * are accepted; a value outside 32 bits, an empty text or a stray character gives nullopt.
 */
#include "WholeNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarnel {
namespace {

TEST(ReadWholeNumber, OneRuleForTheWindowAndTheBatch) {
    struct {
        const char16_t* Text;
        std::optional<std::int32_t> Value;
    } const cases[] = {
        {u"8", 8},
        {u" 9 ", 9},
        {u"\t12\t", 12},
        {u"0000", 0},
        {u"+8", 8},
        {u"-5", -5},
        {u"-0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {u"2147483648", std::nullopt},
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"+", std::nullopt},
        {u"+-8", std::nullopt},
        {u"8e0", std::nullopt},
        {u"8.0", std::nullopt},
        {u"1 000", std::nullopt},
        {u"８", std::nullopt},
        {u"штабель", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::u16string_view text(c.Text);
        EXPECT_EQ(ReadWholeNumber(text), c.Value);
        // The same from UTF-8 bytes for the ASCII cases.
        std::string narrow;
        bool ascii = true;
        for (const char16_t unit : text) {
            ascii = ascii && unit < 0x80;
            // The cast cuts a non-ASCII unit short, but such a text clears the flag and its bytes
            // are not compared.
            narrow += static_cast<char>(unit);
        }
        if (ascii) {
            EXPECT_EQ(ReadWholeNumber(std::string_view(narrow)), c.Value) << narrow;
        }
    }
}

} // namespace
} // namespace tarnel

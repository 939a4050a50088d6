/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, for well-formed text and for
 * malformed input, which is replaced and not rejected.
 */
#include "numtext/Utf16Text.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(Utf16Text, RoundTripsEveryPlane) {
    // The last character is a surrogate pair here and four bytes in UTF-8.
    const std::u16string text = u"300х200 мм, Т-21 \U0001F4E6";
    EXPECT_EQ(ToUtf8(text), "300\xD1\x85"
                            "200 \xD0\xBC\xD0\xBC, \xD0\xA2-21 \xF0\x9F\x93\xA6");
    EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
}

TEST(Utf16Text, MalformedUnitsBecomeReplacementCharacters) {
    EXPECT_EQ(ToUtf8(std::u16string{u'a', char16_t{0xD800}, u'b'}), "a\xEF\xBF\xBD"
                                                                    "b");
    EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xDC00}}), "\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    // One replacement per byte: C0 can never lead a sequence, and AF is left as a stray
    // continuation.
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    EXPECT_EQ(ToUtf16("\xD1"), u"\uFFFD");                     // cut short
}

} // namespace
} // namespace tarnel

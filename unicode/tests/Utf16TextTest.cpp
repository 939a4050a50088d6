/*
 * Checks the conversions both ways and the decoder beneath ToUtf16, on well-formed text and on
 * malformed and truncated input. Expected UTF-8 is spelled as byte escapes, so it does not rest on
 * the converters under test.
 */
#include "Utf16Text.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(Utf16Text, RoundTripsEveryPlane) {
    const std::u16string text = u"300х200 мм, Т-21 \U0001F4E6";
    // The literal is split after \x85 because a hex escape takes in the hex digits that follow,
    // here those of 200.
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
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong
    // ED allows no second byte above 9F, so A0 fails; A0 and 80 then fail as leads, which makes
    // three.
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    EXPECT_EQ(ToUtf16("\xD1"), u"\uFFFD");                     // cut short
}

TEST(DecodeUtf8, TellsWholeBrokenAndUnfinishedSequences) {
    struct {
        std::string_view Bytes;
        char32_t CodePoint;
        int Length;
    } const cases[] = {
        {"A", U'A', 1},
        {"\xD1\x85", U'х', 2},
        {"\xE2\x80\x93", U'–', 3},
        {"\xF0\x9F\x93\xA6", U'\U0001F4E6', 4},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"\xF4\x90\x80\x80", 0xFFFD, 0}, // beyond U+10FFFF
        {"\xE0\x9F\xBF", 0xFFFD, 0},     // overlong
        {"\xED\xA0\x80", 0xFFFD, 0},     // a surrogate
        {"\x80", 0xFFFD, 0},
        {"\xE2\x80", 0xFFFD, -1}, // may go on in the next chunk
        {"\xE2\x41", 0xFFFD, 0},
    };
    for (const auto& c : cases) {
        const TUtf8Sequence sequence = DecodeUtf8(c.Bytes, 0);
        EXPECT_EQ(sequence.Length, c.Length) << c.Bytes;
        // For 0 and -1 the length alone is the answer, so the table's 0xFFFD is not compared.
        if (c.Length > 0) {
            EXPECT_EQ(sequence.CodePoint, c.CodePoint) << c.Bytes;
        }
    }
}

} // namespace
} // namespace tarnel

/*
 * Checks the text shown for each status of a number that was read: a quoted, shortened and escaped
 * excerpt when it is not a number, a fixed sentence on overflow, and nothing when it is fine.
 */
#include "NumberStatusMessage.h"
#include "TextExcerpt.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// The excerpt is cut after 40 characters, not bytes: "ящик" takes eight bytes in UTF-8 but counts
// as four, which leaves room for 36 hyphens. The row with "\0" passes its length, 6, because a
// plain literal would end at the zero.
TEST(NumberStatusMessage, QuotesAReadableExcerpt) {
    struct {
        std::string Text;
        std::string Message;
    } const cases[] = {
        {"abc", "'abc' is not a valid floating point value"},
        {"", "'' is not a valid floating point value"},
        {std::string("400\0\t5", 6), "'400\\0\\t5' is not a valid floating point value"},
        // Built with append: g++ 12 at -O3 warns falsely on operator+ chains of std::string.
        {std::string(50'000'000, '7').append("x"),
         std::string("'").append(40, '7').append("…' is not a valid floating point value")},
        {std::string("ящик").append(40, '-'),
         std::string("'ящик").append(36, '-').append("…' is not a valid floating point value")},
        {"\x01\x7F", "'\\x01\\x7F' is not a valid floating point value"},
        {"a\nb\rc", "'a\\nb\\rc' is not a valid floating point value"},
        // A direction override would reverse the message's rest: shown, not obeyed.
        {"\u202E600\u2069\u061C", "'\\u202E600\\u2069\\u061C' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberStatusMessage(TNumberStatus::NotANumber, c.Text, "floating point value"), c.Message);
    }
    // Neither of these two statuses quotes the text.
    EXPECT_EQ(NumberStatusMessage(TNumberStatus::Overflow, "1e999", "floating point value"),
              "Floating point overflow");
    EXPECT_EQ(NumberStatusMessage(TNumberStatus::Ok, "1", "floating point value"), "");
    EXPECT_EQ(HexByte(0x9F), "0x9F");
}

} // namespace
} // namespace tarnel

/*
 * Checks PluralForm against a table of counts, with one noun's three forms.
 */
#include "RussianPlural.h"

#include <gtest/gtest.h>

namespace tarnel::texts {
namespace {

TEST(RussianPlural, TheFormFollowsTheLastDigitsOfTheCount) {
    // 11, 12, 14 and 111 stand for the teens, whose last digit alone would choose another form; -3
    // must count as 3.
    const struct {
        long long Count;
        std::u16string_view Form;
    } cases[] = {
        {0, u"записей"},   {1, u"запись"},   {2, u"записи"},   {4, u"записи"},  {5, u"записей"},
        {11, u"записей"},  {12, u"записей"}, {14, u"записей"}, {21, u"запись"}, {22, u"записи"},
        {111, u"записей"}, {101, u"запись"}, {-3, u"записи"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluralForm(c.Count, u"запись", u"записи", u"записей"), c.Form) << c.Count;
    }
}

} // namespace
} // namespace tarnel::texts

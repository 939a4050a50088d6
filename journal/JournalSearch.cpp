#include "JournalSearch.h"

#include "Utf16Text.h"

#include <algorithm>
#include <cstdio>

namespace tarnel::journal {

namespace {

// Lower case for the letters the journal's texts hold, ASCII and Russian: every other character
// stays, so no search text grows or shrinks.
std::u16string LowerCase(std::u16string text) {
    for (char16_t& c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я')) {
            c = static_cast<char16_t>(c + 32);
        } else if (c >= u'Ѐ' && c <= u'Џ') {
            c = static_cast<char16_t>(c + 80);
        }
    }
    return text;
}

} // namespace

std::string SearchText(const TJournalEntry& entry, const TLocalTime& localTime) {
    std::u16string text;
    for (const TJournalColumn& column : JournalColumns) {
        text += ShownField(entry, column, kSearchDecimalMark, localTime ? localTime : UtcShownTime);
        text += u'\n'; // never typed into the search field, so no match runs across two columns
    }
    return ToUtf8(LowerCase(std::move(text)));
}

std::vector<std::string> SearchNeedles(std::u16string_view typed, char16_t decimalMark) {
    std::vector<std::string> needles;
    if (typed.empty()) {
        return needles;
    }
    std::u16string marked(typed);
    std::replace(marked.begin(), marked.end(), decimalMark, kSearchDecimalMark);
    for (const std::u16string& form :
         {std::u16string(typed), marked, CyrillicLookalikes(typed), CyrillicLookalikes(marked)}) {
        std::string needle = ToUtf8(LowerCase(form));
        if (std::find(needles.begin(), needles.end(), needle) == needles.end()) {
            needles.push_back(std::move(needle));
        }
    }
    return needles;
}

std::optional<TLocalDateTime> UtcShownTime(const std::string& utc) {
    // "2026-12-16T05:00:00Z"
    TLocalDateTime t{};
    if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                    &t.Second) != 6) {
        return std::nullopt;
    }
    return t;
}

} // namespace tarnel::journal

#pragma once

#include <string_view>

namespace tarnel::texts {

// The form a Russian noun takes after the number `count`: `one` after 1, 21, 31… (not 11), `few`
// after 2-4, 22-24… (not 12-14), `many` after the rest ("1 запись", "3 записи", "5 записей").
inline std::u16string_view PluralForm(long long count, std::u16string_view one, std::u16string_view few,
                                      std::u16string_view many) {
    const long long units = (count < 0 ? -count : count) % 10;
    const long long tens = (count < 0 ? -count : count) % 100;
    if (units == 1 && tens != 11) {
        return one;
    }
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) {
        return few;
    }
    return many;
}

} // namespace tarnel::texts

/*
 * Keeps the entry's text and the count in use in step: typed text waits in m_text until TakeText
 * accepts it or puts the old count back. Step and Set end in a clamped count with nothing
 * rejected.
 */
#include "StackCount.h"

#include "NumberText.h"
#include "WholeNumber.h"

#include <algorithm>
#include <string>

namespace tarnel::session {

namespace {

std::u16string Plain(int count) {
    const std::string digits = std::to_string(count);
    return {digits.begin(), digits.end()};
}

} // namespace

bool TypedAFraction(std::u16string_view typed, char16_t separator) {
    if (ReadWholeNumber(typed)) {
        return false;
    }
    // The other mark is tried too, so "12.5" is a fraction even where the separator is a comma.
    const char16_t other = separator == u',' ? u'.' : u',';
    return ParseLocaleNumber(typed, separator).Status != TNumberStatus::NotANumber ||
           ParseLocaleNumber(typed, other).Status != TNumberStatus::NotANumber;
}

void TStackCount::TakeText() {
    const std::optional<std::int32_t> typed = ReadWholeNumber(std::u16string_view(m_text));
    const bool valid = typed && *typed >= StackCountMinimum && *typed <= StackCountMaximum;
    // Text put back equals m_count, so a repeated call keeps m_rejected for the next calculation.
    if (valid && *typed != m_count) {
        m_count = *typed;
        m_rejected.reset();
    }
    const std::u16string shown = Plain(m_count);
    if (m_text != shown) {
        if (!valid) {
            m_rejected = m_text;
        }
        m_text = shown;
    }
}

void TStackCount::Step(int steps) {
    TakeText();
    Set(m_count + steps);
}

void TStackCount::Set(int count) {
    m_count = std::clamp(count, StackCountMinimum, StackCountMaximum);
    m_rejected.reset();
    m_text = Plain(m_count);
}

} // namespace tarnel::session

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel::session {

inline constexpr int StackCountMinimum = 0;
inline constexpr int StackCountMaximum = 100;
inline constexpr int DefaultStackCount = 8;

// The stack count as the form keeps it: the text of its entry and the count in use. A whole number
// from 0 to 100 typed into the entry becomes the count when editing ends (or before a calculation);
// anything else is put back to the count in use and remembered, so that the next calculation can
// say what it did not take.
class TStackCount {
public:
    int Count() const { return m_count; }
    const std::u16string& Text() const { return m_text; }
    // What was typed and not taken, until a valid count, a step or a calculation replaces it.
    const std::optional<std::u16string>& Rejected() const { return m_rejected; }

    void SetText(std::u16string text) { m_text = std::move(text); }
    // Takes up what the entry holds now, and writes the count in use back plainly ("9", not " 09").
    void TakeText();
    // One step up or down from what the entry holds, stopping at the ends of the range.
    void Step(int steps);
    // Sets the count, within the range.
    void Set(int count);
    void ForgetRejected() { m_rejected.reset(); }

    bool operator==(const TStackCount&) const = default;

private:
    int m_count = DefaultStackCount;
    std::u16string m_text = u"8";
    std::optional<std::u16string> m_rejected;
};

// Whether a count typed reads as a number, in either decimal mark, but not as a whole one ("12,5",
// "1e1"): what it needs is a whole number, not another range.
bool TypedAFraction(std::u16string_view typed, char16_t decimalSeparator);

} // namespace tarnel::session

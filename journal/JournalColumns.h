#pragma once

#include "JournalRecord.h"
#include "Quantities.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::journal {

enum class TColumnKind { Time, Name, Number, StorageTerm, BoardType, Text };

struct TJournalColumn {
    std::optional<texts::TQuantity> Quantity; // names the column; none for the time, name and notices
    std::size_t Field;                        // in the entry
    TColumnKind Kind;
};

// The journal as people read it, in the dialog and in the export for them: the time, the name, the
// grade (the answer, so that it is never scrolled away), the inputs, the other results and the
// notices.
inline constexpr std::array<TJournalColumn, 16> JournalColumns{{
    {std::nullopt, TimeColumn, TColumnKind::Time},
    {std::nullopt, NameColumn, TColumnKind::Name},
    {texts::TQuantity::Grade, FirstResultColumn + spreadsheet::GradeColumn, TColumnKind::Text},
    {texts::TQuantity::Length, 0, TColumnKind::Number},
    {texts::TQuantity::Width, 1, TColumnKind::Number},
    {texts::TQuantity::Height, 2, TColumnKind::Number},
    {texts::TQuantity::NetMass, 3, TColumnKind::Number},
    {texts::TQuantity::StorageTerm, 4, TColumnKind::StorageTerm},
    {texts::TQuantity::StackCount, 5, TColumnKind::Number},
    {texts::TQuantity::BoardType, 6, TColumnKind::BoardType},
    {texts::TQuantity::CompressionForce, FirstResultColumn + 0, TColumnKind::Number},
    {texts::TQuantity::StackLoad, FirstResultColumn + 1, TColumnKind::Number},
    {texts::TQuantity::EdgeCrush, FirstResultColumn + 2, TColumnKind::Number},
    {texts::TQuantity::Burst, FirstResultColumn + 3, TColumnKind::Number},
    {texts::TQuantity::CreaseTear, FirstResultColumn + 4, TColumnKind::Number},
    {std::nullopt, FirstResultColumn + spreadsheet::NoticeColumn, TColumnKind::Text},
}};

// "Длина, мм", "Время", "Изделие", "Замечания".
std::u16string ColumnHeader(const TJournalColumn& column);
// Every column's header, in UTF-8, as the exports for people write them.
std::vector<std::string> ColumnHeadersUtf8();

// A moment as the reader's clock shows it.
struct TLocalDateTime {
    int Year, Month, Day, Hour, Minute, Second;
};
// The stored time (ISO 8601, UTC) as the reader's local time, nothing where the field holds none
// (it is then shown as it stands); the caller knows the time zone.
using TLocalTime = std::function<std::optional<TLocalDateTime>(const std::string& utc)>;
// "31.12.2026 14:01:16".
std::u16string LocalTimeText(const TLocalDateTime& time);

// A field as people read it: numbers in the decimal mark, the choices' texts, the local time.
std::u16string ShownField(const TJournalEntry& entry, const TJournalColumn& column, char16_t decimalMark,
                          const TLocalTime& localTime);

// The search text as it would read typed in the Russian layout's letters: grades are Cyrillic, and
// "T-27" or "P-34" typed with Latin letters means Т-27 or П-34. Latin letters that look like
// Cyrillic ones become those; a P before a hyphen or a digit is the grade's П.
std::u16string CyrillicLookalikes(std::u16string_view text);

} // namespace tarnel::journal

/*
 * Turns stored journal entries into the text people read. JournalColumns fixes the order of the
 * columns; ColumnHeader names one, and ShownField picks the entry's field by the column's index
 * and formats it by the column's kind. A field that can't be read as its kind comes back as its
 * stored text, so damage stays visible. CyrillicLookalikes stands apart and works on search text.
 */
#include "JournalColumns.h"

#include "ChoiceTexts.h"
#include "FormTexts.h"
#include "NumberText.h"
#include "Utf16Text.h"

#include <cstdio>

namespace tarnel::journal {

namespace {

// The text of a choice stored as its index; a field that is no index is shown as it stands.
template <std::size_t N>
std::u16string ChoiceText(const std::string& field, const std::array<std::u16string_view, N>& texts) {
    // A character below '0' wraps round to a huge index and so fails the bound below, as a longer
    // field does through N: "1" gives texts[1], while "/", "12" and "" are shown as stored.
    const std::size_t index = field.size() == 1 ? static_cast<std::size_t>(field[0] - '0') : N;
    return index < N ? std::u16string(texts[index]) : ToUtf16(field);
}

} // namespace

std::u16string ColumnHeader(const TJournalColumn& column) {
    // Must come before the switch: the grade's kind is Text too, and would otherwise get the
    // notices' label from the default branch.
    if (column.Quantity) {
        return texts::ShortWithUnit(*column.Quantity);
    }
    switch (column.Kind) {
    case TColumnKind::Time:
        return u"Время";
    case TColumnKind::Name:
        return std::u16string(texts::NameCaption);
    default:
        return std::u16string(texts::NoticeColumnTexts.Label);
    }
}

std::vector<std::string> ColumnHeadersUtf8() {
    std::vector<std::string> headers;
    for (const TJournalColumn& column : JournalColumns) {
        headers.push_back(ToUtf8(ColumnHeader(column)));
    }
    return headers;
}

std::u16string LocalTimeText(const TLocalDateTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", time.Day, time.Month, time.Year,
                  time.Hour, time.Minute, time.Second);
    return ToUtf16(text);
}

std::u16string ShownField(const TJournalEntry& entry, const TJournalColumn& column, char16_t decimalMark,
                          const TLocalTime& localTime) {
    const std::string& field = entry.Fields[column.Field];
    switch (column.Kind) {
    case TColumnKind::Time: {
        const std::optional<TLocalDateTime> time = localTime(field);
        return time ? LocalTimeText(*time) : ToUtf16(field); // a damaged entry's as it stands
    }
    case TColumnKind::Number:
        // As the window shows numbers; the entry itself keeps every digit for Подставить.
        if (const std::optional<double> value = spreadsheet::FieldNumber(field)) {
            return FormatGeneral(*value, decimalMark);
        }
        return ToUtf16(field);
    case TColumnKind::StorageTerm:
        return ChoiceText(field, StorageTermTexts);
    case TColumnKind::BoardType:
        return ChoiceText(field, BoardTypeTexts);
    case TColumnKind::Name:
    case TColumnKind::Text:
        break;
    }
    return ToUtf16(field);
}

std::u16string CyrillicLookalikes(std::u16string_view text) {
    // The two strings pair up by position, so a letter added to one needs its counterpart at the
    // same index in the other.
    constexpr std::u16string_view latin = u"ABCEHKMOPTXYaceopxy";
    constexpr std::u16string_view cyrillic = u"АВСЕНКМОРТХУасеорху";
    std::u16string shown(text);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // The space stands in for the character after the last, so a final P becomes Р, not П.
        const char16_t next = k + 1 < shown.size() ? shown[k + 1] : u' ';
        // Tested before the table, which also holds P: "P-34" gives "П-34", but "PT" gives "РТ".
        if ((shown[k] == u'P' || shown[k] == u'p') && (next == u'-' || (next >= u'0' && next <= u'9'))) {
            shown[k] = shown[k] == u'P' ? u'П' : u'п';
        } else if (const std::size_t at = latin.find(shown[k]); at != std::u16string_view::npos) {
            shown[k] = cyrillic[at];
        }
    }
    return shown;
}

} // namespace tarnel::journal

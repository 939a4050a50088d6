#pragma once

#include "JournalColumns.h"
#include "JournalRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel::journal {

// What a search of the journal looks in: every column of an entry as the dialog shows it, numbers
// with kSearchDecimalMark for their decimal mark (so that one text serves a full stop and a comma
// desktop alike), in lower case, as UTF-8.
inline constexpr char16_t kSearchDecimalMark = u'\x1e';
std::string SearchText(const TJournalEntry& entry, const TLocalTime& localTime);

// The forms of `typed` a search looks for, in lower case as UTF-8, each once: as typed, with the
// desktop's `decimalMark` as the search texts hold it, and both in the Cyrillic letters their
// Latin ones look like ("T-27" finds Т-27). None for an empty text.
std::vector<std::string> SearchNeedles(std::u16string_view typed, char16_t decimalMark);

// The time as the journal shows it where no local time is given: the stored clock, in UTC.
std::optional<TLocalDateTime> UtcShownTime(const std::string& utc);

} // namespace tarnel::journal

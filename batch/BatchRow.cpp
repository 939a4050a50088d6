/*
 * Turns the text fields of one row into the text of its result columns. A header is mapped once to
 * column positions; each row is then read through that map, converted, passed to CalculateBoard,
 * and its outcome formatted back to UTF-8. Rows share no state. Call CalculateRow only with a map
 * that has neither Missing nor Duplicate set, since the positions not reached are still 0 and
 * would pick the first field.
 */
#include "batch/BatchRow.h"

#include "engine/CalculateBoard.h"
#include "numtext/NumberText.h"
#include "numtext/Utf16Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace tarnel::batch {

std::string FieldExcerpt(std::string_view field) {
    constexpr std::size_t kShownCharacters = 40;
    std::string out;
    std::size_t characters = 0;
    for (std::size_t k = 0; k < field.size(); ++k) {
        const auto byte = static_cast<unsigned char>(field[k]);
        // UTF-8 continuation bytes have the form 10xxxxxx, so only a character's first byte is
        // counted: "Т" (D0 A2) counts once.
        const bool continuation = (byte & 0xC0) == 0x80;
        // Fires at the start of the 41st character, so the 40th keeps all its bytes and a field of
        // exactly 40 gets no ellipsis.
        if (!continuation && characters++ == kShownCharacters) {
            out += "…";
            break;
        }
        switch (byte) {
        case '\0':
            out += "\\0";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Bytes from 0x80 up pass through unchanged to keep UTF-8 text intact; 0x1B becomes
            // \x1B.
            if (byte < 0x20 || byte == 0x7F) {
                constexpr char hex[] = "0123456789ABCDEF";
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    return out;
}

namespace {

// A row's input that cannot be read: the message names the field as FieldExcerpt shows it.
std::runtime_error NotValid(std::string_view field, std::string_view what) {
    std::string message(1, '\'');
    message.append(FieldExcerpt(field));
    message.append("' is not a valid ");
    message.append(what);
    return std::runtime_error(message);
}

// A choice by its index or by the window's text for it.
template <std::size_t N>
std::optional<std::int32_t> ReadChoice(std::string_view text, const std::array<std::string_view, N>& texts) {
    for (std::size_t k = 0; k < N; ++k) {
        // The match is exact, with no trimming: "1" and the second text both give 1, " 1" gives
        // nothing. The digit form works only while N is at most 10.
        if (text == texts[k] || (text.size() == 1 && text[0] == static_cast<char>('0' + k))) {
            return static_cast<std::int32_t>(k);
        }
    }
    return std::nullopt;
}

// The position here is cast straight to TStorageTerm, so the order must follow that enum;
// kBoardTypes is tied to TBoardType likewise.
constexpr std::array<std::string_view, 3> kStorageTerms{"до 30 дней", "31-100 дней", "не оговорен"};
constexpr std::array<std::string_view, 2> kBoardTypes{"Трехслойный", "Пятислойный"};

std::int32_t ReadStackCount(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && digits.back() == ' ') {
        digits.remove_suffix(1);
    }
    // from_chars takes a minus sign only.
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus) {
        digits.remove_prefix(1);
    }
    std::int32_t value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, value);
    // After a plus is removed, "+-5" would otherwise parse as -5. "12x" fails because parsing
    // stops before the end, 2147483648 because it overflows.
    if (digits.empty() || (plus && digits.front() == '-') || ec != std::errc() || stop != end) {
        throw NotValid(text, "integer value");
    }
    return value;
}

} // namespace

// Names must match exactly, including case, and the first problem found ends the search.
TColumnMap MapColumns(const std::vector<std::string>& header) {
    TColumnMap map;
    for (std::size_t k = 0; k < InputColumns.size(); ++k) {
        const auto first = std::find(header.begin(), header.end(), InputColumns[k]);
        if (first == header.end()) {
            map.Missing = std::string(InputColumns[k]);
            return map;
        }
        if (std::find(first + 1, header.end(), InputColumns[k]) != header.end()) {
            map.Duplicate = std::string(InputColumns[k]);
            return map;
        }
        map.Index[k] = static_cast<std::size_t>(first - header.begin());
    }
    return map;
}

TRowResult CalculateRow(const std::vector<std::string>& row, const TColumnMap& columns,
                        char16_t decimalSeparator) {
    TRowResult out;
    const auto field = [&](std::size_t column) -> const std::string& {
        // A row too short for the column makes at() throw; the calls sit inside the try below, so
        // this too becomes the row's error text.
        return row.at(columns.Index[column]);
    };
    TBoardResult result;
    try {
        TBoxInput input;
        // Same order as the first four InputColumns, since k indexes both.
        double* const numbers[] = {&input.Length, &input.Width, &input.Height, &input.NetMass};
        for (std::size_t k = 0; k < 4; ++k) {
            try {
                *numbers[k] = ParseLocaleNumber(ToUtf16(field(k)), decimalSeparator);
            } catch (const TConversionError&) {
                throw NotValid(field(k), "floating point value");
            }
        }
        const std::optional<std::int32_t> term = ReadChoice(field(4), kStorageTerms);
        if (!term) {
            throw NotValid(field(4), "storage term");
        }
        input.StorageTerm = static_cast<TStorageTerm>(*term);
        input.StackCount = ReadStackCount(field(5));
        const std::optional<std::int32_t> type = ReadChoice(field(6), kBoardTypes);
        if (!type) {
            throw NotValid(field(6), "board type");
        }
        input.BoardType = static_cast<TBoardType>(*type);
        result = CalculateBoard(input);
    } catch (const std::exception& error) {
        out.Fields[6] = error.what();
        out.Failed = true;
        return out;
    }
    const double numbers[] = {result.CompressionForce, result.StackLoad, result.EdgeCrush, result.Burst,
                              result.CreaseTear};
    // Produced limits what is shown: with 3, the first three columns are filled and the rest stay
    // empty.
    for (std::size_t k = 0; k < 5 && static_cast<int>(k) < result.Produced; ++k) {
        out.Fields[k] = ToUtf8(FormatGeneral(numbers[k], decimalSeparator));
    }
    if (result.Produced == 6) {
        out.Fields[5] = ToUtf8(result.GradeName);
    }
    if (result.Fault != TFault::None) {
        out.Fields[6] = std::string(FaultMessage(result.Fault));
        out.Failed = true;
    }
    return out;
}

} // namespace tarnel::batch

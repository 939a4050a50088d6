#pragma once

#include "NumberText.h"

#include <QString>

#include <string>
#include <string_view>

namespace tarnel::window {

// Views between Qt's UTF-16 strings and the number text functions' UTF-16 text, without copying
// on the way in.
inline std::u16string_view Utf16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A number as the window shows it: FormatGeneral with the user's decimal separator.
inline QString FormatNumber(double value, char16_t decimalSeparator) {
    return ToQString(tarnel::FormatGeneral(value, decimalSeparator));
}

} // namespace tarnel::window

/*
 * QLocale gives the decimal symbol as a string, so an empty or two-unit one becomes u'.'.
 */
#include "DecimalSeparator.h"

#include <QLocale>

namespace tarnel::window {

char16_t SystemDecimalSeparator() {
    const QString symbol = QLocale::system().decimalPoint();
    return symbol.size() == 1 ? symbol.front().unicode() : u'.';
}

} // namespace tarnel::window

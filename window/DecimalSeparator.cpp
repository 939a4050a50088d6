#include "window/DecimalSeparator.h"

#include <QLocale>

char16_t SystemDecimalSeparator() {
    const QString symbol = QLocale::system().decimalPoint();
    return symbol.size() == 1 ? symbol.front().unicode() : u'.';
}

#pragma once

#include <QFont>
#include <QFontDatabase>

namespace tarnel::window::form {

// The font the layout is measured in: MS Sans Serif 8 pt, or Liberation Sans, which has the same
// widths, where it is missing. Only an installed family is requested, since a missing one sends Qt
// searching all fonts.
inline QFont DesignFont() {
    const QString designFamily = QStringLiteral("MS Sans Serif");
    QFont font(QFontDatabase::hasFamily(designFamily) ? designFamily : QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

} // namespace tarnel::window::form

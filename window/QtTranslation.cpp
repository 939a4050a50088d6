/*
 * Gives the application a translator for the default locale if its catalogue loads, and deletes
 * the unused object if not.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarnel::window {

void InstallQtTranslation(QCoreApplication& application) {
    // Parented because installing a translator does not transfer its ownership.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace tarnel::window

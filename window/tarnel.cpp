#include "window/DisplayCheck.h"
#include "window/QtTranslation.h"
#include "window/UTarnel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // One line instead of Qt's abort when there is no display to open.
    if (const std::optional<std::string> why = WhyNoDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    QApplication application(argc, argv);
    InstallQtTranslation(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tarnel.tarnel"));
    TFTarnel FTarnel;
    FTarnel.show();
    return QApplication::exec();
}

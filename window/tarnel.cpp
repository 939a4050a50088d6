#include "window/UTarnel.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool HasGraphicalSession() {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!HasGraphicalSession()) {
        std::fputs("tarnel: a graphical session is needed to open the window (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tarnel.tarnel"));
    TFTarnel FTarnel;
    FTarnel.show();
    return QApplication::exec();
}

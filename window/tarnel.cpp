/*
 * Starts the program: answers the help and version options, checks for a display, then sets up the
 * application, builds the window with its journal and runs the event loop. The order matters, as
 * the options must work without a display and the application-wide settings come before the
 * window.
 */
#include "DisplayCheck.h"
#include "MainWindow.h"
#include "QtTranslation.h"
#include "Version.h"
#include "WindowStyle.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Ends in its own newline, so it is written with fputs, which adds none.
constexpr const char* kHelp = R"(usage: tarnel [QT-OPTION...]
       tarnel --help | --version

Opens the window of the corrugated board calculator (GOST 9142-90): from a box's inner dimensions,
the net mass of its contents, the storage term, the number of boxes in a stack and the board type
it computes the compression force, the stack load, the required edge crush, burst and crease-tear
resistance, and the board grade. F9 or Ctrl+Return calculates. For a CSV list of boxes see
tarnel-batch(1).

Exit status: 0 when the window is closed, 1 when no display can be opened.
)";

} // namespace

int main(int argc, char* argv[]) {
    // The first of these options wins; other arguments are left for QApplication.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::puts("tarnel " TARNEL_VERSION);
            return 0;
        }
    }
    // One line instead of Qt's abort when there is no display to open.
    std::optional<tarnel::window::TDisplayCheck> display(std::in_place, argc, argv);
    // The reference stays valid because `display` is reset only after this block.
    if (const std::optional<std::string>& why = display->WhyNoDisplay()) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    QApplication application(argc, argv);
    display.reset(); // Qt has its own connection now
    tarnel::window::InstallWindowStyle();
    tarnel::window::InstallQtTranslation(application);
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNEL_APP_ID));
    // Where the few settings (the folder sheets were last saved in) are kept.
    QCoreApplication::setOrganizationName(QStringLiteral("tarnel"));
    // Both names are set before the journal's path is asked for and the window is built.
    QCoreApplication::setApplicationName(QStringLiteral("tarnel"));
    tarnel::window::MainWindow window(
        {}, std::make_unique<tarnel::window::TJournal>(tarnel::window::TJournal::DefaultPath()));
    window.show();
    return QApplication::exec();
}

// A separate tarnel process for the journal tests: it prints where its journal is, then calculates
// N boxes through its window (or boxes without end for N = 0) and exits, unless it is killed first.

#include "MainWindow.h"
#include "QtText.h"
#include "UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("tarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("tarnel"));
    using tarnel::window::TJournal;
    tarnel::window::MainWindow window({}, std::make_unique<TJournal>(TJournal::DefaultPath()));
    window.show();
    std::printf("%s\n", qPrintable(TJournal::DefaultPath()));
    std::fflush(stdout);
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3;
    const tarnel::window::TMainWindowControls& c = window.Controls();
    for (long k = 1; count == 0 || k <= count; ++k) {
        c.LengthEntry->setText(QString::number(300 + k % 500));
        c.WidthEntry->setText(tarnel::window::FormatNumber(200.5, window.DecimalSeparator()));
        c.HeightEntry->setText(QStringLiteral("150"));
        c.NetMassEntry->setText(QString::number(1 + k % 20));
        c.StackCountSpin->SetPosition(static_cast<int>(1 + k % 100));
        c.CalculateButton->click();
        QCoreApplication::processEvents();
    }
    return 0;
}

// The error box's title and full-stop rule: pure functions, no display needed.
#include "ErrorDisplay.h"

#include <QTest>

using namespace tarnel::window;

class TErrorDisplayTest : public QObject {
    Q_OBJECT
private slots:
    // Together the rows fix the rule: drop the folder, cut at the first dot ("My.Calc.exe" gives
    // "My"), keep the first letter and put the rest in lower case. "TARNEL.EXE" becomes "Tarnel",
    // while "tarnel" gains no capital. Cyrillic letters follow the same rule.
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("linux") << "/usr/bin/tarnel"
                               << "tarnel";
        QTest::newRow("windows") << "C:/Program Files/Tarnel/TARNEL.EXE"
                                 << "Tarnel";
        QTest::newRow("dots") << "/opt/My.Calc.exe"
                              << "My";
        QTest::newRow("cyrillic") << "/opt/ГОФРО.exe"
                                  << "Гофро";
    }
    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
    // The choice depends on the last character's code, not on whether it ends a sentence. Up to
    // and including the full stop (0x2E) nothing is added, which covers "!" (0x21) and "-" (0x2D).
    // A slash is 0x2F, just above, so "a/" becomes "a/."; letters lie higher still and get the
    // stop too.
    void fullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Floating point overflow"
                               << "Floating point overflow.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("below full stop") << "Really?!"
                                         << "Really?!";
        QTest::newRow("quote") << "'' is not a valid floating point value"
                               << "'' is not a valid floating point value.";
        QTest::newRow("minus") << "x -"
                               << "x -";
        QTest::newRow("slash") << "a/"
                               << "a/.";
    }
    void fullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFullStop(message), shown);
    }
};

QTEST_GUILESS_MAIN(TErrorDisplayTest)

#include "ErrorDisplayTest.moc"

// A seeded storm of random user actions on the real window. After each Calculate every result label
// shows its previous text (when an entry could not be read) or what the engine gives for the entries
// as shown, "-" for what it did not produce; after every action no result label shows anything else.
// After each paste the length, width and height boxes show what the clipboard reader reads, or
// stay as they were. Any box is answered.
#include "WindowFixture.h"

#include "CalculateBoard.h"
#include "DimensionReader.h"
#include "GradeCatalogue.h"
#include "NoticeTexts.h"
#include "NumberText.h"
#include "PasteReading.h"
#include "QtText.h"
#include "RadioGroup.h"
#include "UpDown.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

using namespace tarnel::window;

namespace {

// A whole number from 0 to 2147483647 in the variable, `fallback` when it is unset; anything else
// is refused, so that a mistyped seed never runs as another one.
std::optional<int> EnvironmentNumber(const char* name, int fallback) {
    if (!qEnvironmentVariableIsSet(name)) {
        return fallback;
    }
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    if (!ok || value < 0) {
        qWarning("%s=%s is not a whole number from 0 to 2147483647", name, qgetenv(name).constData());
        return std::nullopt;
    }
    return value;
}

} // namespace

class TStormTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture m_fixture;
    std::mt19937 m_random;
    int m_seed = 0;
    QStringList m_shown{"0", "0", "0", "0", "0", "-"}; // what the last calculation showed
    QString m_calculatedStatus;                        // and what its status line said
    int m_calculations = 0;
    int m_pastes = 0;

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    QString RandomText() {
        static const QStringList pieces{"0", "1", "2",     "5",  "9",      "12",    "300",  "250", ",", ".",
                                        "-", "+", "e",     "E",  "e-",     "e+",    "х",    "x",   " ", "\t",
                                        "a", "Я", "99999", "1e", "e99999", "e4999", "e500", "INF"};
        const int kind = Pick(10);
        if (kind == 0) {
            return QString(1 + Pick(400), QChar(u'0' + Pick(10))); // a long run of digits
        }
        if (kind == 1) {
            return QStringLiteral("%1e%2").arg(1 + Pick(999)).arg(Pick(2) != 0 ? Pick(99999) : -Pick(99999));
        }
        QString text;
        const int count = Pick(7);
        for (int k = 0; k < count; ++k) {
            text += pieces[Pick(static_cast<int>(pieces.size()))];
        }
        return text;
    }

    QByteArray RandomClipboard() {
        switch (Pick(8)) {
        case 0:
            return {};
        case 1:
            return QByteArray(1 << 20, '7'); // 1 MB of digits
        case 2:
            return "300x1e400x150";
        default: {
            QString text;
            for (int k = 0; k < 3; ++k) {
                text += RandomText() + (Pick(2) != 0 ? "x" : "х");
            }
            return text.toUtf8();
        }
        }
    }

    void TypeInto(QLineEdit* edit) {
        edit->setFocus();
        if (Pick(3) == 0) {
            edit->clear();
        }
        const QString text = RandomText();
        if (text.size() > 40) {
            edit->setText(text); // long texts at once: the keyboard path is the same for each key
        } else {
            for (const QChar c : text) {
                if (c.unicode() < 0x80) {
                    QTest::keyClick(edit, static_cast<char>(c.unicode()));
                } else { // keyClick takes Latin-1 only: Cyrillic letters go as key events with text
                    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                }
            }
        }
    }

    QStringList ResultTexts() const { return m_fixture.ResultTexts(); }

    void CalculateAndCheck() {
        MainWindow& w = m_fixture.Window();
        // The keyboard shortcut needs the window active; with no window manager on the test server
        // nothing gives it back after a box has closed.
        bool keyboard = Pick(3) == 0;
        if (keyboard && !w.isActiveWindow()) {
            w.activateWindow();
            keyboard = QTest::qWaitForWindowActive(&w, 1000);
        }
        if (keyboard) {
            w.Controls().NetMassEntry->setFocus();
            QTest::keyClick(w.Controls().NetMassEntry, Qt::Key_F9);
        } else {
            QTest::mouseClick(w.Controls().CalculateButton, Qt::LeftButton);
        }
        m_fixture.TakeMessages();
        ++m_calculations;

        // What the entries as now shown give.
        QStringList expected = m_shown;
        std::optional<QString> engineNotices;
        const char16_t separator = w.DecimalSeparator();
        const auto entry = [separator](const QLineEdit* edit) {
            return tarnel::ParseLocaleNumber(Utf16View(edit->text()), separator);
        };
        const tarnel::TParsedNumber entries[] = {
            entry(w.Controls().LengthEntry), entry(w.Controls().WidthEntry), entry(w.Controls().HeightEntry),
            entry(w.Controls().NetMassEntry)};
        if (std::all_of(std::begin(entries), std::end(entries), [](const tarnel::TParsedNumber& n) {
                return n.Status == tarnel::TNumberStatus::Ok;
            })) {
            const tarnel::TBoxInput input{
                entries[0].Value,
                entries[1].Value,
                entries[2].Value,
                entries[3].Value,
                static_cast<tarnel::TStorageTerm>(w.Controls().StorageTermList->currentIndex()),
                w.Controls().StackCountEntry->text().toInt(),
                static_cast<tarnel::TBoardType>(w.Controls().BoardTypeGroup->ItemIndex())};
            const tarnel::TBoardResult result = tarnel::CalculateBoard(input);
            const tarnel::TProducedNumbers numbers = tarnel::ProducedNumbers(result);
            for (std::size_t k = 0; k < numbers.Values.size(); ++k) {
                expected[static_cast<int>(k)] =
                    k < numbers.Count ? FormatNumber(numbers.Values[k], separator) : QStringLiteral("-");
            }
            expected[5] = tarnel::GradeProduced(result) ? ToQString(tarnel::GradeName(result.Grade))
                                                        : QStringLiteral("-");
            std::u16string notices;
            for (const std::u16string_view notice : tarnel::NoticeTextsOf(result.Notices)) {
                tarnel::AppendNotice(notices, notice);
            }
            engineNotices = ToQString(notices);
        }
        QCOMPARE(ResultTexts(), expected);
        m_shown = expected;
        const QString status = w.Controls().StatusText->text();
        if (engineNotices) {
            m_calculatedStatus = status;
            // Exactly the engine's notices, then at most the window's own for the stack count.
            QVERIFY2(engineNotices->isEmpty() || status.startsWith(*engineNotices),
                     qPrintable(status + " | expected " + *engineNotices + " | " + ResultTexts().join(u' ')));
            const QString rest = status.mid(engineNotices->size());
            // ... McKee's estimate when it falls short, and the other board type's grade when only that one
            // has a suitable grade.
            static const QRegularExpression windowNotices(QStringLiteral(
                "^( ?Число ящиков «.*» не принято: (допустимо|введите целое число) от 0 до 100, использовано "
                "\\d+\\.)?"
                "( ?Запас прочности марки [ТП]-\\d\\d меньше 1: ящик может не выдержать штабель \\(оценка по "
                "формуле Мак-Ки, вне ГОСТ 9142-90\\)\\.)?"
                "( ?(Трёх|Пяти)слойного картона с такими свойствами нет; (пяти|трёх)слойный: "
                "[ТП]-\\d\\d\\.)?$"));
            QVERIFY2(rest.isEmpty() || (windowNotices.match(rest).hasMatch() &&
                                        rest.startsWith(u' ') == !engineNotices->isEmpty()),
                     qPrintable(status));
            QVERIFY(!w.ResultsOutOfDate() && w.Controls().ForceValue()->isEnabled());
        }
        const int stack = w.Controls().StackCountEntry->text().toInt();
        QVERIFY2(QString::number(stack) == w.Controls().StackCountEntry->text() && stack >= 0 && stack <= 100,
                 qPrintable(w.Controls().StackCountEntry->text()));
    }

    void PasteIntoAnEntry() {
        MainWindow& w = m_fixture.Window();
        QLineEdit* const boxes[] = {w.Controls().LengthEntry, w.Controls().WidthEntry,
                                    w.Controls().HeightEntry};
        const QByteArray data = RandomClipboard();
        QVERIFY(TWindowFixture::SetClipboard(data));
        QLineEdit* entry = boxes[Pick(3)];
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
        const QString text = QString::fromUtf8(data);
        const char16_t separator = w.DecimalSeparator();
        const tarnel::session::TPasteDecision paste = tarnel::session::DecidePaste(
            Utf16View(text), separator, tarnel::session::TPasteTarget::DimensionEntry);
        // A box only where the text is refused.
        const bool refused = paste.Kind == tarnel::session::TPasteKind::Hint ||
                             paste.Kind == tarnel::session::TPasteKind::Error;
        QCOMPARE(m_fixture.TakeMessages().size(), refused ? 1 : 0);
        if (paste.Kind == tarnel::session::TPasteKind::Fill) {
            QCOMPARE((QStringList{boxes[0]->text(), boxes[1]->text(), boxes[2]->text()}),
                     PastedTexts(paste.Box));
        }
    }

    // The dimensions as a paste writes them: digits that read back as the same numbers.
    QStringList PastedTexts(const tarnel::TBoxReading& box) const {
        const char16_t separator = m_fixture.Window().DecimalSeparator();
        return {ToQString(tarnel::RoundTripText(box.Length, separator)),
                ToQString(tarnel::RoundTripText(box.Width, separator)),
                ToQString(tarnel::RoundTripText(box.Height, separator))};
    }

    void PasteAndCheck() {
        MainWindow& w = m_fixture.Window();
        QLineEdit* const boxes[] = {w.Controls().LengthEntry, w.Controls().WidthEntry,
                                    w.Controls().HeightEntry};
        QStringList expected{w.Controls().LengthEntry->text(), w.Controls().WidthEntry->text(),
                             w.Controls().HeightEntry->text()};
        const bool picture = Pick(10) == 0;
        QByteArray data;
        if (picture) {
            QVERIFY(TWindowFixture::SetClipboardPicture(Qt::blue));
        } else {
            data = RandomClipboard();
            QVERIFY(TWindowFixture::SetClipboard(data));
        }
        w.Controls().PasteBoxAction->trigger();
        m_fixture.TakeMessages();
        ++m_pastes;
        if (!picture) {
            const QString text = QString::fromUtf8(data);
            const tarnel::session::TPasteDecision paste = tarnel::session::DecidePaste(
                Utf16View(text), w.DecimalSeparator(), tarnel::session::TPasteTarget::Form);
            if (paste.Kind == tarnel::session::TPasteKind::Fill) {
                expected = PastedTexts(paste.Box);
            }
        }
        QCOMPARE((QStringList{boxes[0]->text(), boxes[1]->text(), boxes[2]->text()}), expected);
    }

private slots:
    void initTestCase() {
        // "random" takes a new seed on every run; it is printed so that a failure can be replayed.
        if (qEnvironmentVariable("TARNEL_STORM_SEED") == QStringLiteral("random")) {
            m_seed = static_cast<int>(std::random_device()() & 0x7FFFFFFF);
        } else {
            const std::optional<int> seed = EnvironmentNumber("TARNEL_STORM_SEED", 9142);
            QVERIFY2(seed.has_value(), "TARNEL_STORM_SEED is out of range");
            m_seed = *seed;
        }
        m_random.seed(static_cast<std::mt19937::result_type>(m_seed));
        qInfo("storm seed %d (replay with TARNEL_STORM_SEED=%d)", m_seed, m_seed);
    }

    void randomActionsKeepTheWindowConsistent() {
        const std::optional<int> count = EnvironmentNumber("TARNEL_STORM_ACTIONS", 3000);
        QVERIFY2(count.has_value(), "TARNEL_STORM_ACTIONS is out of range");
        const int actions = *count;
        MainWindow& w = m_fixture.Open();
        QLineEdit* const edits[] = {w.Controls().LengthEntry, w.Controls().WidthEntry,
                                    w.Controls().HeightEntry, w.Controls().NetMassEntry,
                                    w.Controls().StackCountEntry};
        for (int action = 0; action < actions; ++action) {
            const QString statusBefore = w.Controls().StatusText->text();
            const int kind = Pick(13);
            switch (kind) {
            case 0:
            case 1:
            case 2:
                TypeInto(edits[Pick(5)]);
                break;
            case 3:
                QTest::mouseClick(Pick(2) != 0 ? w.Controls().StackCountSpin->UpButton()
                                               : w.Controls().StackCountSpin->DownButton(),
                                  Qt::LeftButton);
                break;
            case 4:
                w.Controls().StackCountEntry->setFocus();
                QTest::keyClick(w.Controls().StackCountEntry, Pick(2) != 0 ? Qt::Key_Up : Qt::Key_Down);
                break;
            case 5:
                w.Controls().StorageTermList->setCurrentIndex(Pick(3));
                break;
            case 6:
                w.Controls().BoardTypeGroup->SetItemIndex(Pick(2));
                break;
            case 7:
                PasteAndCheck();
                break;
            case 8:
                PasteIntoAnEntry();
                break;
            default:
                CalculateAndCheck();
                break;
            }
            // Any other action leaves the notices, or says the results are out of date and greys them.
            const QString status = w.Controls().StatusText->text();
            const bool calculated = kind > 8;
            // A paste says what it filled; an edit back to the inputs calculated brings their notices back.
            if (!calculated && !QTest::currentTestFailed() && status != statusBefore &&
                status != QStringLiteral("Исходные данные изменены — нажмите Расчет (F9).") &&
                !status.startsWith(QStringLiteral("Вставлено: ")) && status != m_calculatedStatus) {
                QTest::qFail(qPrintable("the status bar changed without a calculation: " + status), __FILE__,
                             __LINE__);
            }
            if (!QTest::currentTestFailed() &&
                w.ResultsOutOfDate() == w.Controls().GradeValue()->isEnabled()) {
                QTest::qFail("the result labels' colour does not follow the out-of-date state", __FILE__,
                             __LINE__);
            }
            if (!QTest::currentTestFailed() && ResultTexts() != m_shown) {
                QTest::qFail(qPrintable("a result label shows what the last calculation did not: " +
                                        ResultTexts().join(u' ')),
                             __FILE__, __LINE__);
            }
            if (QTest::currentTestFailed()) {
                qWarning("storm seed %d failed at action %d (replay with TARNEL_STORM_SEED=%d "
                         "TARNEL_STORM_ACTIONS=%d)",
                         m_seed, action, m_seed, action + 1);
                return;
            }
        }
        qInfo("%d actions: %d calculations, %d pastes", actions, m_calculations, m_pastes);
        QVERIFY(w.isVisible());
    }

    void cleanupTestCase() { m_fixture.Close(); }
};

QTEST_MAIN(TStormTest)

#include "StormTest.moc"

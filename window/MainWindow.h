#pragma once

#include "CalculationReport.h"
#include "CalculatorSession.h"
#include "Journal.h"
#include "PalletPanel.h"
#include "WindowLayout.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace tarnel::window {

class TDetailsDialog;
class TJournalDialog;
class TRadioGroup;
class TUpDown;

// The main window's controls by role. Each keeps the name its description gives it ("Edit1",
// "Label10", "PopupMenu1", ...) as its objectName.
struct TMainWindowControls {
    QMenuBar* MenuBar = nullptr;
    QWidget* ClientArea = nullptr; // the laid-out 564 x 351 area, under the menu bar
    QLabel* HeaderPicture = nullptr;
    std::array<QLabel*, form::Captions.size()> Captions{}; // by form::TCaptionId
    QLineEdit* LengthEntry = nullptr;                      // mm
    QLineEdit* WidthEntry = nullptr;                       // mm
    QLineEdit* HeightEntry = nullptr;                      // mm
    QLineEdit* NetMassEntry = nullptr;                     // kg
    QComboBox* StorageTermList = nullptr;
    QLineEdit* StackCountEntry = nullptr;
    TUpDown* StackCountSpin = nullptr;
    QPushButton* CalculateButton = nullptr;
    QPushButton* CloseButton = nullptr;
    TRadioGroup* BoardTypeGroup = nullptr;
    QPushButton* PalletButton = nullptr; // «По поддону…»: opens and closes the pallet group
    QLabel* NameCaption = nullptr;       // «Изделие»
    QLineEdit* NameEntry = nullptr;      // the box's name, which the journal keeps with the calculation
    // The six results, in the order they are produced.
    std::array<QLabel*, form::Results.size()> ResultValues{};
    QLabel* ForceValue() const { return ResultValues[0]; }
    QLabel* StackLoadValue() const { return ResultValues[1]; }
    QLabel* EdgeCrushValue() const { return ResultValues[2]; }
    QLabel* BurstValue() const { return ResultValues[3]; }
    QLabel* CreaseTearValue() const { return ResultValues[4]; }
    QLabel* GradeValue() const { return ResultValues[5]; }
    QLabel* Caption(form::TCaptionId id) const { return Captions[static_cast<std::size_t>(id)]; }

    // Under the laid-out area: the outer size and McKee's estimate of the last calculation, then the
    // pallet group when it is open.
    QLabel* EstimateLine = nullptr;
    TPalletPanel Pallet; // built when it is first opened
    // Under them: the notices of the last calculation, or that the inputs changed since.
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusText = nullptr;

    QMenu* ContextMenu = nullptr;
    QAction* PasteBoxAction = nullptr;
    // About the last calculation that produced all six results; disabled until there is one.
    QAction* CopyResultsAction = nullptr;
    QAction* DetailsAction = nullptr;
    QAction* SavePdfAction = nullptr;
    QAction* PrintAction = nullptr;
    QAction* AboutAction = nullptr;
    // The menu bar's own.
    QAction* CalculateAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* AboutQtAction = nullptr;
    QAction* JournalAction = nullptr; // disabled when the window keeps no journal
};

// The calculator's one window: the inputs, Calculate and Close, the six results, and the commands
// of its context menu.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `decimalSeparator` gives the user's decimal symbol; it is asked again on every locale change.
    // Each calculation that produces all six results goes into `journal`, if there is one.
    explicit MainWindow(std::function<char16_t()> decimalSeparator = {},
                        std::unique_ptr<TJournal> journal = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    char16_t DecimalSeparator() const { return m_session.DecimalSeparator(); }
    // The calculator the window shows.
    const session::TCalculatorSession& Session() const { return m_session; }
    // The controls, for the tests that drive the window as a user would.
    const TMainWindowControls& Controls() const { return m_controls; }
    // The calculation that the result items describe, if any.
    std::optional<report::TCalculationRecord> LastCalculation() const { return m_session.Described(); }
    // Whether an input changed after the results shown were calculated.
    bool ResultsOutOfDate() const { return m_session.OutOfDate(); }
    // The details dialog, once it has been opened.
    TDetailsDialog* Details() const { return m_details; }
    // The journal dialog, once it has been opened.
    TJournalDialog* JournalWindow() const { return m_journalDialog; }
    TJournal* Journal() const { return m_journal.get(); }
    // Writes the sheet of the last calculation as PDF to `path`; the error box and false on failure.
    bool SaveSheetTo(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateStatusBar();
    void CreateMenu();
    void SetTabOrder();
    void ConnectCommands();

    // The commands; each shows what it throws in the error box.
    void Calculate();
    void PasteBoxFromClipboard();
    void CopyResults();
    void ShowDetails();
    void SaveSheet();
    void PrintSheet();
    void ShowAbout();
    void ShowJournal();
    // A journal entry's calculation shown again: its inputs and name, and its results as current.
    void ShowKept(const tarnel::journal::TStoredEntry& kept, std::int64_t generation);

    // A paste into a dimension entry: true when the session took it (a whole box, or a text it
    // refused), false when the entry pastes it as typed.
    bool PasteBoxIntoEntry(const QString& text);
    void ShowHeaderPicture();
    void ShowWindowIcon();
    // How an entry takes a text the session gives it: as a program sets it, or as a user's edit
    // that the entry's own undo (Ctrl+Z) takes back (a paste, a journal entry's inputs).
    enum class TEntryWrite { Plain, Undoable };
    // What the session holds, put into the controls that differ, then the results and the status.
    void ShowForm(TEntryWrite write = TEntryWrite::Plain);
    static void ShowEntryText(QLineEdit* entry, const std::u16string& text, TEntryWrite write);
    void ShowPalletForm(TEntryWrite write);
    // A calculation's form and results, then the error box for an entry that is no number or a fault.
    void ShowCalculated(const session::TCalculateOutcome& outcome, TEntryWrite write);
    void ShowResults();
    void ShowStatus(const QString& text);
    // The laid-out area keeps its size and places; the lines and the group under it, and the window,
    // take the height they need.
    void Relayout();
    void ShowPallet();
    // The pallet group, made when it is first opened.
    void BuildPalletGroup();
    // The last calculation as the result commands describe it: saying whether the inputs changed.
    report::TCalculationRecord DescribedCalculation() const { return *m_session.Described(); }
    // Keeps a calculation in the journal, if the window has one; why it was not kept, or nothing.
    session::TKeepOutcome KeepInJournal(const tarnel::TBoxInput& input, const tarnel::TBoardResult& result,
                                        std::u16string_view name, std::u16string_view notices);
    std::optional<std::u16string> RenameInJournal(const session::TKeptEntry& entry, std::u16string_view name);

    TMainWindowControls m_controls;
    std::function<char16_t()> m_readDecimalSeparator;
    session::TCalculatorSession m_session;
    TDetailsDialog* m_details = nullptr;
    std::unique_ptr<TJournal> m_journal;
    TJournalDialog* m_journalDialog = nullptr;
    bool m_placed = false;
};

} // namespace tarnel::window

#pragma once

#include "BoardTypes.h"
#include "JournalExport.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTableView;
class QAction;
class QIODevice;

namespace tarnel::window {

class TJournal;
class TJournalModel;

// "Журнал расчётов": the journal's entries, newest first, sortable by any column and searched by
// any text of a row. Подставить (Enter, double-click) gives the entry, with the journal's generation
// it was read in, to `substitute`.
// Entries another window adds or deletes show while it is open. `journal` must be open.
class TJournalDialog : public QDialog {
    Q_OBJECT
public:
    using TSubstitute = std::function<void(const tarnel::journal::TStoredEntry&, std::int64_t generation)>;
    TJournalDialog(TJournal& journal, char16_t decimalSeparator, TSubstitute substitute, QWidget* parent);

    // Reads the journal again and shows it, sized to its content within the screen.
    void Show();

    QLineEdit* Search() const { return m_search; }
    QLabel* Found() const { return m_found; }
    QLabel* Said() const { return m_said; }
    QTableView* Table() const { return m_table; }
    QPushButton* SubstituteButton() const { return m_substitute; }
    QPushButton* RemoveButton() const { return m_remove; }
    QAction* ExportAllAction() const { return m_exportAll; }
    QAction* ExportSelectedAction() const { return m_exportSelected; }

    // Whom a CSV export is for: people's spreadsheets (the dialog's texts, the desktop's decimal
    // mark) or tarnel-batch (its own columns and codes).
    enum class TCsvFor { People, Batch };
    // Writes the entries (all shown, or the selected ones) to `path`: .xlsx by its suffix, else CSV.
    // The error box and false on failure.
    bool ExportTo(const QString& path, bool selectedOnly, TCsvFor csvFor);

private:
    // Shows what the search field's text finds.
    void ApplySearch();
    // The search typed but not answered yet, read now.
    void ApplyPendingSearch();
    // The first page came: the current row chosen again.
    void ShowFirstPage();
    void Substitute();
    void RemoveSelected();
    void Export(bool selectedOnly);
    void Refresh();
    // Writes the entries `source` hands to `file` as CSV, `counted` told of each (false: stop);
    // empty on success, else why it failed.
    QString WriteCsv(QIODevice& file, const tarnel::journal::TEntrySource& source,
                     const std::function<bool()>& counted, TCsvFor csvFor);
    // Reads the journal again when another window has changed it.
    void FollowOtherWindows();
    // The rows selected, in the order shown.
    std::vector<int> SelectedRows() const;
    void FitToContent();
    void FitColumns();
    // How many entries the search found, or that it found none.
    void ShowFound();

    TJournal& m_journal;
    TSubstitute m_substituteBox;
    char16_t m_decimalSeparator;
    TJournalModel* m_model;
    QTimer* m_follow;
    // The row to make current once the first page comes: the entry's, at its column, else the
    // first row when `First`.
    struct TCurrent {
        std::int64_t Id = -1;
        int Column = 0;
        bool First = true;
    } m_current;
    std::int64_t m_seenVersion = 0;
    QLineEdit* m_search;
    QLabel* m_found;
    QLabel* m_said;
    QTableView* m_table;
    QPushButton* m_substitute;
    QPushButton* m_remove;
    QAction* m_exportAll;
    QAction* m_exportSelected;
};

} // namespace tarnel::window

#pragma once

#include "numtext/DimensionReader.h"
#include "window/CalculationRecord.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarnel::window {

class TDetailsDialog;
class TRadioGroup;
class TUpDown;

// The calculator's one window. Controls keep the names the team uses for them (Edit1, Label10, ...),
// also as their objectName.
class TFTarnel : public QWidget {
    Q_OBJECT
public:
    // `decimalSeparator` gives the user's decimal symbol; it is asked again on every locale change.
    explicit TFTarnel(std::function<char16_t()> decimalSeparator = {}, QWidget* parent = nullptr);

    char16_t DecimalSeparator() const { return m_decimalSeparator; }

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Edit1; // length, mm
    QLineEdit* Edit2; // width, mm
    QLineEdit* Edit3; // height, mm
    QLineEdit* Edit4; // net mass limit, kg
    QLabel* Label6;
    QComboBox* ComboBox1; // storage term
    QLabel* Label7;
    QLineEdit* Edit5; // stack count
    TUpDown* UpDown1;
    QPushButton* Button1;     // Calculate
    QPushButton* Button2;     // Close
    TRadioGroup* RadioGroup1; // board type
    QLabel* Label8;
    QLabel* Label10; // compression force
    QLabel* Label9;
    QLabel* Label11; // stack load
    QLabel* Label12;
    QLabel* Label14; // edge crush
    QLabel* Label13;
    QLabel* Label15; // burst
    QLabel* Label16;
    QLabel* Label17; // crease tear
    QLabel* Label18;
    QLabel* Label19; // grade
    QMenu* PopupMenu1;
    QAction* N1; // paste box dimensions
    // About the last calculation that produced all six results; disabled until there is one.
    QAction* CopyResultsAction;
    QAction* DetailsAction;
    QAction* SavePdfAction;
    QAction* PrintAction;
    QAction* AboutAction;

    // The calculation that the result items describe, if any.
    const std::optional<TCalculationRecord>& LastCalculation() const { return m_last; }
    // The details dialog, once it has been opened.
    TDetailsDialog* Details() const { return m_details; }
    // Writes the sheet of the last calculation as PDF to `path`; the error box and false on failure.
    bool SaveSheetTo(const QString& path);

public slots:
    void Button1Click();
    void Button2Click();
    void N1Click();
    void CopyResults();
    void ShowDetails();
    void SaveSheet();
    void PrintSheet();
    void ShowAbout();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // The number in an entry; throws with the message the error box shows.
    double ReadEntry(const QLineEdit* entry) const;
    void Calculate();
    void PasteBox();
    // A paste into a dimension entry: true when the text is not one number but names a whole box,
    // which then fills the three dimensions.
    bool PasteBoxIntoEntry(const QString& text);
    void ShowBox(const tarnel::TBoxReading& box);
    void ShowHeaderPicture();

    void SetLastCalculation(std::optional<TCalculationRecord> record);
    template <typename T> T* Child(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    std::optional<TCalculationRecord> m_last;
    TDetailsDialog* m_details = nullptr;
    std::function<char16_t()> m_readDecimalSeparator;
    char16_t m_decimalSeparator;
    bool m_placed = false;
};

} // namespace tarnel::window

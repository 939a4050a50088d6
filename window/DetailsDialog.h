#pragma once

#include "CalculationReport.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace tarnel::window {

// "Обоснование марки": the inputs, how the tables were read, and every grade of the chosen type
// against the requirements, with the largest stack each allows.
class TDetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDetailsDialog(QWidget* parent);

    void Show(const report::TCalculationRecord& record, char16_t decimalSeparator);

    QLabel* Summary() const { return m_summary; }
    QTableWidget* Grades() const { return m_grades; }
    QLabel* Verdict() const { return m_verdict; }

private:
    QLabel* m_summary;
    QTableWidget* m_grades;
    QLabel* m_verdict;
};

} // namespace tarnel::window

#pragma once

#include "report/CalculationReport.h"
#include "window/QtText.h"

#include <QColor>

namespace tarnel::window {

// The grade table's colours, as the sheet has them.
inline const QColor kBelowColour(ToQString(report::BelowColour));
inline const QColor kChosenColour(ToQString(report::ChosenColour));

} // namespace tarnel::window

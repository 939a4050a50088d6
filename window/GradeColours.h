#pragma once

#include "CalculationReport.h"
#include "QtText.h"

#include <QColor>

namespace tarnel::window {

// The grade table's colours, as the sheet has them.
inline const QColor kBelowColour(ToQString(report::BelowColour));
inline const QColor kChosenColour(ToQString(report::ChosenColour));

} // namespace tarnel::window

#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>

namespace tarnel::window {

// The calculation sheet's page, the same for the PDF file and the printer: A4 portrait with a
// wider left margin for filing. QTextDocument::print adds 2 cm on every side of these, so that the
// text stands 30 mm from the left edge and 25 mm from the others.
inline void SetSheetPage(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(10, 5, 5, 5), QPageLayout::Millimeter);
}

} // namespace tarnel::window

#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>

namespace tarnel::window {

// The calculation sheet's page, the same for the PDF file and the printer: A4 portrait with a
// wider left margin for filing.
inline void SetSheetPage(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter);
}

} // namespace tarnel::window

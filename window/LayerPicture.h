#pragma once

#include "PalletLoad.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tarnel::window {

// The pallet's layer seen from above, as the session laid it out: the deck, each box, and a line
// along each box's length. One drawing for the window's view and the sheet's picture.
void PaintLayer(QPainter& painter, const QRectF& area, const TBoxEstimate& estimate);
// The same as a picture `width` points wide in the deck's proportions, at `scale` pixels a point.
QImage LayerImage(const TBoxEstimate& estimate, int width, qreal scale);

// The window's view of the last calculation's layer; empty until there is one.
class TLayerView : public QWidget {
public:
    explicit TLayerView(QWidget* parent = nullptr) : QWidget(parent) {}
    void Show(const TBoxEstimate* estimate);
    bool HasLayer() const { return m_estimate.Pallet.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBoxEstimate m_estimate;
};

} // namespace tarnel::window

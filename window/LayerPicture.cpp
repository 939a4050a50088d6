/*
 * Draws a pallet's layer as a plan scaled to the space given. PaintLayer does the drawing both for
 * the widget, which keeps a copy of the estimate and repaints from it, and for LayerImage, which
 * first sizes a picture to the deck's proportions. Without a pallet result and the pallet it was
 * given for, nothing is drawn.
 */
#include "LayerPicture.h"

#include <QPainter>
#include <QPen>

namespace tarnel::window {

void PaintLayer(QPainter& painter, const QRectF& area, const TBoxEstimate& estimate) {
    if (!estimate.Pallet || !estimate.PalletGiven) {
        return;
    }
    const TPalletSize deck = estimate.PalletGiven->Pallet;
    // One scale for both directions, so that the deck keeps its shape, with a margin of 1 on each
    // side: a deck of 1200 by 800 in an area of 300 by 162 gets min(298/1200, 160/800) = 0.2.
    const qreal scale = std::min((area.width() - 2) / deck.Length, (area.height() - 2) / deck.Width);
    const QPointF origin(area.left() + 1, area.top() + 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x7a, 0x5c, 0x2e), 1));
    painter.setBrush(QColor(0xe8, 0xd9, 0xb8));
    painter.drawRect(QRectF(origin, QSizeF(deck.Length * scale, deck.Width * scale)));
    const QPen outline(QColor(0x5a, 0x43, 0x20), 1);
    for (const TPlacedBox& box : estimate.Pallet->Layer.Boxes) {
        const QRectF r(origin.x() + box.X * scale, origin.y() + box.Y * scale, box.AlongLength * scale,
                       box.AlongWidth * scale);
        painter.setPen(outline);
        painter.setBrush(box.Turned ? QColor(0xc9, 0xa6, 0x6b) : QColor(0xd9, 0xbc, 0x85));
        painter.drawRect(r);
        // Along the box's length: which way round it lies.
        if (box.Turned) {
            painter.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.2),
                             QPointF(r.center().x(), r.bottom() - r.height() * 0.2));
        } else {
            painter.drawLine(QPointF(r.left() + r.width() * 0.2, r.center().y()),
                             QPointF(r.right() - r.width() * 0.2, r.center().y()));
        }
    }
    painter.restore();
}

QImage LayerImage(const TBoxEstimate& estimate, int width, qreal scale) {
    if (!estimate.Pallet || !estimate.PalletGiven || !(estimate.PalletGiven->Pallet.Length > 0)) {
        return {};
    }
    const TPalletSize deck = estimate.PalletGiven->Pallet;
    // A width of 300 and a deck of 1200 by 800 give 200; a very narrow deck still gets one row.
    // The length tested above is the divisor.
    const int height = std::max(1, static_cast<int>(std::lround(width * deck.Width / deck.Length)));
    QImage image(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintLayer(painter, QRectF(0, 0, width, height), estimate);
    return image;
}

void TLayerView::Show(const TBoxEstimate* estimate) {
    m_estimate = estimate != nullptr ? *estimate : TBoxEstimate{};
    update();
}

void TLayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintLayer(painter, QRectF(rect()), m_estimate);
}

} // namespace tarnel::window

/*
 * Draws one toolbar icon into a square transparent pixmap: a filled rounded tile, then a glyph
 * chosen by the entry index and stroked with one round-capped pen. All coordinates sit on a
 * 16-unit grid that is scaled to the requested pixel size, so the glyph shapes stay the same at
 * every size. An index outside 0 to 8 gives the tile with no glyph.
 */
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace reader {

QPixmap toolbarIcon(int index, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-unit grid.
    p.scale(size / 16.0, size / 16.0);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.setPen(Qt::NoPen);
    // The tile covers the whole grid with a corner radius of 4 units; at size 32 the scale is
    // 32/16 = 2, so the radius comes out as 8 pixels.
    p.drawRoundedRect(QRectF(0, 0, 16, 16), 4, 4);
    const QColor ink(0x1a, 0x10, 0x4e);
    // The pen width scales with the grid too: 1.6 units is 3.2 pixels at size 32.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: // back
        p.drawPolyline(QPolygonF({{9, 3.5}, {4.5, 8}, {9, 12.5}}));
        p.drawLine(QPointF(4.5, 8), QPointF(12.5, 8));
        break;
    case 1: // forward
        p.drawPolyline(QPolygonF({{7, 3.5}, {11.5, 8}, {7, 12.5}}));
        p.drawLine(QPointF(3.5, 8), QPointF(11.5, 8));
        break;
    case 2: // copy: two sheets
        p.drawRect(QRectF(3, 3, 7, 8));
        // The front sheet is filled with the tile colour, so it hides the back sheet's outline
        // where the two overlap.
        p.setBrush(QColor(0xff, 0xd5, 0x4f));
        p.drawRect(QRectF(6, 5.5, 7, 8));
        break;
    case 3: { // favourite: a star
        QPolygonF star;
        // Ten points, 36 degrees apart, alternate between radius 6 (tips) and 2.6 (inner corners),
        // starting straight up: k = 0 gives (8, 8.5 - 6) = (8, 2.5), the top tip.
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 2.6 : 6;
            const double a = -M_PI / 2 + k * M_PI / 5;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 4: // search: a lens
        p.drawEllipse(QPointF(7, 7), 3.5, 3.5);
        // 3.5/√2 ≈ 2.47, so the handle starts just outside the lens rim on the diagonal.
        p.drawLine(QPointF(9.6, 9.6), QPointF(13, 13));
        break;
    case 5: // notes: lines on a sheet
        p.drawRect(QRectF(3.5, 2.5, 9, 11));
        for (double y : {5.5, 8.0, 10.5})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
        break;
    case 6: // page top
        p.drawLine(QPointF(3.5, 3), QPointF(12.5, 3));
        p.drawPolyline(QPolygonF({{4.5, 9.5}, {8, 6}, {11.5, 9.5}}));
        p.drawLine(QPointF(8, 6), QPointF(8, 13));
        break;
    case 7: // switch: two panes
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 12.5));
        break;
    case 8: { // bookmark ribbon
        QPainterPath ribbon;
        ribbon.moveTo(4.5, 2.5);
        ribbon.lineTo(11.5, 2.5);
        ribbon.lineTo(11.5, 13.5);
        ribbon.lineTo(8, 10.5);
        ribbon.lineTo(4.5, 13.5);
        // Closing the path runs from (4.5, 13.5) back to the top-left corner, which leaves the
        // notch at (8, 10.5).
        ribbon.closeSubpath();
        p.drawPath(ribbon);
        break;
    }
    default:
        break;
    }
    return pixmap;
}

} // namespace reader

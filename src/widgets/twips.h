#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Geometry is kept in twips, as the layouts are written; pixels exist only at the Qt boundary.
namespace widgets::twips {

constexpr int perPixel = 15;

constexpr int toPixels(double twips) { return int(twips >= 0 ? (twips / perPixel + 0.5) : (twips / perPixel - 0.5)); }
constexpr int fromPixels(int pixels) { return pixels * perPixel; }

inline QRect rect(double left, double top, double width, double height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
inline QPoint point(double left, double top) { return QPoint(toPixels(left), toPixels(top)); }
inline QSize size(double width, double height) { return QSize(toPixels(width), toPixels(height)); }

// Font sizes are given in points; a twip is 1/20 point, so no conversion beyond the usual one.
constexpr double pointsToPixels(double points) { return points * 20.0 / perPixel; }

} // namespace widgets::twips

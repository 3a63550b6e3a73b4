#include "twipsgeometry.h"

#include "twips.h"

#include <QVariant>
#include <QWidget>
#include <stdexcept>

namespace widgets {

namespace {
constexpr const char* property = "dexTwips";

QRect toPixels(const QRect& t) {
    return QRect(twips::toPixels(t.x()), twips::toPixels(t.y()), std::max(0, twips::toPixels(t.width())),
                 std::max(0, twips::toPixels(t.height())));
}
} // namespace

QRect TwipsGeometry::get(const QWidget* w) {
    if (!w)
        throw std::invalid_argument("no control");
    const QVariant stored = w->property(property);
    if (w->isWindow()) {
        // The window manager places windows: only their size is ours to remember.
        const QRect pos(w->pos() * twips::perPixel, QSize());
        if (stored.isValid() && toPixels(stored.toRect()).size() == w->size())
            return QRect(pos.topLeft(), stored.toRect().size());
        return QRect(pos.topLeft(), w->size() * twips::perPixel);
    }
    const QRect pixels = w->geometry();
    if (stored.isValid()) {
        const QRect t = stored.toRect();
        if (toPixels(t) == pixels)
            return t;
    }
    return QRect(pixels.x() * twips::perPixel, pixels.y() * twips::perPixel, pixels.width() * twips::perPixel,
                 pixels.height() * twips::perPixel);
}

void TwipsGeometry::set(QWidget* w, const QRect& t) {
    if (!w)
        throw std::invalid_argument("no control");
    // A negative size is an invalid property value: the control keeps its geometry and the step fails.
    if (t.width() < 0 || t.height() < 0)
        throw std::invalid_argument("negative size");
    const QRect pixels = toPixels(t);
    // Remembered first: resizing can run handlers that set the geometry again, and theirs must win.
    w->setProperty(property, t);
    if (w->isWindow()) {
        w->move(pixels.topLeft());
        w->resize(pixels.size());
    } else {
        w->setGeometry(pixels);
    }
}

void TwipsGeometry::setLeft(QWidget* w, int v) {
    QRect r = get(w);
    r.moveLeft(v);
    set(w, r);
}

void TwipsGeometry::setTop(QWidget* w, int v) {
    QRect r = get(w);
    r.moveTop(v);
    set(w, r);
}

void TwipsGeometry::setWidth(QWidget* w, int v) {
    QRect r = get(w);
    r.setWidth(v);
    set(w, r);
}

void TwipsGeometry::setHeight(QWidget* w, int v) {
    QRect r = get(w);
    r.setHeight(v);
    set(w, r);
}

void TwipsGeometry::move(QWidget* w, int left, int top) {
    QRect r = get(w);
    r.moveTo(left, top);
    set(w, r);
}

void TwipsGeometry::resize(QWidget* w, int width, int height) {
    QRect r = get(w);
    r.setSize(QSize(width, height));
    set(w, r);
}

} // namespace widgets

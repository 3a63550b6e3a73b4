#pragma once

#include <QRect>

class QWidget;

namespace widgets {

// Control geometry in twips. The layouts compute in twips and read back what they wrote; going
// through pixels would round every value to a multiple of 15, so the exact twips are kept on the
// widget and used as long as the widget still sits where they put it.
// A negative width or height is refused with std::invalid_argument, the control keeping its place.
class TwipsGeometry {
public:
    static QRect get(const QWidget* w);
    static void set(QWidget* w, const QRect& twipsRect);
    static void set(QWidget* w, int left, int top, int width, int height) { set(w, QRect(left, top, width, height)); }

    static int left(const QWidget* w) { return get(w).x(); }
    static int top(const QWidget* w) { return get(w).y(); }
    static int width(const QWidget* w) { return get(w).width(); }
    static int height(const QWidget* w) { return get(w).height(); }
    static void setLeft(QWidget* w, int v);
    static void setTop(QWidget* w, int v);
    static void setWidth(QWidget* w, int v);
    static void setHeight(QWidget* w, int v);
    static void move(QWidget* w, int left, int top);
    static void resize(QWidget* w, int width, int height);
};

} // namespace widgets

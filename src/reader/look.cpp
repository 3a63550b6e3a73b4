/*
 * Stores a control's tag and its back and fore colours as dynamic Qt properties and mirrors the
 * colours into its palette, so the getters return the colour that was set rather than whatever the
 * palette holds.
 */
#include "look.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace reader::look {

// The low byte is red, the next green and the third blue, so 0x0000FF gives QColor(255, 0, 0);
// bits above the third byte are dropped.
QColor fromBgr(unsigned long bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString tag(const QObject* o) {
    return o->property("tag").toString();
}
void setTag(QObject* o, const QString& tag) {
    o->setProperty("tag", tag);
}

// An invalid colour is kept in the property while the palette takes the default application
// palette's button colour, so backColour falls back to that palette entry.
void setBackColour(QWidget* w, const QColor& colour) {
    w->setProperty("backColour", colour);
    QPalette p = w->palette();
    const QColor c = colour.isValid() ? colour : QPalette().color(QPalette::Button);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

QColor backColour(const QWidget* w) {
    const QColor c = w->property("backColour").value<QColor>();
    return c.isValid() ? c : w->palette().color(QPalette::Button);
}

void setForeColour(QWidget* w, const QColor& colour) {
    w->setProperty("foreColour", colour);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

QColor foreColour(const QWidget* w) {
    const QColor c = w->property("foreColour").value<QColor>();
    return c.isValid() ? c : w->palette().color(QPalette::WindowText);
}

} // namespace reader::look

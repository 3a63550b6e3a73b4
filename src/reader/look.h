#pragma once

#include <QColor>
#include <QString>

class QObject;
class QWidget;

// Small properties the controls carry in the original form: tags, back and fore colours.
namespace reader::look {

// A colour written as &HBBGGRR.
QColor fromBgr(unsigned long bgr);
constexpr unsigned long highlightColour = 0xBF9534; // the active side button

QString tag(const QObject* o);
void setTag(QObject* o, const QString& tag);

// Back colour of a button; an invalid colour gives it back the system button face.
void setBackColour(QWidget* w, const QColor& colour);
QColor backColour(const QWidget* w);
void setForeColour(QWidget* w, const QColor& colour);
QColor foreColour(const QWidget* w);

} // namespace reader::look

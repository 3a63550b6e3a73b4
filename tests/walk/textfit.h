#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace walktest {

// What a user would see wrong with the captions of a window as it is on screen now: every visible
// label, push button, check box and option button whose text does not fit its box (or is cut off
// by the frame around it), or that lies under another visible control. One line per fault, naming
// the control by its path of object names and the state given.
QStringList textFaults(QWidget* window, const QString& state);

// The rectangle, in window coordinates, that the text of a captioned control takes (empty for
// controls without text or of other kinds).
QRect textRect(QWidget* control);

} // namespace walktest

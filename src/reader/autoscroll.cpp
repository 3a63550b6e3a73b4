#include "autoscroll.h"

#include "mainwindow.h"

namespace reader {

void AutoScroll::connectControls() {}

} // namespace reader

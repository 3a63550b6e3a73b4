#include "viewer.h"

#include "mainwindow.h"

namespace reader {

void Viewer::connectControls() {}

void Viewer::visibleweb() {}

void Viewer::scrollBy(int dx, int dy) {
    Q_UNUSED(dx)
    Q_UNUSED(dy)
}

} // namespace reader

#include "toolbar.h"

#include "mainwindow.h"

namespace reader {

void Toolbar::connectControls() {}

} // namespace reader

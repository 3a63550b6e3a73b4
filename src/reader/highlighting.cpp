#include "highlighting.h"

#include "mainwindow.h"

namespace reader {

void Highlighting::connectControls() {}

} // namespace reader

#pragma once

#include <QPixmap>

namespace reader {

// The small icons that light up over the reader toolbar's entries (0 后退 to 8 书签), drawn at
// the given size in pixels.
QPixmap toolbarIcon(int index, int size);

} // namespace reader

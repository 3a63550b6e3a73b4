#pragma once

#include <QByteArray>

namespace reader {

// The pack of numbered pictures drawn when the reader was built (widgets::Pictures::pack).
QByteArray builtPictures();

} // namespace reader

#pragma once

#include <QPixmap>
#include <QVector>

namespace reader {

// Registers the reader's numbered pictures with widgets::Pictures: module bars 801 to 803, tab
// strips 811 to 813, highlight tiles 820-827, 920-927 and 950-957, the big buttons 101 (lit) and
// 102 (at rest), and the progress bar. Safe to call more than once.
void registerPictures();

constexpr int progressBarPicture = 104;

// The catalogue image list: 16 pictures, numbered from 1 by the tree builders.
QVector<QPixmap> catalogueImages();

} // namespace reader

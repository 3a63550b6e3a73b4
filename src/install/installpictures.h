#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace install {

// The installer's pictures, all drawn by code in one look: the program's own numbered pictures,
// and the files the medium carries (page pictures, frame backgrounds, slides, the reader's icon).
class InstallPictures {
public:
    enum : int {
        Arrow = 101,        // the step arrow of the copy page
        CancelButton = 102, // the copy page's cancel button
        CleanUp = 103,      // the clean-up page, 7920 x 4290 twips
    };

    // Defines the numbered pictures; safe to call more than once.
    static void registerAll();

    // Files of the medium relative to its folder ("res/left.jpg", "bmp/201.bmp", "dxlr/dexview.png").
    static QStringList mediumFiles();
    static QImage mediumPicture(const QString& relative);
    // Writes every medium picture below a host folder; false when one could not be written.
    static bool writeMedium(const QString& hostFolder);
};

} // namespace install

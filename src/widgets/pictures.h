#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

namespace widgets {

// The numbered bitmaps of the programs, drawn by code. Each number has one painter; pictures are
// drawn once and cached.
class Pictures {
public:
    enum : int {
        StartupBackground = 100, // the reader's start-up screen, 7785 x 4500 twips
    };

    using Painter = std::function<QPixmap()>;

    // The picture of a number; a null pixmap for a number nobody defined.
    static QPixmap get(int id);
    static bool has(int id);
    // Defines (or replaces) the painter of a number; units register theirs at start-up. A number
    // defined a second time is drawn by its new painter, not taken from the pack.
    static void define(int id, Painter painter);
    static QList<int> ids();

    // The pictures drawn when the program was built: drawing them takes a start longer than reading
    // them back. pack() draws the numbers given into one block of pictures (none at all when no
    // Chinese font is installed, so that a machine that has one draws its own captions);
    // usePack() takes a pack's pictures instead of drawing them. The block must outlive the
    // program's use of it (a compiled-in resource does). False for a block that is not a pack.
    static QByteArray pack(const QList<int>& ids);
    static bool usePack(const QByteArray& pack);

    // Shared drawing helpers, so that every bar, tile and button has one look.
    // A panel with a vertical gradient, a thin border and a centred caption.
    static QPixmap captionTile(QSize size, const QString& caption, QColor top, QColor bottom, QColor text,
                               double pointSize = 10.5, bool bold = false);
    // The font the programs use for Chinese captions (宋体 where present, else a CJK sans).
    static QFont chineseFont(double pointSize, bool bold = false);
};

} // namespace widgets

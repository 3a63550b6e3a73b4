/*
 * Keeps numbered pictures in one process-wide registry: each number has a painter, a pixmap cached
 * after its first use, and optionally an image read from a pack. get() tries the cache, then a
 * packed image, then the painter. define() and usePack() drop the cached pixmaps they make stale.
 * pack() writes painted pictures into an aligned block, and usePack() reads them back as images
 * over that block's own bytes.
 */
#include "pictures.h"

#include "twips.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstring>

namespace widgets {

namespace {

// The images in packed point into packData's bytes, so usePack() replaces the two together.
struct Registry {
    QHash<int, Pictures::Painter> painters;
    QHash<int, QPixmap> cache;
    QHash<int, QImage> packed; // the pack in use, by number; its images use its rows in place
    QByteArray packData;
};

constexpr char packMagic[4] = {'D', 'X', 'P', 'K'};

QPixmap drawStartupBackground() {
    const QSize size = twips::size(7785, 4500);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(0.65, QColor(0x3f, 0x86, 0xc6));
    sky.setColorAt(1, QColor(0xe8, 0xf1, 0xfa));
    p.fillRect(pixmap.rect(), sky);

    // A few soft arcs behind the title.
    p.setPen(Qt::NoPen);
    // Four translucent ellipses; each is more opaque (alpha 18, 26, 34, 42), further left and
    // smaller than the one before.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(255, 255, 255, 18 + 8 * i));
        p.drawEllipse(QPointF(size.width() * (0.78 - 0.06 * i), size.height() * 0.05), size.width() * (0.42 - 0.07 * i),
                      size.height() * (0.55 - 0.09 * i));
    }

    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold));
    p.drawText(QRect(36, 40, size.width() - 72, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ASP.NET Dexlore"));
    p.setFont(Pictures::chineseFont(16, true));
    p.drawText(QRect(40, 104, size.width() - 80, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("全程服务　编程无忧"));
    p.setFont(Pictures::chineseFont(10.5));
    p.setPen(QColor(0xdd, 0xe8, 0xf5));
    p.drawText(QRect(40, 146, size.width() - 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ASP.NET · C# · ADO.NET 中文编程参考"));

    // A thin frame: the window itself has no border.
    p.setPen(QPen(QColor(0x12, 0x34, 0x5e), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one so that the 2-pixel pen, which is centred on the rectangle's edge, lies wholly
    // inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(1, 1, -1, -1));
    return pixmap;
}

Registry& registry() {
    // Built once, on first use, with the start-up background already defined; define() adds to it
    // later.
    static Registry r = [] {
        Registry init;
        init.painters.insert(Pictures::StartupBackground, drawStartupBackground);
        return init;
    }();
    return r;
}

} // namespace

QPixmap Pictures::get(int id) {
    Registry& r = registry();
    auto cached = r.cache.constFind(id);
    if (cached != r.cache.cend())
        return cached.value();
    auto painter = r.painters.constFind(id);
    // A number with no painter gives a null pixmap even when the pack holds an image for it.
    if (painter == r.painters.cend())
        return {};
    if (auto packed = r.packed.constFind(id); packed != r.packed.cend()) {
        // A packed image is converted only once; after that it is served from the cache like a
        // drawn picture.
        const QPixmap pixmap = QPixmap::fromImage(packed.value());
        r.cache.insert(id, pixmap);
        return pixmap;
    }
    QPixmap pixmap = painter.value()();
    r.cache.insert(id, pixmap);
    return pixmap;
}

bool Pictures::has(int id) {
    return registry().painters.contains(id);
}

void Pictures::define(int id, Painter painter) {
    Registry& r = registry();
    // The first definition is the one the pack was drawn with; a later one replaces it.
    if (r.painters.contains(id))
        r.packed.remove(id);
    r.painters.insert(id, std::move(painter));
    // Dropping the cached pixmap makes the next get() use the new painter.
    r.cache.remove(id);
}

QList<int> Pictures::ids() {
    QList<int> ids = registry().painters.keys();
    // QHash keys come in no fixed order, so they are sorted ascending.
    std::sort(ids.begin(), ids.end());
    return ids;
}

namespace {

// A pack: the magic, the count, then per picture a header of five 32-bit numbers (number, width,
// height, image format, bytes per line) and its rows as the image holds them, each block starting
// at a multiple of 16 so that the rows can be used where they lie.
struct PackHeader {
    qint32 id, width, height, format, bytesPerLine;
};
constexpr qsizetype packAlign = 16;

void padPack(QByteArray& out) {
    // Pads with zero bytes up to the next multiple of 16: a 36-byte block gets 12 more, a 48-byte
    // block gets none.
    out.append((packAlign - out.size() % packAlign) % packAlign, '\0');
}

} // namespace

QByteArray Pictures::pack(const QList<int>& ids) {
    QList<QPair<int, QImage>> pictures;
    if (!chineseFont(9).family().isEmpty()) {
        Registry& r = registry();
        for (int id : ids) {
            auto painter = r.painters.constFind(id);
            // Numbers without a painter, and pictures whose image is null, are left out, so count
            // can be smaller than ids.
            if (painter != r.painters.cend())
                if (const QImage image = painter.value()().toImage(); !image.isNull())
                    pictures.append({id, image});
        }
    }
    QByteArray out(packMagic, sizeof packMagic);
    const quint32 count = quint32(pictures.size());
    // The count and the headers are written as raw memory in the machine's byte order, and
    // usePack() copies them back the same way.
    out.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const auto& [id, image] : pictures) {
        // The magic and count take 8 bytes, so the first header sits at 16 to 36 and its rows
        // start at 48.
        padPack(out);
        const PackHeader header{id, image.width(), image.height(), int(image.format()), int(image.bytesPerLine())};
        out.append(reinterpret_cast<const char*>(&header), sizeof header);
        padPack(out);
        out.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    return out;
}

bool Pictures::usePack(const QByteArray& pack) {
    if (!pack.startsWith(QByteArray::fromRawData(packMagic, sizeof packMagic)) ||
        pack.size() < qsizetype(sizeof packMagic + sizeof(quint32)))
        return false;
    // An image reads its rows a pixel (32 bits) at a time: a block not aligned for that is copied once.
    const QByteArray data =
        quintptr(pack.constData()) % alignof(quint32) ? QByteArray(pack.constData(), pack.size()) : pack;
    quint32 count = 0;
    std::memcpy(&count, data.constData() + sizeof packMagic, sizeof count);
    qsizetype at = sizeof packMagic + sizeof count;
    const auto skipPadding = [&] { at += (packAlign - at % packAlign) % packAlign; };
    QHash<int, QImage> packed;
    // Every failure returns before the registry is touched, so a bad pack leaves the pictures in
    // use as they were.
    for (quint32 i = 0; i < count; ++i) {
        skipPadding();
        PackHeader h;
        if (at + qsizetype(sizeof h) > data.size())
            return false;
        std::memcpy(&h, data.constData() + at, sizeof h);
        at += sizeof h;
        skipPadding();
        const auto format = QImage::Format(h.format);
        // Rejects empty sizes, formats outside Qt's range, lines too short for the width (100
        // pixels of 32 bits need 400 bytes), lines that are not a multiple of 4, and rows that run
        // past the block.
        if (h.width <= 0 || h.height <= 0 || h.format <= QImage::Format_Invalid || h.format >= QImage::NImageFormats ||
            qint64(h.bytesPerLine) * 8 < qint64(h.width) * QImage::toPixelFormat(format).bitsPerPixel() ||
            h.bytesPerLine % 4 || qint64(h.bytesPerLine) * h.height > data.size() - at)
            return false;
        // This QImage constructor uses the bytes where they lie and does not copy them, so each
        // image is valid only while data's buffer lives.
        packed.insert(h.id, QImage(reinterpret_cast<const uchar*>(data.constData() + at), h.width, h.height,
                                   h.bytesPerLine, format));
        at += qsizetype(h.bytesPerLine) * h.height;
    }
    Registry& r = registry();
    // Drops the cached pixmaps of both the old pack's numbers and the new pack's numbers, so get()
    // rebuilds them from the new images.
    for (const QHash<int, QImage>* pictures : {&r.packed, &packed})
        for (auto it = pictures->cbegin(); it != pictures->cend(); ++it)
            r.cache.remove(it.key());
    r.packed = std::move(packed);
    // Holding data keeps alive the buffer that the new images read from.
    r.packData = data;
    return true;
}

QFont Pictures::chineseFont(double pointSize, bool bold) {
    // Looked up once per process. The first installed family in the list wins; if none is
    // installed, the font keeps Qt's default family.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"SimSun", "宋体", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei"}) {
            const QString name = QString::fromUtf8(wanted);
            if (families.contains(name))
                return name;
        }
        return QString();
    }();
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QPixmap Pictures::captionTile(QSize size, const QString& caption, QColor top, QColor bottom, QColor text,
                              double pointSize, bool bold) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), fill);
    p.setPen(bottom.darker(125));
    // Draws a border a shade darker than the bottom colour, drawn 1 pixel in on the right and
    // bottom so that it stays inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.setPen(text);
    p.setFont(chineseFont(pointSize, bold));
    p.drawText(pixmap.rect(), Qt::AlignCenter, caption);
    return pixmap;
}

} // namespace widgets

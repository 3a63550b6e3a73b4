#include "pictures.h"

#include "twips.h"

#include <QFontDatabase>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

namespace {

struct Registry {
    QHash<int, Pictures::Painter> painters;
    QHash<int, QPixmap> cache;
};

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
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(255, 255, 255, 18 + 8 * i));
        p.drawEllipse(QPointF(size.width() * (0.78 - 0.06 * i), size.height() * 0.05), size.width() * (0.42 - 0.07 * i),
                      size.height() * (0.55 - 0.09 * i));
    }

    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold));
    p.drawText(QRect(36, 40, size.width() - 72, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ASP.NET Dexlore"));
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
    p.drawRect(pixmap.rect().adjusted(1, 1, -1, -1));
    return pixmap;
}

Registry& registry() {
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
    if (painter == r.painters.cend())
        return {};
    QPixmap pixmap = painter.value()();
    r.cache.insert(id, pixmap);
    return pixmap;
}

bool Pictures::has(int id) { return registry().painters.contains(id); }

void Pictures::define(int id, Painter painter) {
    Registry& r = registry();
    r.painters.insert(id, std::move(painter));
    r.cache.remove(id);
}

QFont Pictures::chineseFont(double pointSize, bool bold) {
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
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.setPen(text);
    p.setFont(chineseFont(pointSize, bold));
    p.drawText(pixmap.rect(), Qt::AlignCenter, caption);
    return pixmap;
}

} // namespace widgets

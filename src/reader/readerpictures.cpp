#include "readerpictures.h"

#include "modulegroups.h"
#include "widgets/pictures.h"
#include "widgets/twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace reader {

namespace {

using widgets::Pictures;
namespace tw = widgets::twips;

struct GroupLook {
    QColor top, bottom, accent;
};

GroupLook look(const QString& group) {
    if (group == "1")
        return {QColor(0x2e, 0x7d, 0x32), QColor(0x1b, 0x5e, 0x20), QColor(0xc8, 0xe6, 0xc9)};
    if (group == "2")
        return {QColor(0x6a, 0x1b, 0x9a), QColor(0x4a, 0x14, 0x8c), QColor(0xe1, 0xbe, 0xe7)};
    return {QColor(0x15, 0x65, 0xc0), QColor(0x0d, 0x47, 0xa1), QColor(0xbb, 0xde, 0xfb)};
}

// A simple glyph per entry: the first character of its caption in a rounded square.
void drawEntryIcon(QPainter& p, const QRectF& box, const QString& caption, QColor fill, QColor text) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    p.setPen(text);
    p.setFont(Pictures::chineseFont(box.height() * 0.32, true));
    p.drawText(box, Qt::AlignCenter, caption.left(1));
}

// Where an entry's icon sits on the bar, in bar pixels. The centre group's tiles are lower and
// shorter (top 445 twips), so its icons sit above them and the tile lights the caption only.
QRectF iconBox(const QString& group, double entryLeft) {
    if (group == "0")
        return QRectF(entryLeft + 29, 1, 28, 28);
    return QRectF(entryLeft + 22, 12, 44, 44);
}

QPixmap drawBar(const QString& group) {
    const QSize size = tw::size(modules::barWidth, modules::barHeight);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const GroupLook l = look(group);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, l.top.lighter(130));
    g.setColorAt(1, l.bottom);
    p.fillRect(pm.rect(), g);
    for (int i = 0; i < modules::entryCount; ++i) {
        const double left = tw::toPixels(modules::entryLefts[i] - modules::barLeft);
        drawEntryIcon(p, iconBox(group, left), modules::entryCaption(group, i), l.accent, l.bottom);
    }
    return pm;
}

// The tab strip with tab n lit; borders slant as the tab area's hit test does.
QPixmap drawTabs(int lit) {
    const QSize size = tw::size(2565, 1395);
    QPixmap pm(size);
    pm.fill(QColor(0xec, 0xf1, 0xf7));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double slant = 975 / 1.72993; // horizontal travel of a border over the area's height
    const QStringList captions = {"学习", "开发", "应用"};
    const double starts[] = {-300, 200, 1000};
    const double ends[] = {200, 1000, 1900};
    const QString groups[] = {"1", "0", "2"};
    for (int i = 0; i < 3; ++i) {
        // Tab area coordinates (left -15, top 360) to picture pixels.
        auto pt = [](double x, double y) { return QPointF(tw::toPixels(x - 15), tw::toPixels(y + 360)); };
        QPainterPath path;
        path.moveTo(pt(starts[i] + slant, 0));
        path.lineTo(pt(ends[i] + slant, 0));
        path.lineTo(pt(ends[i], 975));
        path.lineTo(pt(starts[i], 975));
        path.closeSubpath();
        const GroupLook l = look(groups[i]);
        const bool on = lit == i + 1;
        p.setPen(QPen(l.bottom, 1));
        p.setBrush(on ? l.top : l.accent);
        p.drawPath(path);
        p.setPen(on ? Qt::white : l.bottom);
        p.setFont(Pictures::chineseFont(10, true));
        // Captions sit in the upper half, where the slanted first tab is wide enough for them.
        const double y = 250;
        const double d = (975 - y) / 1.72993;
        const double left = std::max(-15.0, starts[i] + d);
        const QPointF centre = pt((left + ends[i] + d) / 2, y);
        p.drawText(QRectF(centre.x() - 30, centre.y() - 12, 60, 24), Qt::AlignCenter, captions[i]);
    }
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    p.drawText(QRect(8, 2, size.width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, "ASP.NET Dexlore");
    return pm;
}

QPixmap drawTile(const QString& group, int index, int heightPixels) {
    const QSize size(tw::toPixels(modules::entryWidth), heightPixels);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const GroupLook l = look(group);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xff, 0xf8, 0xe1));
    g.setColorAt(1, QColor(0xff, 0xe0, 0x82));
    p.setPen(QPen(QColor(0xff, 0xa0, 0x00), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), 8, 8);
    // The lit icon lies exactly over the bar's own (tiles of the other groups start at the bar's
    // icon row, 12 pixels down); the centre tiles light the caption below the icon.
    if (group != "0") {
        const QRectF bar = iconBox(group, 0);
        drawEntryIcon(p, bar.translated(0, -12), modules::entryCaption(group, index), l.top, Qt::white);
    }
    return pm;
}

QPixmap drawBigButton(bool lit) {
    QPixmap pm(1141, 34);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 34);
    if (lit) {
        g.setColorAt(0, QColor(0xff, 0xf3, 0xc4));
        g.setColorAt(1, QColor(0xff, 0xc1, 0x07));
    } else {
        g.setColorAt(0, QColor(0xf5, 0xf7, 0xfa));
        g.setColorAt(1, QColor(0xcf, 0xd8, 0xe3));
    }
    p.fillRect(pm.rect(), g);
    p.setPen(lit ? QColor(0xe6, 0x8a, 0x00) : QColor(0x90, 0xa4, 0xae));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap drawProgress() {
    QPixmap pm(1200, 41);
    QPainter p(&pm);
    p.fillRect(pm.rect(), QColor(0xff, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    for (int x = -41; x < pm.width(); x += 24) {
        QPolygon stripe;
        stripe << QPoint(x, 41) << QPoint(x + 12, 41) << QPoint(x + 53, 0) << QPoint(x + 41, 0);
        p.drawPolygon(stripe);
    }
    return pm;
}

QPixmap drawTreeImage(int number) {
    // 1-5 and 9-10 bases of the search trees, 6-9 documents by level, 11-14 chapters by level.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(0x1e, 0x88, 0xe5), QColor(0x43, 0xa0, 0x47), QColor(0xfb, 0x8c, 0x00),
                                     QColor(0x8e, 0x24, 0xaa)};
    const QColor c = colours[(number - 1) % 4];
    const bool chapter = number >= 9 && number != 15 && number != 16;
    if (chapter) {
        // A closed book.
        p.setPen(c.darker(140));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        p.setPen(Qt::white);
        p.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
    } else {
        // A page with lines.
        p.setPen(c.darker(140));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(c);
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    }
    return pm;
}

} // namespace

void registerPictures() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString group : {"0", "1", "2"}) {
        Pictures::define(modules::barPicture(group), [group] { return drawBar(group); });
        for (int i = 0; i < modules::entryCount; ++i) {
            const int height = group == "0" ? 64 : 82;
            Pictures::define(modules::tileBase(group) + i, [group, i, height] { return drawTile(group, i, height); });
        }
    }
    Pictures::define(811, [] { return drawTabs(1); });
    Pictures::define(812, [] { return drawTabs(2); });
    Pictures::define(813, [] { return drawTabs(3); });
    Pictures::define(101, [] { return drawBigButton(true); });
    Pictures::define(102, [] { return drawBigButton(false); });
    Pictures::define(progressBarPicture, drawProgress);
}

QVector<QPixmap> catalogueImages() {
    QVector<QPixmap> images;
    for (int i = 1; i <= 16; ++i)
        images << drawTreeImage(i);
    return images;
}

} // namespace reader

/*
 * Draws all of the installer's artwork in code, from one navy and gold palette and a shared book
 * emblem. registerAll hands three pixmap drawers (arrow, cancel button, clean-up panel) to
 * widgets::Pictures under InstallPictures' ids. The medium pictures are the banners, two
 * backgrounds, twelve slides and an icon. mediumFiles lists their relative paths, mediumPicture
 * picks a drawer by file name, and writeMedium saves each one below a folder.
 */
#include "installpictures.h"

#include "widgets/pictures.h"
#include "widgets/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace install {

namespace {

// The gradient ends, the gold accent and the pale text colour shared by the pictures.
const QColor navyTop(0x10, 0x2a, 0x6b);
const QColor navyBottom(0x04, 0x0c, 0x2e);
const QColor gold(0xff, 0xd8, 0x4a);
const QColor mist(0xc8, 0xd4, 0xf0);

void sky(QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, navyTop);
    g.setColorAt(1, navyBottom);
    p.fillRect(r, g);
}

// The product's mark: a gold book with a bracket on its page.
void emblem(QPainter& p, const QRectF& r) {
    // save and restore keep the antialiasing, pen and brush from leaking into the caller's
    // painter. The outline pen is a fortieth of the width, so 2.5 for a box 100 wide.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(gold.darker(130), r.width() / 40));
    p.setBrush(gold);
    QPainterPath book;
    // The outline starts at the top centre. Each top edge arches up to its outer corner, with
    // control points at 5% of the height and corners at 20%. The sides run straight down, and the
    // bottom edges bow up, with controls at 85%.
    book.moveTo(r.center().x(), r.top() + r.height() * 0.2);
    book.quadTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.05, r.left(), r.top() + r.height() * 0.2);
    book.lineTo(r.left(), r.bottom());
    book.quadTo(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.15, r.center().x(), r.bottom());
    book.quadTo(r.right() - r.width() * 0.25, r.bottom() - r.height() * 0.15, r.right(), r.bottom());
    book.lineTo(r.right(), r.top() + r.height() * 0.2);
    book.quadTo(r.right() - r.width() * 0.25, r.top() + r.height() * 0.05, r.center().x(), r.top() + r.height() * 0.2);
    p.drawPath(book);
    p.setPen(QPen(navyTop, r.width() / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two brackets, < and >, sit 16% of the width in from each side and 55% down, with arms 14% of
    // the width. For QRectF(32, 60, 100, 80), x is 48, y is 104 and s is 14, so < runs through
    // (62,90), (48,104) and (62,118).
    const qreal x = r.left() + r.width() * 0.16, y = r.top() + r.height() * 0.55, s = r.width() * 0.14;
    p.drawPolyline(QPolygonF({QPointF(x + s, y - s), QPointF(x, y), QPointF(x + s, y + s)}));
    const qreal x2 = r.right() - r.width() * 0.16;
    p.drawPolyline(QPolygonF({QPointF(x2 - s, y - s), QPointF(x2, y), QPointF(x2 - s, y + s)}));
    p.restore();
}

// Sets the colour and the widgets::Pictures Chinese font at the given size, then draws the text in
// the rectangle, centred unless flags say otherwise.
void title(QPainter& p, const QRect& r, const QString& text, double points, const QColor& colour,
           int flags = Qt::AlignCenter) {
    p.setPen(colour);
    p.setFont(widgets::Pictures::chineseFont(points, true));
    p.drawText(r, flags, text);
}

QImage canvas(int w, int h) {
    // RGB32 has no alpha, so these pictures are opaque, and navyBottom shows wherever a drawer
    // paints nothing.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(navyBottom);
    return image;
}

QImage drawLeft() {
    QImage image = canvas(165, 308);
    QPainter p(&image);
    sky(p, image.rect());
    emblem(p, QRectF(32, 60, 100, 80));
    title(p, QRect(0, 160, 165, 30), QStringLiteral("dexview"), 14, Qt::white);
    title(p, QRect(0, 192, 165, 24), QStringLiteral("ASP.NET 开发参考"), 9, mist);
    p.fillRect(QRect(0, image.height() - 6, image.width(), 6), gold);
    return image;
}

QImage drawMid() {
    QImage image = canvas(500, 60);
    QPainter p(&image);
    QLinearGradient g(0, 0, image.width(), 0);
    g.setColorAt(0, QColor(0xf4, 0xf7, 0xfd));
    g.setColorAt(0.6, QColor(0xdd, 0xe6, 0xf7));
    g.setColorAt(1, QColor(0x9a, 0xb2, 0xe2));
    p.fillRect(image.rect(), g);
    // The emblem ends 14 pixels from the right edge: 500 - 62 + 48 = 486.
    emblem(p, QRectF(image.width() - 62, 10, 48, 40));
    p.fillRect(QRect(0, image.height() - 3, image.width(), 3), navyTop);
    return image;
}

QImage drawTop() {
    QImage image = canvas(600, 80);
    QPainter p(&image);
    sky(p, image.rect());
    emblem(p, QRectF(18, 12, 66, 56));
    title(p, QRect(100, 10, 480, 36), QStringLiteral("dexview 正在安装"), 16, Qt::white,
          Qt::AlignLeft | Qt::AlignVCenter);
    title(p, QRect(100, 46, 480, 24), QStringLiteral("请稍候，安装程序正在复制文件"), 9, mist,
          Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRect(0, image.height() - 4, image.width(), 4), gold);
    return image;
}

QImage drawBackground(int w, int h) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x00, 0x00, 0x80));
    g.setColorAt(1, QColor(0x00, 0x00, 0x40));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    // Five translucent ellipses, each more opaque (alpha 10 to 26), smaller and further left. On
    // 1920 × 1200, the first is centred at (1632, 120) with radii 768 and 600. The fifth is
    // centred at (1248, 120) with radii 307.2 and 216.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 10 + 4 * i));
        p.drawEllipse(QPointF(w * (0.85 - 0.05 * i), h * 0.1), w * (0.4 - 0.06 * i), h * (0.5 - 0.08 * i));
    }
    emblem(p, QRectF(48, 40, 96, 78));
    // The text boxes are w - 200 wide, so they grow with the picture.
    title(p, QRect(160, 40, w - 200, 50), QStringLiteral("dexview 安装程序"), 26, Qt::white,
          Qt::AlignLeft | Qt::AlignVCenter);
    title(p, QRect(164, 92, w - 200, 30), QStringLiteral("ASP.NET 中文编程参考"), 13, gold,
          Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

// The slides of the copy page: what the reader offers, one theme a slide.
QImage drawSlide(int n) {
    static const QStringList heads = {
        QStringLiteral("技术中心"), QStringLiteral("实例中心"),   QStringLiteral("项目中心"),
        QStringLiteral("方案中心"), QStringLiteral("视频中心"),   QStringLiteral("界面中心"),
        QStringLiteral("查询中心"), QStringLiteral("源码中心"),   QStringLiteral("编程工具集"),
        QStringLiteral("辅助词典"), QStringLiteral("收藏与心得"), QStringLiteral("开始使用")};
    static const QStringList lines = {QStringLiteral("ASP.NET 技术要点，分门别类，一查即得"),
                                      QStringLiteral("可以运行的实例，附完整源代码"),
                                      QStringLiteral("从需求到部署的完整项目"),
                                      QStringLiteral("常见问题的成熟解决方案"),
                                      QStringLiteral("视频讲座，边看边学"),
                                      QStringLiteral("界面设计的参考图例"),
                                      QStringLiteral("标题、全文、多关键字查询"),
                                      QStringLiteral("管理您自己的代码"),
                                      QStringLiteral("开发中常用的小工具"),
                                      QStringLiteral("术语与类名的中英对照"),
                                      QStringLiteral("收藏常看的文档，记下开发心得"),
                                      QStringLiteral("安装完成后，双击桌面上的 dexview")};
    QImage image = canvas(384, 232);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, image.rect());
    QRadialGradient glow(QPointF(300, 40), 220);
    glow.setColorAt(0, QColor(255, 255, 255, 50));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    emblem(p, QRectF(24, 24, 60, 48));
    // value(n) gives an empty string for n outside 0 to 11, which leaves a slide without text
    // instead of failing.
    title(p, QRect(100, 24, 270, 48), heads.value(n), 18, gold, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(mist);
    p.setFont(widgets::Pictures::chineseFont(11));
    p.drawText(QRect(24, 100, 336, 60), Qt::AlignLeft | Qt::TextWordWrap, lines.value(n));
    // The slide's place among the twelve.
    for (int i = 0; i < 12; ++i) {
        p.setBrush(i == n ? gold : QColor(255, 255, 255, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24 + i * 14, 206), 4, 4);
    }
    return image;
}

QImage drawIcon() {
    // ARGB32 filled transparent, so the corners outside the rounded tile stay see-through. The
    // tile leaves a 4-pixel margin inside the 128-pixel square.
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, navyTop);
    g.setColorAt(1, navyBottom);
    p.fillPath(tile, g);
    emblem(p, QRectF(20, 28, 88, 72));
    return image;
}

QPixmap drawArrow() {
    // The size is given in twips and turned into pixels by widgets::twips, so the arrow follows
    // its scale.
    QPixmap pixmap(widgets::twips::size(300, 240));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    const qreal w = pixmap.width(), h = pixmap.height();
    // A shaft runs from the left edge, between 30% and 70% of the height, to the middle. A head
    // then runs from the middle to a point on the right edge at half height. Every point stays a
    // pixel inside the edges.
    p.drawPolygon(QPolygonF({QPointF(1, h * 0.3), QPointF(w * 0.5, h * 0.3), QPointF(w * 0.5, 1), QPointF(w - 1, h / 2),
                             QPointF(w * 0.5, h - 1), QPointF(w * 0.5, h * 0.7), QPointF(1, h * 0.7)}));
    return pixmap;
}

QPixmap drawCancel() {
    const QSize size = widgets::twips::size(1215, 375);
    QPixmap pixmap(size);
    // The pixmap is not filled first, because the gradient below covers all of it.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x3a, 0x5c, 0xb0));
    g.setColorAt(1, navyTop);
    p.fillRect(pixmap.rect(), g);
    p.setPen(gold);
    // Adjusted by -1 so that the border's right and bottom lines fall inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    title(p, pixmap.rect(), QStringLiteral("取 消"), 10.5, Qt::white);
    return pixmap;
}

QPixmap drawCleanUp() {
    const QSize size = widgets::twips::size(7920, 4290);
    // Drawn on an opaque image of the twips size, then turned into a pixmap.
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, image.rect());
    emblem(p, QRectF(32, 40, 110, 88));
    title(p, QRect(170, 40, size.width() - 190, 50), QStringLiteral("安装已取消"), 20, gold,
          Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(mist);
    p.setFont(widgets::Pictures::chineseFont(11));
    p.drawText(QRect(170, 100, size.width() - 200, 120), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("安装程序正在删除已经复制的文件，完成后将自动退出。"));
    return QPixmap::fromImage(image);
}

} // namespace

void InstallPictures::registerAll() {
    // Binds each id to its drawer. FrmMain's constructor calls this before it builds the welcome
    // page.
    widgets::Pictures::define(Arrow, drawArrow);
    widgets::Pictures::define(CancelButton, drawCancel);
    widgets::Pictures::define(CleanUp, drawCleanUp);
}

QStringList InstallPictures::mediumFiles() {
    // Eighteen paths: three banners, two backgrounds, slides 201 to 212 and the icon.
    QStringList files = {QStringLiteral("res/left.jpg"), QStringLiteral("res/mid.jpg"), QStringLiteral("res/top.jpg"),
                         QStringLiteral("bmp/301.JPG"), QStringLiteral("bmp/302.JPG")};
    for (int i = 201; i <= 212; ++i)
        files << QStringLiteral("bmp/%1.bmp").arg(i);
    files << QStringLiteral("dxlr/dexview.png");
    return files;
}

QImage InstallPictures::mediumPicture(const QString& relative) {
    // Only the lowercased file name counts, so "bmp/301.JPG" and a "301.jpg" in any folder give
    // the same background.
    const QString name = QFileInfo(relative).fileName().toLower();
    if (name == QLatin1String("left.jpg"))
        return drawLeft();
    if (name == QLatin1String("mid.jpg"))
        return drawMid();
    if (name == QLatin1String("top.jpg"))
        return drawTop();
    if (name == QLatin1String("301.jpg"))
        return drawBackground(1920, 1200);
    if (name == QLatin1String("302.jpg"))
        return drawBackground(1280, 1024);
    if (name == QLatin1String("dexview.png"))
        return drawIcon();
    bool ok = false;
    // A numbered name picks a slide: "205.bmp" gives 205, which is slide 4. Any other name gives a
    // null image.
    const int number = QFileInfo(name).baseName().toInt(&ok);
    if (ok && number >= 201 && number <= 212)
        return drawSlide(number - 201);
    return {};
}

bool InstallPictures::writeMedium(const QString& hostFolder) {
    bool all = true;
    for (const QString& relative : mediumFiles()) {
        const QString path = hostFolder + QLatin1Char('/') + relative;
        // Each file's folder is made first; mkpath also succeeds when the folder already exists.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The format follows the suffix, with BMP for anything not jpg or png; 92 is the quality
        // passed to save.
        const char* format = suffix == QLatin1String("jpg") ? "JPG" : suffix == QLatin1String("png") ? "PNG" : "BMP";
        // The save is evaluated before && all, so one failed file does not stop the rest from
        // being written. A null image from mediumPicture fails its save and makes the result
        // false.
        all = mediumPicture(relative).save(path, format, 92) && all;
    }
    return all;
}

} // namespace install

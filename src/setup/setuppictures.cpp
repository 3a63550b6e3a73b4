/*
 * Paints the setup splash into a pixmap sized from the twips constants, and registers that painter
 * under SplashBackground.
 */
#include "setuppictures.h"

#include "widgets/pictures.h"
#include "widgets/twips.h"

#include <QLinearGradient>
#include <QPainter>

namespace setup {

namespace {

// Every element is placed by fractions of the height. For a pixmap 240 pixels tall, the band and
// title start at 48, the subtitle at 88 and the status line at 136.
QPixmap drawSplash() {
    const QSize size = widgets::twips::size(SetupPictures::splashWidth, SetupPictures::splashHeight);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient: dark blue at the top, darker still at the bottom.
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(0x10, 0x2a, 0x6b));
    sky.setColorAt(1.0, QColor(0x04, 0x0c, 0x2e));
    p.fillRect(pixmap.rect(), sky);

    // A band of light across the upper half, so the title stands on something.
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0.0, QColor(255, 255, 255, 0));
    // The band is transparent at both ends and 40/255 white in the middle, so it fades in and out
    // across the width.
    band.setColorAt(0.5, QColor(255, 255, 255, 40));
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, size.height() / 5, size.width(), size.height() / 3), band);

    p.setPen(QColor(0xff, 0xd8, 0x4a));
    QFont title = widgets::Pictures::chineseFont(26, true);
    p.setFont(title);
    p.drawText(QRect(0, size.height() / 5, size.width(), size.height() / 6), Qt::AlignCenter,
               QStringLiteral("ASP.NET Dexlore"));
    p.setPen(Qt::white);
    p.setFont(widgets::Pictures::chineseFont(12, true));
    p.drawText(QRect(0, size.height() * 11 / 30, size.width(), size.height() / 8), Qt::AlignCenter,
               QStringLiteral("ASP.NET 开发参考"));
    p.setPen(QColor(0xc8, 0xd4, 0xf0));
    p.setFont(widgets::Pictures::chineseFont(9));
    p.drawText(QRect(0, size.height() * 17 / 30, size.width(), size.height() / 10), Qt::AlignCenter,
               QStringLiteral("正在准备安装程序，请稍候"));

    p.setPen(QColor(0x6c, 0x86, 0xc8));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the outline inside
    // the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

// Only hands the painter to define; drawSplash itself is not called here.
void SetupPictures::registerAll() {
    widgets::Pictures::define(SplashBackground, drawSplash);
}

} // namespace setup

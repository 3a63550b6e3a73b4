/*
 * Gives the code font in two forms, a CSS family list and a QFont, from one shared list of faces
 * tried in order.
 */
#include "codefont.h"

#include <QStringList>

namespace widgets {

namespace {

const QStringList families = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                              QStringLiteral("Courier New")};

} // namespace

QString CodeFont::cssFamilies() {
    // Each face is quoted and comma-separated, and the list ends in the generic monospace family.
    QString css;
    for (const QString& family : families)
        css += QLatin1Char('\'') + family + QStringLiteral("', ");
    return css + QStringLiteral("monospace");
}

QFont CodeFont::font(qreal pointSize) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace widgets

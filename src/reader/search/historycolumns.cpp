/*
 * Paints a history line as three elided columns. The columns sit at offsets measured with the
 * item's font, not with the padding spaces in the text. A line that splits into neither a row nor
 * the header is painted the default way.
 */
#include "historycolumns.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

namespace reader {

QStringList HistoryColumns::columns(const QString& line) {
    // A row is the text, at least one space, a count of four or more digits, three or four spaces,
    // then the date. The lazy first group lets the text itself hold spaces.
    static const QRegularExpression row(QStringLiteral("^(.*?) +(\\d{4,}) {3,4}(\\S.*)$"));
    // The header is three runs of non-space characters separated by spaces.
    static const QRegularExpression header(QStringLiteral("^(\\S+) +(\\S+) +(\\S+)$"));
    QRegularExpressionMatch m = row.match(line);
    if (!m.hasMatch())
        m = header.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(3)};
}

int HistoryColumns::countLeft(const QFontMetrics& metrics) {
    // Room for the eleven Chinese characters the line's 22 bytes hold.
    return metrics.horizontalAdvance(QString(11, QChar(0x6C49))) + metrics.averageCharWidth();
}

int HistoryColumns::dateLeft(const QFontMetrics& metrics) {
    // The count column gets room for five digits, plus two average character widths of gap before
    // the date.
    return countLeft(metrics) + metrics.horizontalAdvance(QStringLiteral("00000")) + 2 * metrics.averageCharWidth();
}

void HistoryColumns::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QStringList parts = columns(o.text);
    if (parts.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The item's background and selection, without its text.
    o.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, view);

    const QFontMetrics metrics(o.font);
    const QRect r = o.rect.adjusted(2, 0, -2, 0);
    const int lefts[] = {0, countLeft(metrics), dateLeft(metrics)};
    const int gap = metrics.averageCharWidth();
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    for (int i = 0; i < 3; ++i) {
        const int left = r.left() + lefts[i];
        // Each of the first two cells ends one average character before the next begins; a cell
        // squeezed to no width is skipped.
        const int right = i < 2 ? r.left() + lefts[i + 1] - gap : r.right();
        if (right <= left)
            continue;
        const QRect cell(left, r.top(), right - left, r.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(parts[i], Qt::ElideRight, cell.width()));
    }
    painter->restore();
}

} // namespace reader

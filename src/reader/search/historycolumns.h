#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace reader {

// Draws the lines of the search-history listing as three columns (text, count, date). The lines are
// padded for a font in which a Chinese character is two Latin ones wide; in the fonts at hand the counts
// would wander. The lines' text stays as it is.
class HistoryColumns : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The three parts of a line (the header's captions, or a row's text, count and date); empty when the
    // line has another form.
    static QStringList columns(const QString& line);
    // Where the count and the date columns begin, from the left of a line.
    static int countLeft(const QFontMetrics& metrics);
    static int dateLeft(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace reader

#include "textfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>
#include <cmath>
#include <optional>
#include <utility>

namespace walktest {

namespace {

// Text and boxes are measured in whole pixels; a pixel of rounding is no fault.
constexpr int slack = 1;

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString pathOf(const QWidget* w, const QWidget* window) {
    QStringList parts;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        parts.prepend(nameOf(p));
    return parts.join(QLatin1Char('/'));
}

QString withoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

bool isRich(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// A label's text, for the kinds the walk looks at (a label showing a picture has none).
bool captioned(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty() && label->pixmap().isNull();
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return !static_cast<const QAbstractButton*>(w)->text().trimmed().isEmpty();
    return false;
}

QStyleOptionButton buttonOption(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    return opt;
}

// The room a control gives its text (control coordinates) and the size the text needs.
struct Need {
    QRect room;
    QSize text;
    Qt::Alignment alignment;
};

Need needOf(QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        QSize text;
        if (isRich(label)) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            text = QSize(int(std::ceil(label->wordWrap() ? doc.size().width() : doc.idealWidth())),
                         int(std::ceil(doc.size().height())));
        } else {
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect bounds(0, 0, label->wordWrap() ? room.width() : 100000, 100000);
            text = fm.boundingRect(bounds, flags, label->text()).size();
            if (!label->wordWrap())
                text.setWidth(0);
            // The longest line by its advance, as the label lays it out.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                if (!label->wordWrap())
                    text.setWidth(std::max(text.width(), fm.horizontalAdvance(line)));
        }
        return {room, text, label->alignment()};
    }
    auto* button = static_cast<QAbstractButton*>(w);
    const QStyleOptionButton opt = buttonOption(button);
    const QString shown = withoutMnemonic(button->text());
    QSize text(0, 0);
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        text.setWidth(std::max(text.width(), fm.horizontalAdvance(line)));
        text.rheight() += fm.height();
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const bool check = qobject_cast<QCheckBox*>(w);
        QRect room =
            w->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, w);
        return {room, text, Qt::AlignLeft | Qt::AlignVCenter};
    }
    // A push button's text keeps clear of its edges by a few pixels on either side; closer, it
    // touches the frame.
    QRect room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
    room.setLeft(std::max(room.left(), 6));
    room.setRight(std::min(room.right(), w->width() - 7));
    if (!button->icon().isNull())
        text.rwidth() += button->iconSize().width() + 4;
    return {room, text, Qt::AlignCenter};
}

// What of a widget the user can see, in window coordinates: its box cut by every box around it.
QRect visibleBox(QWidget* w, QWidget* window) {
    QRect box(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        box &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return box & window->rect();
}

// Whether a is drawn over b (neither inside the other): the later of their two branches under the
// widget they share is on top.
bool drawnOver(QWidget* a, QWidget* b) {
    QList<QWidget*> chain;
    for (QWidget* p = b; p; p = p->parentWidget())
        chain << p;
    for (QWidget* p = a; p && p->parentWidget(); p = p->parentWidget()) {
        const qsizetype at = chain.indexOf(p->parentWidget());
        if (at > 0) {
            const QObjectList& siblings = p->parentWidget()->children();
            return siblings.indexOf(p) > siblings.indexOf(chain[at - 1]);
        }
    }
    return false;
}

bool plainContainer(QWidget* w) {
    const QByteArray cls = w->metaObject()->className();
    if (cls != "QWidget" && cls != "QFrame")
        return false;
    if (w->autoFillBackground() || !w->styleSheet().isEmpty())
        return false;
    if (auto* frame = qobject_cast<QFrame*>(w); frame && frame->frameShape() != QFrame::NoFrame)
        return false;
    return true;
}

// The part of a widget that paints over what lies below it (window coordinates), or an empty
// rectangle for one that paints nothing there.
QRect paintedBox(QWidget* w, QWidget* window) {
    if (plainContainer(w))
        return {};
    const QRect box = visibleBox(w, window);
    if (w->autoFillBackground())
        return box;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull() || label->frameShape() != QFrame::NoFrame)
            return box;
        return captioned(label) ? textRect(label) & box : QRect();
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const QStyleOptionButton opt = buttonOption(static_cast<QAbstractButton*>(w));
        const bool check = qobject_cast<QCheckBox*>(w);
        QRect indicator =
            w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, w);
        indicator.translate(w->mapTo(window, QPoint(0, 0)));
        return (indicator | textRect(w)) & box;
    }
    if (auto* push = qobject_cast<QPushButton*>(w); push && push->isFlat())
        return textRect(w) & box;
    return box;
}

// The top and bottom of the glyphs of a one-line caption as the control places them; none for text
// of several lines, wrapped or rich.
std::optional<std::pair<int, int>> singleLineInk(QWidget* w, const Need& need) {
    QString text = w->property("text").toString();
    const auto* label = qobject_cast<QLabel*>(w);
    if (!label)
        text = withoutMnemonic(text);
    if (text.contains(QLatin1Char('\n')) || (label && (label->wordWrap() || isRich(label))))
        return std::nullopt;
    const QFontMetrics fm(w->font());
    int top = need.room.top();
    if (need.alignment & Qt::AlignBottom)
        top = need.room.bottom() + 1 - fm.height();
    else if (!(need.alignment & Qt::AlignTop))
        top = need.room.top() + (need.room.height() - fm.height()) / 2;
    const int baseline = top + fm.ascent();
    const QRect ink = fm.tightBoundingRect(text);
    return std::make_pair(baseline + ink.top(), baseline + ink.bottom());
}

// Whether the text is inside the room vertically; a single line by its glyphs, so that a line
// whose empty descent is cut is no fault.
bool inkFitsHeight(QWidget* w, const Need& need) {
    if (const auto ink = singleLineInk(w, need))
        return ink->first >= need.room.top() - slack && ink->second <= need.room.bottom() + slack;
    return need.text.height() <= need.room.height() + slack;
}

} // namespace

QRect textRect(QWidget* control) {
    if (!captioned(control))
        return {};
    const Need need = needOf(control);
    QRect local = QStyle::alignedRect(control->layoutDirection(), need.alignment, need.text, need.room);
    // A single line by its glyphs, as inkFitsHeight places it.
    if (const auto ink = singleLineInk(control, need))
        local.setCoords(local.left(), ink->first, local.right(), ink->second);
    return local.translated(control->mapTo(control->window(), QPoint(0, 0)));
}

QStringList textFaults(QWidget* window, const QString& state) {
    QStringList faults;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    QList<QWidget*> shown;
    for (QWidget* w : all)
        if (!w->isWindow() && w->isVisible() && !w->objectName().startsWith(QLatin1String("qt_")))
            shown << w;
    for (QWidget* c : shown) {
        if (!captioned(c))
            continue;
        const QString label =
            state + ": " + pathOf(c, window) + " \"" + QString(c->property("text").toString()).simplified() + "\"";
        const Need need = needOf(c);
        if (need.text.width() > need.room.width() + slack || !inkFitsHeight(c, need)) {
            faults << label + QString(" does not fit: needs %1x%2, has %3x%4")
                                  .arg(need.text.width())
                                  .arg(need.text.height())
                                  .arg(need.room.width())
                                  .arg(need.room.height());
            continue;
        }
        const QRect text = textRect(c);
        const QRect seen = visibleBox(c, window);
        if (!seen.adjusted(-slack, -slack, slack, slack).contains(text)) {
            faults << label + " is cut off by the frame around it";
            continue;
        }
        for (QWidget* other : shown) {
            if (other == c || other->isAncestorOf(c) || c->isAncestorOf(other) || !drawnOver(other, c))
                continue;
            const QRect over = paintedBox(other, window) & text;
            if (over.width() > slack && over.height() > slack) {
                faults << label + " lies under " + pathOf(other, window);
                break;
            }
        }
    }
    return faults;
}

} // namespace walktest

/*
 * Turns a picture description (one element a line: a keyword, then parts separated by '|') into a
 * Picture and paints it as a mock screen on an image. parse checks each keyword and the grid/row
 * order. draw makes sure a GUI application exists, paints either a window frame or a heading
 * banner, then passes the remaining elements to Layout. Layout stacks them from top to bottom in
 * the content area and stops at the first one that does not fit. plainText gives the text for
 * searching, toJpeg encodes a drawn image and blank gives an empty white one.
 */
#include "picture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <stdexcept>

namespace content {

namespace {

// The only keywords parse accepts, also listed in its error message. "window" never becomes an
// element; it sets the picture's title.
const QStringList kinds = {"window",   "heading",  "text",     "note",  "image", "field",
                           "password", "dropdown", "textarea", "check", "radio", "buttons",
                           "menu",     "tabs",     "sidebar",  "grid",  "row"};

// Text on a QImage needs a QGuiApplication; the compiler may run inside a plain program or test.
void ensureGuiApplication() {
    // There are three cases: a GUI application already exists, a non-GUI application exists
    // (cannot be replaced, so it throws), or none exists yet and one is created.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (QCoreApplication::instance())
        throw std::runtime_error("drawing pictures needs a QGuiApplication, not a QCoreApplication");
    // An offscreen platform is chosen only when none is set, so drawing works without a display
    // and a chosen platform is not overridden.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because a Qt application keeps referring to argc and argv for its whole
    // life.
    static int argc = 1;
    static char name[] = "contentc";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends: destroying it during static destruction crashes Qt.
    new QGuiApplication(argc, argv);
}

QFont font(int pixelSize, bool bold = false) {
    // The families form a fallback chain that ends in the generic sans-serif. The size is set in
    // pixels, so text size on the image does not depend on the screen's resolution.
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

const QColor ink(0x33, 0x33, 0x33);
const QColor accent(0x2e, 0x6d, 0xb4);
const QColor border(0xb8, 0xc2, 0xcc);

// Lays out and, when a painter is given, draws the elements into the content area.
class Layout {
public:
    // The cursor y_ starts at the top of the area and moves down by each placed element's height
    // plus a 10 px gap.
    Layout(QPainter* painter, QRect area) : p_(painter), area_(area), y_(area.top()) {}

    // Returns false when the element does not fit.
    bool place(const Picture::Element& e) {
        // Once a sidebar is placed, later elements start 16 px to the right of its 150 px width.
        // With an area left of 24, they start at 24 + 150 + 16 = 190. Elements placed before it
        // are not moved.
        const int left = area_.left() + (sidebarWidth_ ? sidebarWidth_ + 16 : 0);
        const int width = area_.right() - left;
        const int h = height(e, width);
        // A sidebar fills the full remaining height from the cursor and does not move y_, so it
        // always fits and the next element starts beside it at the same height.
        if (e.kind == QLatin1String("sidebar")) {
            sidebarWidth_ = 150;
            if (p_)
                drawSidebar(e, QRect(area_.left(), y_, sidebarWidth_, area_.bottom() - y_));
            return true;
        }
        // On overflow nothing is drawn and y_ stays where it was.
        if (y_ + h > area_.bottom())
            return false;
        if (p_)
            drawElement(e, QRect(left, y_, width, h));
        y_ += h + 10;
        return true;
    }

private:
    // Fixed heights in pixels, except for text and notes. Those are measured by wrapping the
    // joined parts to the width inside a box 10000 px tall, so the wrap is never cut off, then
    // adding 4 px.
    int height(const Picture::Element& e, int width) const {
        const QString& k = e.kind;
        if (k == QLatin1String("heading"))
            return 34;
        if (k == QLatin1String("text") || k == QLatin1String("note")) {
            const QFontMetrics fm(font(14));
            const QRect r =
                fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, e.parts.join(QStringLiteral(" | ")));
            return r.height() + 4;
        }
        if (k == QLatin1String("image"))
            return 120;
        if (k == QLatin1String("textarea"))
            return 90;
        if (k == QLatin1String("grid") || k == QLatin1String("row"))
            return 28;
        if (k == QLatin1String("menu") || k == QLatin1String("tabs"))
            return 34;
        return 30;
    }

    // The first entry is shown as selected with the accent colour. Entries are 32 px tall and
    // placed 34 px apart, with nothing limiting them to the sidebar's height.
    void drawSidebar(const Picture::Element& e, QRect r) {
        p_->fillRect(r, QColor(0x2f, 0x3e, 0x50));
        p_->setFont(font(14));
        int y = r.top() + 10;
        for (int i = 0; i < e.parts.size(); ++i) {
            const QRect item(r.left(), y, r.width(), 32);
            if (i == 0)
                p_->fillRect(item, accent);
            p_->setPen(Qt::white);
            p_->drawText(item.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, e.parts[i]);
            y += 34;
        }
    }

    void box(QRect r, const QString& text, bool hint = false) {
        p_->setPen(border);
        p_->setBrush(Qt::white);
        p_->drawRect(r);
        // A hint draws its text in grey instead of ink.
        p_->setPen(hint ? QColor(0x99, 0x99, 0x99) : ink);
        p_->setFont(font(14));
        p_->drawText(r.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    void label(QRect r, const QString& text) {
        p_->setPen(ink);
        p_->setFont(font(14));
        // The label is right-aligned against the input box and gets a full-width colon.
        p_->drawText(r, Qt::AlignVCenter | Qt::AlignRight, text + QStringLiteral("："));
    }

    void button(QRect r, const QString& text, bool primary) {
        p_->setPen(primary ? accent.darker(120) : border);
        p_->setBrush(primary ? accent : QColor(0xf2, 0xf4, 0xf7));
        p_->drawRoundedRect(r, 4, 4);
        p_->setPen(primary ? Qt::white : ink);
        p_->setFont(font(14));
        p_->drawText(r, Qt::AlignCenter, text);
    }

    // value() gives empty strings for missing parts, so an element with one part still draws. The
    // input box starts after the 110 px label and an 8 px gap, and is at most 320 px wide. With a
    // width of 500, the box is min(320, 382) = 320 px.
    void drawElement(const Picture::Element& e, QRect r) {
        const QString& k = e.kind;
        const QString first = e.parts.value(0);
        const QString second = e.parts.value(1);
        const int labelWidth = 110;
        const QRect labelRect(r.left(), r.top(), labelWidth, r.height());
        const QRect inputRect(r.left() + labelWidth + 8, r.top() + 2, qMin(320, r.width() - labelWidth - 8),
                              r.height() - 4);
        p_->setBrush(Qt::NoBrush);
        if (k == QLatin1String("heading")) {
            p_->setPen(accent);
            p_->setFont(font(22, true));
            p_->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, first);
            p_->setPen(border);
            p_->drawLine(r.bottomLeft(), r.bottomRight());
        } else if (k == QLatin1String("text") || k == QLatin1String("note")) {
            p_->setPen(k == QLatin1String("note") ? QColor(0x88, 0x6a, 0x00) : ink);
            p_->setFont(font(14));
            p_->drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, e.parts.join(QStringLiteral(" | ")));
        } else if (k == QLatin1String("image")) {
            const QRect img(r.left(), r.top(), qMin(220, r.width()), r.height());
            p_->fillRect(img, QColor(0xe4, 0xea, 0xf1));
            p_->setPen(border);
            p_->drawRect(img);
            p_->drawLine(img.topLeft(), img.bottomRight());
            p_->drawLine(img.bottomLeft(), img.topRight());
            p_->setPen(ink);
            p_->setFont(font(13));
            p_->drawText(img.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignHCenter, first);
        } else if (k == QLatin1String("field") || k == QLatin1String("password") || k == QLatin1String("dropdown")) {
            label(labelRect, first);
            QString value = second;
            if (k == QLatin1String("password"))
                value = QString(qMax<qsizetype>(6, second.size()), QChar(0x25cf));
            box(inputRect, value);
            if (k == QLatin1String("dropdown")) {
                // The drop-down arrow takes the rightmost 22 px of the box.
                const QRect arrow(inputRect.right() - 22, inputRect.top(), 22, inputRect.height());
                p_->fillRect(arrow.adjusted(1, 1, 0, 0), QColor(0xee, 0xf1, 0xf5));
                p_->setPen(ink);
                p_->drawText(arrow, Qt::AlignCenter, QStringLiteral("▼"));
            }
        } else if (k == QLatin1String("textarea")) {
            // The label keeps the height of one 30 px line, so it lines up with the top of the 90
            // px box instead of its middle.
            label(QRect(r.left(), r.top(), labelWidth, 30), first);
            p_->setPen(border);
            p_->setBrush(Qt::white);
            const QRect area(inputRect.left(), r.top() + 2, qMin(420, r.width() - labelWidth - 8), r.height() - 4);
            p_->drawRect(area);
            p_->setPen(ink);
            p_->setFont(font(14));
            p_->drawText(area.adjusted(6, 4, -6, -4), Qt::TextWordWrap | Qt::AlignTop, second);
        } else if (k == QLatin1String("check") || k == QLatin1String("radio")) {
            // Options run left to right: a 14 px mark, the text 20 px after the mark's left edge,
            // then 24 px before the next option. Every check box is drawn ticked; only the first
            // radio button is filled.
            int x = r.left() + labelWidth + 8;
            p_->setFont(font(14));
            const QFontMetrics fm(p_->font());
            for (int i = 0; i < e.parts.size(); ++i) {
                const QRect mark(x, r.center().y() - 7, 14, 14);
                p_->setPen(border.darker(130));
                p_->setBrush(Qt::white);
                if (k == QLatin1String("check")) {
                    p_->drawRect(mark);
                    p_->setPen(QPen(accent, 2));
                    p_->drawLine(mark.left() + 3, mark.center().y(), mark.center().x(), mark.bottom() - 3);
                    p_->drawLine(mark.center().x(), mark.bottom() - 3, mark.right() - 2, mark.top() + 3);
                } else {
                    p_->drawEllipse(mark);
                    if (i == 0) {
                        p_->setBrush(accent);
                        p_->drawEllipse(mark.adjusted(4, 4, -4, -4));
                    }
                }
                p_->setPen(ink);
                const int w = fm.horizontalAdvance(e.parts[i]);
                p_->drawText(QRect(x + 20, r.top(), w + 4, r.height()), Qt::AlignVCenter | Qt::AlignLeft, e.parts[i]);
                x += 20 + w + 24;
            }
        } else if (k == QLatin1String("buttons")) {
            int x = r.left() + labelWidth + 8;
            p_->setFont(font(14));
            const QFontMetrics fm(p_->font());
            for (int i = 0; i < e.parts.size(); ++i) {
                // A button is its text width plus 28 px, but at least 72 px wide. The first button
                // is drawn as the primary one.
                const int w = qMax(72, fm.horizontalAdvance(e.parts[i]) + 28);
                button(QRect(x, r.top(), w, r.height()), e.parts[i], i == 0);
                x += w + 12;
            }
        } else if (k == QLatin1String("menu") || k == QLatin1String("tabs")) {
            // A menu is a dark bar with items starting 12 px in, and the first item filled with
            // the accent colour. Tabs are bordered boxes set 4 px lower with 2 px gaps, and the
            // first tab is white with accent text.
            const bool tabs = k == QLatin1String("tabs");
            if (!tabs)
                p_->fillRect(r, QColor(0x1f, 0x4e, 0x79));
            p_->setFont(font(14));
            const QFontMetrics fm(p_->font());
            int x = r.left() + (tabs ? 0 : 12);
            for (int i = 0; i < e.parts.size(); ++i) {
                const int w = fm.horizontalAdvance(e.parts[i]) + 32;
                const QRect item(x, r.top() + (tabs ? 4 : 0), w, r.height() - (tabs ? 4 : 0));
                if (tabs) {
                    p_->setPen(border);
                    p_->setBrush(i == 0 ? Qt::white : QColor(0xee, 0xf1, 0xf5));
                    p_->drawRect(item);
                    p_->setPen(i == 0 ? accent : ink);
                } else {
                    if (i == 0)
                        p_->fillRect(item, accent);
                    p_->setPen(Qt::white);
                }
                p_->drawText(item, Qt::AlignCenter, e.parts[i]);
                x += w + (tabs ? 2 : 0);
            }
            if (tabs) {
                p_->setPen(border);
                p_->drawLine(r.bottomLeft(), r.bottomRight());
            }
        } else if (k == QLatin1String("grid") || k == QLatin1String("row")) {
            // "grid" draws the header cells. A "row" cell reaches 10 px up to cover the gap Layout
            // leaves after the line above, so rows join the grid without a gap.
            const bool header = k == QLatin1String("grid");
            // There is at least one column, and the width is divided with integer division: 500 px
            // over 3 columns gives cells 166 px wide.
            const int columns = qMax<qsizetype>(1, e.parts.size());
            const int w = r.width() / columns;
            for (int i = 0; i < columns; ++i) {
                const QRect cell(r.left() + i * w, r.top() - (header ? 0 : 10), w, r.height() + (header ? 0 : 10));
                p_->setPen(border);
                p_->setBrush(header ? QColor(0xe8, 0xee, 0xf6) : QColor(Qt::white));
                p_->drawRect(cell);
                p_->setPen(header ? accent.darker(130) : ink);
                p_->setFont(font(13, header));
                p_->drawText(cell.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, e.parts.value(i));
            }
        }
    }

    // The painter may be null, in which case place only measures. sidebarWidth_ stays 0 until a
    // sidebar is placed.
    QPainter* p_;
    QRect area_;
    int y_;
    int sidebarWidth_ = 0;
};

} // namespace

// The title passed in is used unless a "window" line replaces it; the last such line wins.
Picture Picture::parse(const QString& title, const QList<SourceLine>& body, const QString& file,
                       Diagnostics& diagnostics) {
    Picture picture;
    picture.title = title;
    bool inGrid = false;
    for (const SourceLine& line : body) {
        const QString text = line.text.trimmed();
        if (text.isEmpty())
            continue;
        // The first word is the kind. The rest is split on '|', trimmed, and empty parts are
        // dropped: "field Name | | Alice" gives kind "field" and the parts Name and Alice.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString kind = blank < 0 ? text : text.left(blank);
        const QString rest = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
        if (!kinds.contains(kind)) {
            diagnostics.error(file, line.number,
                              QStringLiteral("unknown picture element \"%1\" (one of %2)").arg(kind, kinds.join(", ")));
            continue;
        }
        QStringList parts;
        for (const QString& part : rest.split(QLatin1Char('|')))
            if (!part.trimmed().isEmpty())
                parts.append(part.trimmed());
        if (parts.isEmpty()) {
            diagnostics.error(file, line.number, QStringLiteral("picture element \"%1\" needs a text").arg(kind));
            continue;
        }
        // A rejected line is skipped before inGrid is updated, so a bad line does not break a
        // grid. Any other accepted kind ends the grid, so a "row" after a "text" line is rejected.
        if (kind == QLatin1String("row") && !inGrid) {
            diagnostics.error(file, line.number, QStringLiteral("\"row\" must follow a \"grid\" line"));
            continue;
        }
        inGrid = kind == QLatin1String("grid") || kind == QLatin1String("row");
        if (kind == QLatin1String("window"))
            picture.title = parts.join(QStringLiteral(" | "));
        else
            picture.elements.append({line.number, kind, parts});
    }
    return picture;
}

QImage Picture::draw(const QString& file, Diagnostics& diagnostics) const {
    ensureGuiApplication();
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xf7, 0xf9, 0xfb));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Without a frame, the content area is the image minus a 24 px margin on each side.
    QRect content = image.rect().adjusted(24, 24, -24, -24);
    if (framed) {
        // The right and bottom are inset by one more pixel than the left and top, so the outline's
        // right and bottom edges still fall inside the image.
        const QRect frame = image.rect().adjusted(8, 8, -9, -9);
        painter.setPen(border.darker(120));
        painter.setBrush(Qt::white);
        painter.drawRect(frame);
        const QRect bar(frame.left(), frame.top(), frame.width(), 30);
        QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
        gradient.setColorAt(0, QColor(0x4a, 0x86, 0xc8));
        gradient.setColorAt(1, QColor(0x2e, 0x6d, 0xb4));
        painter.fillRect(bar, gradient);
        painter.setPen(Qt::white);
        painter.setFont(font(14, true));
        // The title stops 90 px short of the bar's right end, leaving room for the three small
        // squares drawn there.
        painter.drawText(bar.adjusted(12, 0, -90, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRect(bar.right() - 26 - i * 24, bar.top() + 9, 14, 12), QColor(255, 255, 255, 170));
        const QRect address(frame.left() + 10, bar.bottom() + 6, frame.width() - 20, 24);
        painter.setPen(border);
        painter.setBrush(QColor(0xf4, 0xf6, 0xf8));
        painter.drawRect(address);
        painter.setPen(QColor(0x66, 0x66, 0x66));
        painter.setFont(font(12));
        painter.drawText(address.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("http://localhost/WebSite/Default.aspx"));
        // With a frame, content runs from 14 px below the address box to near the frame's bottom,
        // with 16 px side margins.
        content =
            QRect(frame.left() + 16, address.bottom() + 14, frame.width() - 32, frame.bottom() - address.bottom() - 26);
    }
    qsizetype first = 0;
    // The banner is used only without a frame and when the first element is a heading. It is at
    // most 120 px tall, or a quarter of the image height if that is less. Setting first to 1 keeps
    // Layout from drawing the heading a second time.
    if (!framed && !elements.isEmpty() && elements.first().kind == QLatin1String("heading")) {
        // A card without a window: the heading becomes a banner across the top.
        const QRect banner(0, 0, size.width(), qMin(120, size.height() / 4));
        QLinearGradient gradient(banner.topLeft(), banner.bottomRight());
        gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1, QColor(0x2e, 0x75, 0xb6));
        painter.fillRect(banner, gradient);
        painter.setPen(Qt::white);
        painter.setFont(font(34, true));
        painter.drawText(banner.adjusted(32, 0, -32, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         elements.first().parts.join(QStringLiteral(" | ")));
        content.setTop(banner.bottom() + 24);
        first = 1;
    }
    Layout layout(&painter, content);
    for (const Element& e : elements.mid(first)) {
        // Placing stops at the first element that does not fit. The image is still returned with
        // the earlier elements drawn, and the error names the picture size.
        if (!layout.place(e)) {
            diagnostics.error(file, e.line,
                              QStringLiteral("the picture is full: this element does not fit into %1x%2 (set size:)")
                                  .arg(size.width())
                                  .arg(size.height()));
            break;
        }
    }
    // Painting is finished before the image is returned while the painter still refers to it.
    painter.end();
    return image;
}

QString Picture::plainText() const {
    // The title comes first, then one line per element with its parts joined by single blanks.
    QStringList texts{title};
    for (const Element& e : elements)
        texts.append(e.parts.join(QLatin1Char(' ')));
    return texts.join(QLatin1Char('\n'));
}

QByteArray Picture::toJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as JPEG with quality 88; an encoding failure throws instead of returning empty bytes.
    if (!image.save(&buffer, "JPG", 88))
        throw std::runtime_error("cannot encode a JPEG picture (is the Qt JPEG plugin installed?)");
    return bytes;
}

QImage Picture::blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace content

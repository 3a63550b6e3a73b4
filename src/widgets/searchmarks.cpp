#include "searchmarks.h"

#include "html/marking.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <libxml/tree.h>
#include <numeric>

namespace widgets {

namespace {

// The style attribute inside a mark's open tag ("<span style='background:RED'>").
QByteArray styleOf(const QString& openTag) {
    const QString style = openTag.section(QLatin1Char('\''), 1, 1);
    return style.toUtf8();
}

const std::array<QByteArray, 3>& markStyles() {
    static const std::array<QByteArray, 3> styles = {styleOf(html::markRed), styleOf(html::markBlue),
                                                     styleOf(html::markGreen)};
    return styles;
}

// A mark's background, as its style names it ("background:RED").
QColor colourOf(int index) {
    const QByteArray& style = markStyles()[size_t(index)];
    return QColor(QString::fromLatin1(style.mid(style.indexOf(':') + 1)).trimmed());
}

// White space (Qt collapses it, and breaks lines and blocks with characters of its own) and the
// characters Qt puts into a document's text for pictures and tables: neither side's text counts
// them, so that the two can be laid side by side.
bool invisible(char16_t c) {
    return QChar::isSpace(c) || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace

int SearchMarks::markColour(const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE || xmlStrcasecmp(node->name, BAD_CAST "span") != 0)
        return -1;
    const xmlAttr* a = node->properties;
    if (!a || a->next || xmlStrcasecmp(a->name, BAD_CAST "style") != 0 || !a->children || a->children->next ||
        a->children->type != XML_TEXT_NODE || !a->children->content)
        return -1;
    const char* style = reinterpret_cast<const char*>(a->children->content);
    const auto known = std::find_if(markStyles().begin(), markStyles().end(),
                                    [&](const QByteArray& s) { return qstricmp(s.constData(), style) == 0; });
    if (known == markStyles().end())
        return -1;
    for (const xmlNode* n = node->children; n; n = n->next)
        if (n->type != XML_TEXT_NODE && markColour(n) < 0)
            return -1;
    return int(known - markStyles().begin());
}

void SearchMarks::addText(const char* utf8) {
    if (!utf8)
        return;
    const QString text = QString::fromUtf8(utf8);
    for (const QChar c : text)
        if (!invisible(c.unicode()))
            visible_.push_back(c.unicode());
}

int SearchMarks::open(int colour, bool onCode) {
    const int at = int(visible_.size());
    marks_.push_back({at, at, quint8(colour), onCode});
    return int(marks_.size()) - 1;
}

void SearchMarks::close(int index) {
    marks_[size_t(index)].end = int(visible_.size());
}

bool SearchMarks::apply(QTextDocument* document, const std::vector<Mark>& applied) const {
    // The marks not applied yet, by their first and last visible character; the applied ones must
    // all still be there, and a new one may not overlap one of them (its colour would end up
    // under the older one's).
    std::vector<int> ends; // first and last character of each new mark, then where they lie
    size_t j = 0;
    int appliedEnd = 0;
    for (const Mark& m : marks_) {
        if (j < applied.size() && m == applied[j]) {
            appliedEnd = std::max(appliedEnd, m.end);
            ++j;
            continue;
        }
        if (m.start >= m.end || m.start < appliedEnd || (j < applied.size() && applied[j].start < m.end))
            return false;
        ends.push_back(m.start);
        ends.push_back(m.end - 1);
    }
    if (j != applied.size())
        return false;
    if (ends.empty())
        return true;
    // Nested marks put an end out of order; most pages have none.
    std::vector<int> order;
    if (!std::is_sorted(ends.begin(), ends.end())) {
        order.resize(ends.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ends[size_t(a)] < ends[size_t(b)]; });
    }

    // Walk the document's text beside the visible text: every visible character must be there,
    // in order; on the way, the characters the marks need get their document positions.
    size_t next = 0;
    size_t wanted = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (invisible(c))
                continue;
            if (next == visible_.size() || visible_[next] != c)
                return false;
            while (wanted < ends.size()) {
                int& at = ends[order.empty() ? wanted : size_t(order[wanted])];
                if (size_t(at) != next)
                    break;
                at = block.position() + int(i);
                ++wanted;
            }
            ++next;
        }
    }
    if (next != visible_.size())
        return false;

    const QColor colours[3] = {colourOf(0), colourOf(1), colourOf(2)};
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    j = 0;
    size_t k = 0;
    for (const Mark& m : marks_) {
        if (j < applied.size() && m == applied[j]) {
            ++j;
            continue;
        }
        QTextCharFormat format;
        format.setBackground(colours[m.colour]);
        if (m.onCode)
            format.setForeground(QColor(Qt::white));
        cursor.setPosition(ends[k]);
        cursor.setPosition(ends[k + 1] + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        k += 2;
    }
    cursor.endEditBlock();
    return true;
}

} // namespace widgets

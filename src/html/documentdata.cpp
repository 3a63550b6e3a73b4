#include "documentdata.h"

#include "domtools.h"
#include "fragmentparser.h"
#include "textrange.h"

#include <QChar>
#include <QStringView>
#include <cstring>
#include <numeric>

namespace html {

namespace {

char16_t fold(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c == 0xA0)
        return u' ';
    if (QChar::isSurrogate(c))
        return c;
    const char32_t f = QChar::toCaseFolded(char32_t(c));
    return f <= 0xFFFF ? char16_t(f) : c;
}

std::vector<char16_t> folded(const std::u16string& text) {
    std::vector<char16_t> out(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = fold(text[i]);
    return out;
}

QString foldedNeedle(const QString& word) {
    QString w = word;
    w.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    w.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar& c : w)
        c = QChar(fold(c.unicode()));
    return w;
}

xmlNode* ensureBody(xmlDoc* doc) {
    if (xmlNode* body = dom::findElement(doc->children, "body"))
        return body;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) {
        root = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("html"), nullptr);
        xmlDocSetRootElement(doc, root);
    }
    xmlNode* body = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("body"), nullptr);
    dom::appendChild(root, body);
    return body;
}

// Splits a text node at a byte offset; the new node holds the tail and follows it.
xmlNode* splitText(xmlDoc* doc, xmlNode* node, int byteOffset) {
    const char* content = dom::textOf(node);
    xmlNode* tail = xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(content + byteOffset));
    dom::linkAfter(tail, node);
    dom::setText(node, content, byteOffset);
    return tail;
}

// Removes every node that lies wholly between two boundaries (parent, next-node) in document
// order; elements that hold one of the boundaries stay, as a DOM range's delete leaves them.
void deleteBetween(xmlNode* startParent, xmlNode* startNext, xmlNode* endParent, xmlNode* endNext) {
    xmlNode* parent = startParent;
    xmlNode* cur = startNext;
    while (true) {
        if (parent == endParent && cur == endNext)
            return;
        if (!cur) {
            if (!parent->parent)
                return;
            cur = parent->next;
            parent = parent->parent;
            continue;
        }
        if (dom::contains(cur, endParent)) {
            parent = cur;
            cur = cur->children;
            continue;
        }
        xmlNode* next = cur->next;
        dom::remove(cur);
        cur = next;
    }
}

xmlNode* commonAncestor(xmlNode* a, xmlNode* b) {
    for (xmlNode* x = a; x; x = x->parent)
        if (dom::contains(x, b))
            return x;
    return nullptr;
}

} // namespace

DocumentData::DocumentData(xmlDoc* doc) : doc_(doc) {
    body_ = ensureBody(doc_);
    rebuild();
}

// Ranges hold the data alive, so none is left when it goes.
DocumentData::~DocumentData() {
    xmlFreeDoc(doc_);
}

void DocumentData::rebuild() {
    compact();
    body_ = ensureBody(doc_);
    TextWalker walker;
    walker.walk(body_->children, nullptr, TextWalker::inPreformatted(body_));
    walker.finish();
    raw_.assign(std::vector<char16_t>(walker.text.begin(), walker.text.end()));
    folded_.assign(folded(walker.text));
    segments_.assign(std::move(walker.segments));
    gapPosition_ = size();
}

void DocumentData::compact() {
    for (xmlNode* node : skipped_)
        if (dom::skipOf(node) > 0) {
            const char* text = dom::textOf(node);
            dom::setText(node, text, int(std::strlen(text)));
        }
    skipped_.clear();
}

QString DocumentData::text(int from, int to) const {
    QString out;
    out.reserve(to - from);
    for (int i = from; i < to; ++i)
        out += QChar(raw_[i]);
    return out;
}

int DocumentData::find(const QString& word, int from, int limit) {
    const QString needle = foldedNeedle(word);
    if (needle.isEmpty() || from < 0 || limit > size() || limit - from < needle.size())
        return -1;
    folded_.moveGap(from);
    const QStringView haystack(folded_.tail(), limit - from);
    const qsizetype at = haystack.indexOf(needle);
    return at < 0 ? -1 : from + int(at);
}

// Puts the segment gap in front of the segment that holds pos (or at the end).
void DocumentData::seekPosition(int pos) {
    while (segments_.gap() > 0 && gapPosition_ > pos) {
        gapPosition_ -= segments_[segments_.gap() - 1].length;
        segments_.moveGap(segments_.gap() - 1);
    }
    while (segments_.gap() < segments_.size() && gapPosition_ + segments_[segments_.gap()].length <= pos) {
        gapPosition_ += segments_[segments_.gap()].length;
        segments_.moveGap(segments_.gap() + 1);
    }
}

void DocumentData::seekIndex(std::ptrdiff_t index) {
    while (segments_.gap() > index) {
        gapPosition_ -= segments_[segments_.gap() - 1].length;
        segments_.moveGap(segments_.gap() - 1);
    }
    while (segments_.gap() < index) {
        gapPosition_ += segments_[segments_.gap()].length;
        segments_.moveGap(segments_.gap() + 1);
    }
}

void DocumentData::replace(int from, int to, std::ptrdiff_t segFrom, std::ptrdiff_t segTo,
                           const std::vector<Segment>& segments, const std::u16string& text) {
    bool same = int(text.size()) == to - from;
    for (int i = 0; same && i < to - from; ++i)
        same = raw_[from + i] == text[size_t(i)];
    if (!same) {
        raw_.replace(from, to - from, text.data(), std::ptrdiff_t(text.size()));
        const std::vector<char16_t> f = folded(text);
        folded_.replace(from, to - from, f.data(), std::ptrdiff_t(f.size()));
    }
    seekIndex(segFrom);
    segments_.replace(segFrom, segTo - segFrom, segments.data(), std::ptrdiff_t(segments.size()));
    for (const Segment& s : segments)
        gapPosition_ += s.length;
}

void DocumentData::shiftPositions(int start, int end, int delta) {
    auto shift = [&](int& pos) {
        if (pos >= end)
            pos += delta;
        else if (pos > start)
            pos = start;
    };
    for (TextRange* r : ranges) {
        shift(r->start_);
        shift(r->end_);
    }
    if (selectionStart >= 0) {
        shift(selectionStart);
        shift(selectionEnd);
    }
}

int DocumentData::paste(int start, int end, const QByteArray& utf8Html) {
    start = std::clamp(start, 0, size());
    end = std::clamp(end, start, size());
    seekPosition(start);
    if (segments_.gap() < segments_.size()) {
        const Segment& seg = segments_[segments_.gap()];
        if (seg.separator == 0 && end - gapPosition_ <= seg.length)
            return pasteInText(gapPosition_, start - gapPosition_, end - start, utf8Html);
    }
    if (start == end && start > 0) {
        // Between a text and a line break: insert at the end of the text.
        seekPosition(start - 1);
        const Segment& seg = segments_[segments_.gap()];
        if (seg.separator == 0 && gapPosition_ + seg.length == start)
            return pasteInText(gapPosition_, seg.length, 0, utf8Html);
    }
    return pasteAcross(start, end, utf8Html);
}

// The common case, a range inside one text node: split it around the range and put the new
// nodes in between. The node keeps the tail by skipping the bytes before it, so a run of pastes
// through one long node does not copy its tail each time.
int DocumentData::pasteInText(int segmentStart, int offset, int length, const QByteArray& utf8Html) {
    seekPosition(segmentStart);
    const std::ptrdiff_t index = segments_.gap();
    const Segment seg = segments_[index];
    xmlNode* node = seg.node;
    const char* content = dom::textOf(node);
    const int headBytes = dom::utf8Bytes(content, offset);
    const int rangeBytes = dom::utf8Bytes(content + headBytes, length);

    std::vector<Segment> out;
    if (headBytes > 0) {
        xmlNode* head = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(content), headBytes);
        dom::linkBefore(head, node);
        out.push_back({head, offset, 0});
    }
    const std::vector<xmlNode*> nodes = FragmentParser::parse(doc_, utf8Html);
    for (xmlNode* n : nodes)
        dom::linkBefore(n, node);
    const int start = segmentStart + offset;
    TextWalker walker(start > 0 ? raw_[start - 1] : char16_t(0));
    if (!nodes.empty())
        walker.walk(nodes.front(), node, TextWalker::inPreformatted(node->parent));
    const int insertedLength = int(walker.text.size());
    out.insert(out.end(), walker.segments.begin(), walker.segments.end());
    std::u16string text = walker.text;

    const int restLength = seg.length - offset - length;
    if (restLength > 0) {
        if (walker.pending() && !text.empty() && text.back() != u'\n') {
            out.push_back({walker.pendingOwner(), 1, u'\n'});
            text.push_back(u'\n');
        }
        if (dom::skipOf(node) == 0)
            skipped_.push_back(node);
        dom::setSkip(node, dom::skipOf(node) + headBytes + rangeBytes);
        out.push_back({node, restLength, 0});
    } else {
        dom::setText(node, "", 0);
    }
    const int end = start + length;
    const int delta = int(text.size()) - length;
    replace(start, end, index, index + 1, out, text);
    shiftPositions(start, end, delta);
    // Only the new content: the text of the range before the paste stays in place around it.
    return start + insertedLength;
}

// A range over several nodes: delete what it covers the way a DOM range does, insert the new
// nodes where it started and index the smallest subtree that holds both ends again.
int DocumentData::pasteAcross(int start, int end, const QByteArray& utf8Html) {
    compact();
    const int oldSize = size();

    // The text position after the start and before the end; separators have no place in the tree.
    seekPosition(start);
    std::ptrdiff_t first = segments_.gap();
    int firstStart = gapPosition_;
    int startUnits = start - gapPosition_;
    while (first < segments_.size() && segments_[first].separator != 0) {
        firstStart += segments_[first].length;
        ++first;
        startUnits = 0;
    }
    seekPosition(end);
    std::ptrdiff_t last = segments_.gap();
    int lastStart = gapPosition_;
    int endUnits = end - gapPosition_;
    if (last >= segments_.size() || segments_[last].separator != 0 || endUnits == 0) {
        endUnits = -1;
        while (last > 0) {
            --last;
            lastStart -= segments_[last].length;
            if (segments_[last].separator == 0) {
                endUnits = segments_[last].length;
                break;
            }
        }
    }
    xmlNode* startNode = first < segments_.size() ? segments_[first].node : nullptr;
    xmlNode* endNode = endUnits >= 0 ? segments_[last].node : nullptr;
    if (startNode && (!endNode || firstStart + startUnits > lastStart + endUnits)) {
        endNode = startNode;
        endUnits = startUnits;
        last = first;
    }

    // The region of the index to walk again: the strict descendants of the common ancestor.
    xmlNode* ancestor = startNode && endNode ? commonAncestor(startNode->parent, endNode->parent) : nullptr;
    const bool whole = !ancestor || ancestor == body_ || dom::contains(ancestor, body_);
    std::ptrdiff_t regionFrom = 0, regionTo = 0;
    int regionStart = 0, regionEnd = 0;
    if (!whole) {
        seekIndex(first);
        regionFrom = first;
        regionStart = gapPosition_;
        auto inside = [&](std::ptrdiff_t i) {
            const xmlNode* n = segments_[i].node;
            return n != ancestor && dom::contains(ancestor, n);
        };
        while (regionFrom > 0 && inside(regionFrom - 1)) {
            --regionFrom;
            regionStart -= segments_[regionFrom].length;
        }
        regionTo = first;
        regionEnd = regionStart;
        for (std::ptrdiff_t i = regionFrom; i < first; ++i)
            regionEnd += segments_[i].length;
        while (regionTo < segments_.size() && inside(regionTo)) {
            regionEnd += segments_[regionTo].length;
            ++regionTo;
        }
    }

    // Boundaries as (parent, next node).
    xmlNode* startParent = body_;
    xmlNode* startNext = nullptr;
    xmlNode* endParent = body_;
    xmlNode* endNext = nullptr;
    if (startNode) {
        int startBytes = dom::utf8Bytes(dom::textOf(startNode), startUnits);
        int endBytes = dom::utf8Bytes(dom::textOf(endNode), endUnits);
        const int startLength = int(std::strlen(dom::textOf(startNode)));
        startParent = startNode->parent;
        if (startBytes == 0) {
            startNext = startNode;
        } else if (startBytes == startLength) {
            startNext = startNode->next;
        } else {
            startNext = splitText(doc_, startNode, startBytes);
            if (endNode == startNode) {
                endNode = startNext;
                endBytes -= startBytes;
            }
        }
        const int endLength = int(std::strlen(dom::textOf(endNode)));
        endParent = endNode->parent;
        if (endBytes == 0)
            endNext = endNode;
        else if (endBytes == endLength)
            endNext = endNode->next;
        else
            endNext = splitText(doc_, endNode, endBytes);
    }
    xmlNode* insertAfter = startNext ? startNext->prev : startParent->last;
    deleteBetween(startParent, startNext, endParent, endNext);
    for (xmlNode* n : FragmentParser::parse(doc_, utf8Html)) {
        if (insertAfter)
            dom::linkAfter(n, insertAfter);
        else if (startParent->children)
            dom::linkBefore(n, startParent->children);
        else
            dom::appendChild(startParent, n);
        insertAfter = n;
    }

    if (whole) {
        rebuild();
    } else {
        TextWalker walker(regionStart > 0 ? raw_[regionStart - 1] : char16_t(0));
        walker.walk(ancestor->children, nullptr, TextWalker::inPreformatted(ancestor));
        if (walker.pending() && regionEnd < size() && raw_[regionEnd] != u'\n' && !walker.text.empty() &&
            walker.text.back() != u'\n') {
            walker.segments.push_back({walker.pendingOwner(), 1, u'\n'});
            walker.text.push_back(u'\n');
        }
        replace(regionStart, regionEnd, regionFrom, regionTo, walker.segments, walker.text);
    }
    const int delta = size() - oldSize;
    shiftPositions(start, end, delta);
    return std::clamp(end + delta, 0, size());
}

} // namespace html

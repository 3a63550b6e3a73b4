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

// Characters after which a walk makes no block break (and a line or cell break, no cell break).
bool holdsBackBreak(char16_t c) {
    return c == 0 || c == u'\n' || c == u'\t';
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
    // The index's big blocks go first: freed after the tree's many small ones, each would make
    // the allocator sweep them all.
    raw_.assign({});
    folded_.assign({});
    segments_.assign({});
    xmlFreeDoc(doc_);
}

void DocumentData::rebuild() {
    compact();
    anchorNode_ = nullptr;
    anchorPosition_ = -1;
    reindex(Region{}, nullptr, nullptr);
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

bool DocumentData::coversBreak(int from, int to) {
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    seekPosition(from);
    int pos = gapPosition_;
    // Texts of two blocks with no break between them: a preformatted line's own break stood for
    // the block's.
    const xmlNode* block = nullptr;
    for (std::ptrdiff_t i = segments_.gap(); i < segments_.size() && pos < to; ++i) {
        if (segments_[i].separator != 0)
            return true;
        const xmlNode* b = segments_[i].node->parent;
        while (b && b != body_ && !TextWalker::breaksText(b))
            b = b->parent;
        if (block && b != block)
            return true;
        block = b;
        pos += segments_[i].length;
    }
    return false;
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
    const int after = pasteRange(start, end, utf8Html);
    // A block's line break only stands between texts: after the last one there is none. A cell's
    // tab stays, as a fresh walk keeps the one before an empty last cell.
    const std::ptrdiff_t lastIndex = segments_.size() - 1;
    if (lastIndex >= 0 && segments_[lastIndex].separator == u'\n' && redundantBreak(lastIndex, u'\n')) {
        const int oldSize = size();
        replace(oldSize - 1, oldSize, lastIndex, lastIndex + 1, {}, {});
        shiftPositions(oldSize - 1, oldSize, -1);
        if (anchorPosition_ >= size())
            anchorPosition_ = size();
        return std::min(after, size());
    }
    return after;
}

int DocumentData::pasteRange(int start, int end, const QByteArray& utf8Html) {
    start = std::clamp(start, 0, size());
    end = std::clamp(end, start, size());
    if (start == end && start == anchorPosition_ && anchorNode_)
        return pasteAfter(anchorNode_, start, utf8Html);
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
// through one long node does not copy its tail each time. The head and the new nodes are walked
// like the rest of the body; where they meet the text that follows, blanks and line breaks are
// settled the way a fresh walk of the tree would settle them.
int DocumentData::pasteInText(int segmentStart, int offset, int length, const QByteArray& utf8Html) {
    seekPosition(segmentStart);
    const std::ptrdiff_t index = segments_.gap();
    const Segment seg = segments_[index];
    xmlNode* node = seg.node;
    const char* content = dom::textOf(node);
    const int headBytes = dom::utf8Bytes(content, offset);
    const int rangeBytes = dom::utf8Bytes(content + headBytes, length);
    const bool pre = TextWalker::inPreformatted(node->parent);
    const int start = segmentStart + offset;
    const int end = start + length;
    const int segmentEnd = segmentStart + seg.length;
    const int restLength = segmentEnd - end;

    xmlNode* head = nullptr;
    if (headBytes > 0) {
        head = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(content), headBytes);
        dom::linkBefore(head, node);
    }
    const std::vector<xmlNode*> nodes = FragmentParser::parse(doc_, utf8Html);
    for (xmlNode* n : nodes)
        dom::linkBefore(n, node);
    const char16_t before = segmentStart > 0 ? raw_[segmentStart - 1] : char16_t(0);
    TextWalker walker(before);
    if (!head && !pre && isText(index - 1) && !TextWalker::inPreformatted(segments_[index - 1].node->parent))
        walker.setPrevious(segments_[index - 1].node, segments_[index - 1].length,
                           segmentStart > 1 ? raw_[segmentStart - 2] : char16_t(0));
    walker.watch = nodes.empty() ? nullptr : nodes.back();
    if (head || !nodes.empty())
        walker.walk(head ? head : nodes.front(), node, pre);

    // The text that follows: the rest of this node, or the next text node.
    xmlNode* follower = nullptr;
    int followerLength = 0;
    if (restLength > 0) {
        if (dom::skipOf(node) == 0)
            skipped_.push_back(node);
        dom::setSkip(node, dom::skipOf(node) + headBytes + rangeBytes);
        follower = node;
        followerLength = restLength;
    } else {
        dom::setText(node, "", 0);
        if (isText(index + 1)) {
            follower = segments_[index + 1].node;
            followerLength = segments_[index + 1].length;
        } else if (!pre && (index + 1 >= segments_.size() || segments_[index + 1].separator == u'\n')) {
            walker.finish();
        }
    }

    int replaceEnd = follower == node ? end : segmentEnd;
    std::ptrdiff_t segEnd = index + 1;
    int replaceStart = segmentStart;
    std::ptrdiff_t segStart = index;
    if (walker.previousTrimmed) {
        const Segment& previous = segments_[index - 1];
        if (previous.length > 1)
            walker.segments.insert(walker.segments.begin(), {previous.node, previous.length - 1, 0});
        --replaceStart;
        --segStart;
    }
    std::vector<Segment>& out = walker.segments;
    std::u16string& text = walker.text;
    const int inserted = nodes.empty() ? int(text.size()) : std::min(walker.watchEnd, int(text.size()));
    // A blank before a cell's tab: only the tree says whether a block ends in between and drops it.
    // So does a block the new nodes leave open before one: a cell's tab takes the place of its
    // break, unless the block began a row.
    const bool blankBeforeCell = !follower && !pre && walker.last() == u' ' && isSeparator(index + 1, u'\t');
    const bool blockBeforeCell = !follower && walker.pending() && isSeparator(index + 1, u'\t');
    if (blankBeforeCell || blockBeforeCell ||
        (follower && follower != node && holdsBackBreak(raw_[segmentEnd - 1]) && !holdsBackBreak(walker.last()))) {
        // Or the node's last character held back the break of a block boundary before the
        // follower, which is no longer held back; only the tree says whether one lies there.
        compact();
        const int oldSize = size();
        const xmlNode* watch = nodes.empty() ? head : nodes.back();
        const int after = watch ? reindex(Region{}, nullptr, watch) : start;
        shiftPositions(start, end, size() - oldSize);
        anchorNode_ = nodes.empty() ? nullptr : nodes.back();
        anchorPosition_ = after;
        return after;
    }
    if (!follower) {
        const char16_t last = walker.last();
        if (walker.pending() && last != 0 && last != u'\n' && breaksLine(index + 1)) {
            out.push_back({walker.pendingOwner(), 1, u'\n'});
            text.push_back(u'\n');
        } else {
            // Every break that followed and now follows nothing goes: dropping one leaves the
            // character before the next one as it was.
            for (std::ptrdiff_t i = index + 1; redundantBreak(i, last); ++i) {
                ++replaceEnd;
                ++segEnd;
            }
        }
    } else {
        if (walker.pending() && walker.last() != 0 && walker.last() != u'\n') {
            out.push_back({walker.pendingOwner(), 1, u'\n'});
            text.push_back(u'\n');
        }
        const char* rest = dom::textOf(follower);
        const char16_t c = walker.last();
        const bool dropBlank = !pre && rest[0] == ' ' && (c == 0 || c == u' ' || c == u'\n' || c == u'\t');
        if (dropBlank) {
            if (dom::skipOf(follower) == 0)
                skipped_.push_back(follower);
            dom::setSkip(follower, dom::skipOf(follower) + 1);
            --followerLength;
            replaceEnd += 1;
            if (follower != node)
                ++segEnd;
        }
        if (follower == node || dropBlank) {
            if (followerLength > 0)
                out.push_back({follower, followerLength, 0});
            else
                dom::setText(follower, "", 0);
        }
    }
    const int oldSize = size();
    replace(replaceStart, replaceEnd, segStart, segEnd, out, text);
    shiftPositions(start, end, size() - oldSize);
    anchorNode_ = nodes.empty() ? nullptr : nodes.back();
    anchorPosition_ = replaceStart + inserted;
    return anchorPosition_;
}

// A block's line break right after a line break or at the start of the body is one a fresh
// walk would not make (a <br> always makes its own).
bool DocumentData::redundantBreak(std::ptrdiff_t index, char16_t last) const {
    if (index < 0 || index >= segments_.size())
        return false;
    const Segment& seg = segments_[index];
    if (seg.separator == u'\t')
        return last == 0 || last == u'\n' || last == u'\t';
    return seg.separator == u'\n' && !dom::isElement(seg.node, "br") && (last == 0 || last == u'\n');
}

bool DocumentData::breaksLine(std::ptrdiff_t index) const {
    return index >= 0 && index < segments_.size() && dom::isElement(segments_[index].node, "br");
}

DocumentData::Region DocumentData::regionOf(xmlNode* ancestor, std::ptrdiff_t seed) {
    Region region;
    auto inside = [&](std::ptrdiff_t i) {
        const xmlNode* n = segments_[i].node;
        return n != ancestor && dom::contains(ancestor, n);
    };
    if (!ancestor || ancestor == body_ || dom::contains(ancestor, body_) || seed < 0 || seed >= segments_.size() ||
        !inside(seed))
        return region;
    region.whole = false;
    seekIndex(seed);
    region.segFrom = seed;
    region.start = gapPosition_;
    while (region.segFrom > 0 && inside(region.segFrom - 1)) {
        --region.segFrom;
        region.start -= segments_[region.segFrom].length;
    }
    region.segTo = seed;
    region.end = gapPosition_;
    while (region.segTo < segments_.size() && inside(region.segTo)) {
        region.end += segments_[region.segTo].length;
        ++region.segTo;
    }
    return region;
}

int DocumentData::reindex(const Region& region, xmlNode* ancestor, const xmlNode* watch) {
    if (region.whole) {
        body_ = ensureBody(doc_);
        TextWalker walker;
        walker.watch = watch;
        walker.walk(body_->children, nullptr, TextWalker::inPreformatted(body_));
        walker.finish();
        const int watched = std::min(walker.watchEnd, int(walker.text.size()));
        raw_.assign(std::vector<char16_t>(walker.text.begin(), walker.text.end()));
        folded_.assign(folded(walker.text));
        segments_.assign(std::move(walker.segments));
        gapPosition_ = size();
        return watched;
    }
    TextWalker walker(region.start > 0 ? raw_[region.start - 1] : char16_t(0));
    walker.watch = watch;
    const bool pre = TextWalker::inPreformatted(ancestor);
    if (!pre && isText(region.segFrom - 1) && !TextWalker::inPreformatted(segments_[region.segFrom - 1].node->parent))
        walker.setPrevious(segments_[region.segFrom - 1].node, segments_[region.segFrom - 1].length,
                           region.start > 1 ? raw_[region.start - 2] : char16_t(0));
    walker.walk(ancestor->children, nullptr, pre);
    if (!pre && (region.segTo >= segments_.size() || segments_[region.segTo].separator == u'\n'))
        walker.finish();
    if (walker.pending() && region.end < size() && (raw_[region.end] != u'\n' || breaksLine(region.segTo)) &&
        !walker.text.empty() && walker.text.back() != u'\n') {
        walker.segments.push_back({walker.pendingOwner(), 1, u'\n'});
        walker.text.push_back(u'\n');
    }
    const char16_t oldLast =
        region.end > region.start ? raw_[region.end - 1] : (region.start > 0 ? raw_[region.start - 1] : char16_t(0));
    if ((isText(region.segTo) && holdsBackBreak(oldLast) && !holdsBackBreak(walker.last())) ||
        (!pre && walker.last() == u' ' && isSeparator(region.segTo, u'\t')) ||
        (walker.pending() && isSeparator(region.segTo, u'\t')))
        // As in pasteInText: a break the old text held back may be due now, a block may end
        // between a blank and a cell's tab, or a block left open meets one.
        return reindex(Region{}, nullptr, watch);
    // As in pasteInText: every redundant break in a row goes, not only the first.
    int dropBreaks = 0;
    while (redundantBreak(region.segTo + dropBreaks, walker.last()))
        ++dropBreaks;
    int from = region.start;
    std::ptrdiff_t segFrom = region.segFrom;
    if (walker.previousTrimmed) {
        const Segment& previous = segments_[segFrom - 1];
        if (previous.length > 1)
            walker.segments.insert(walker.segments.begin(), {previous.node, previous.length - 1, 0});
        --from;
        --segFrom;
    }
    const int watched = walker.watchEnd < 0 ? -1 : from + std::min(walker.watchEnd, int(walker.text.size()));
    replace(from, region.end + dropBreaks, segFrom, region.segTo + dropBreaks, walker.segments, walker.text);
    return watched;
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
    }
    // Found before the tree changes: the segments still point at live nodes.
    xmlNode* ancestor = startNode ? commonAncestor(startNode->parent, endNode->parent) : nullptr;
    const Region region = regionOf(ancestor, first);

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
    xmlNode* lastInserted = nullptr;
    for (xmlNode* n : FragmentParser::parse(doc_, utf8Html)) {
        if (insertAfter)
            dom::linkAfter(n, insertAfter);
        else if (startParent->children)
            dom::linkBefore(n, startParent->children);
        else
            dom::appendChild(startParent, n);
        insertAfter = lastInserted = n;
    }
    int after = reindex(region, ancestor, lastInserted);
    const int delta = size() - oldSize;
    shiftPositions(start, end, delta);
    if (after < 0)
        after = std::clamp(end + delta, 0, size());
    anchorNode_ = lastInserted;
    anchorPosition_ = after;
    return after;
}

// A collapsed paste where the previous one ended: the new nodes follow the previous ones.
int DocumentData::pasteAfter(xmlNode* anchor, int pos, const QByteArray& utf8Html) {
    compact();
    const int oldSize = size();
    xmlNode* parent = anchor->parent;
    std::ptrdiff_t seed = -1;
    for (const int p : {pos - 1, pos}) {
        if (p < 0 || p >= size())
            continue;
        seekPosition(p);
        const xmlNode* n = segments_[segments_.gap()].node;
        if (n != parent && dom::contains(parent, n)) {
            seed = segments_.gap();
            break;
        }
    }
    const Region region = regionOf(parent, seed);
    xmlNode* last = anchor;
    for (xmlNode* n : FragmentParser::parse(doc_, utf8Html)) {
        dom::linkAfter(n, last);
        last = n;
    }
    int after = reindex(region, parent, last);
    shiftPositions(pos, pos, size() - oldSize);
    if (after < 0)
        after = std::clamp(pos + size() - oldSize, 0, size());
    anchorNode_ = last;
    anchorPosition_ = after;
    return after;
}

} // namespace html

#pragma once

#include "gapbuffer.h"
#include "textwalker.h"

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>
#include <vector>

namespace html {

class TextRange;

// The state behind a Document and its text ranges: the libxml2 tree and an index of the body's
// flattened text. Positions are UTF-16 offsets into that text. The index lives in gap buffers
// that follow the last edit, and a paste inside one text node splits it lazily (the node keeps
// its bytes and skips the ones before the split until the tree is read), so a pass of find and
// paste over the whole body costs time linear in its size.
class DocumentData {
public:
    explicit DocumentData(xmlDoc* doc);
    ~DocumentData();
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

    xmlDoc* doc() const { return doc_; }
    xmlNode* body() const { return body_; }

    // Rebuilds the whole index from the tree (after outside changes to it).
    void rebuild();
    // Materialises lazy splits; call before anything reads text nodes of the tree.
    void compact();

    int size() const { return int(raw_.size()); }
    char16_t at(int pos) const { return raw_[pos]; }
    // The flattened text of [from, to): '\n' between lines, '\t' between cells.
    QString text(int from, int to) const;
    // First occurrence of word (not case-sensitive) starting in [from, limit) and ending by limit; -1 if none.
    int find(const QString& word, int from, int limit);
    // Whether [from, to) covers a line or cell break that the markup makes (not one in preformatted text).
    bool coversBreak(int from, int to);
    // Replaces [start, end) with an HTML fragment; returns the position right after the new content.
    int paste(int start, int end, const QByteArray& utf8Html);

    std::vector<TextRange*> ranges;
    int selectionStart = -1;
    int selectionEnd = -1;
    QString path;
    QString encoding;

private:
    struct Region {
        bool whole = true;
        std::ptrdiff_t segFrom = 0, segTo = 0;
        int start = 0, end = 0;
    };

    void seekPosition(int pos);
    void seekIndex(std::ptrdiff_t index);
    bool isText(std::ptrdiff_t index) const {
        return index >= 0 && index < segments_.size() && segments_[index].separator == 0;
    }
    bool isSeparator(std::ptrdiff_t index, char16_t c) const {
        return index >= 0 && index < segments_.size() && segments_[index].separator == c;
    }
    int pasteRange(int start, int end, const QByteArray& utf8Html);
    int pasteInText(int segmentStart, int offset, int length, const QByteArray& utf8Html);
    int pasteAcross(int start, int end, const QByteArray& utf8Html);
    int pasteAfter(xmlNode* anchor, int pos, const QByteArray& utf8Html);
    // Whether segment index is the line break of a <br>.
    bool breaksLine(std::ptrdiff_t index) const;
    bool redundantBreak(std::ptrdiff_t index, char16_t last) const;
    Region regionOf(xmlNode* ancestor, std::ptrdiff_t seed);
    int reindex(const Region& region, xmlNode* ancestor, const xmlNode* watch);
    void replace(int from, int to, std::ptrdiff_t segFrom, std::ptrdiff_t segTo, const std::vector<Segment>& segments,
                 const std::u16string& text);
    void shiftPositions(int start, int end, int delta);

    xmlDoc* doc_;
    xmlNode* body_ = nullptr;
    GapBuffer<char16_t> raw_;
    GapBuffer<char16_t> folded_;
    GapBuffer<Segment> segments_;
    int gapPosition_ = 0; // flattened position where the segment gap lies
    std::vector<xmlNode*> skipped_;
    // Where the last paste ended: a collapsed paste there goes after its last node, as in a
    // browser, rather than into the text before it.
    xmlNode* anchorNode_ = nullptr;
    int anchorPosition_ = -1;
};

} // namespace html

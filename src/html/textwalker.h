#pragma once

#include <libxml/tree.h>
#include <string>
#include <vector>

namespace html {

// One piece of the body's flattened text: a text node's content, or a line or cell break made
// by an element's boundary.
struct Segment {
    xmlNode* node = nullptr; // the text node, or for a separator the element that made it
    int length = 0;          // UTF-16 units
    char16_t separator = 0;  // '\n' or '\t' for a separator, 0 for text
};

// Flattens a run of nodes into segments and text the way a browser's inner text reads them:
// white space collapsed outside preformatted elements, a line break between blocks and for
// <br>, a tab between table cells, nothing from hidden elements. It normalises the white space
// of the text nodes themselves, so that every text segment is exactly its node's content and
// offsets map one to one (the rendering is the same).
class TextWalker {
public:
    // before: the flattened character just before the nodes walked (0 at the start of the body).
    explicit TextWalker(char16_t before = 0) : before_(before) {}

    // Walks [first, stop) and their subtrees; pre: whether they lie inside preformatted text.
    void walk(xmlNode* first, xmlNode* stop, bool pre);
    // Ends the body's text: a blank at its very end is dropped.
    void finish() { trimTrailingBlank(); }

    bool pending() const { return pending_; }
    // The last flattened character so far, the one before the walk when there is none.
    char16_t last() const { return text.empty() ? before_ : text.back(); }
    xmlNode* pendingOwner() const { return pendingOwner_; }

    // Whether the element makes a block or a table cell, whose boundaries break the text.
    static bool breaksText(const xmlNode* element);
    // Whether the node or one of its ancestors keeps white space and line breaks.
    static bool inPreformatted(const xmlNode* node);
    static bool keepsWhiteSpace(const xmlNode* element);

    // The text segment just before the walk, whose trailing blank a line break may drop; when it
    // does, previousTrimmed is set and the node's text is one character shorter.
    void setPrevious(xmlNode* node, int length, char16_t beforeIt) {
        previous_ = node;
        previousLength_ = length;
        beforePrevious_ = beforeIt;
    }
    bool previousTrimmed = false;

    // The text length right after the walk left this node (-1 until then).
    const xmlNode* watch = nullptr;
    int watchEnd = -1;

    std::vector<Segment> segments;
    std::u16string text;

private:
    void visit(xmlNode* node, bool pre);
    void visitText(xmlNode* node, bool pre);
    void boundary(xmlNode* owner);
    void separator(char16_t c, xmlNode* owner);
    void flushPending();
    void trimTrailingBlank();

    char16_t before_;
    bool pending_ = false;
    xmlNode* pendingOwner_ = nullptr;
    bool lastTextPre_ = false;
    xmlNode* previous_ = nullptr;
    int previousLength_ = 0;
    char16_t beforePrevious_ = 0;
};

} // namespace html

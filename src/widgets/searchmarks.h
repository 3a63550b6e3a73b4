#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

struct _xmlNode;
class QTextDocument;

namespace widgets {

// The search marks of a shown page (the coloured spans the highlighting and the find put into the
// tree), given to Qt as character formats instead of markup. Qt turns every element of a page it
// parses into a node of several hundred bytes, so a page with 160,000 marks took gigabytes for a
// moment each time it was shown again; laid over the page already shown, the marks cost a few
// bytes each and the page is not parsed again.
//
// While the page is written, the visible text (every character but white space) is collected with
// the marks as stretches of it; apply() finds that text in the laid-out document and formats the
// marks there.
class SearchMarks {
public:
    struct Mark {
        int start = 0; // in the visible text
        int end = 0;
        quint8 colour = 0;   // 0 red, 1 blue, 2 green: the first, second and third word
        bool onCode = false; // in a code paragraph: white text on the mark's colour
        bool operator==(const Mark&) const = default;
    };

    // The colour of a search mark (see Mark::colour), or -1 when node is none: a span whose only
    // attribute is a mark's background, holding nothing but text and further marks.
    static int markColour(const _xmlNode* node);

    // Appends the visible characters of a text (UTF-8).
    void addText(const char* utf8);
    // Opens a mark at the present end of the visible text; close(index) ends it there.
    int open(int colour, bool onCode);
    void close(int index);

    const std::vector<Mark>& marks() const { return marks_; }
    // How many visible characters the page holds.
    int visibleSize() const { return int(visible_.size()); }

    // Formats the marks that applied (those already on document, in this order) does not hold;
    // false, with the document unchanged, when that cannot give the page these marks: an applied
    // mark is gone, a new one overlaps an applied one or has no visible character, or the
    // document's text is not the collected text.
    bool apply(QTextDocument* document, const std::vector<Mark>& applied) const;

private:
    std::u16string visible_;
    std::vector<Mark> marks_;
};

} // namespace widgets

#pragma once

#include <QByteArray>
#include <libxml/tree.h>
#include <vector>

namespace html {

// Parses an HTML fragment for pasting into a document: start and end tags with attributes,
// text with character references, comments. It builds the nodes directly (a full parse per
// paste would dominate marking thousands of words). As in a browser, a stray </p> makes an
// empty paragraph and other stray end tags are dropped; open elements close at the end.
class FragmentParser {
public:
    // The top-level nodes, created in doc and not linked anywhere.
    static std::vector<xmlNode*> parse(xmlDoc* doc, const QByteArray& utf8);
};

} // namespace html

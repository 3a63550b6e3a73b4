#pragma once

#include <QByteArray>
#include <libxml/tree.h>

// Small operations on the libxml2 tree. Nodes are linked by hand: libxml2's own sibling
// functions merge adjacent text nodes and free the one passed in, which would leave the text
// index pointing at freed memory.
namespace html::dom {

void linkBefore(xmlNode* node, xmlNode* ref);
void linkAfter(xmlNode* node, xmlNode* ref);
void appendChild(xmlNode* parent, xmlNode* node);
// Unlinks and frees a node with its subtree.
void remove(xmlNode* node);

// Whether b is a or lies inside it.
bool contains(const xmlNode* a, const xmlNode* b);
bool isElement(const xmlNode* node, const char* name);
QByteArray attribute(const xmlNode* node, const char* name);
xmlNode* findElement(xmlNode* root, const char* name);

// A text node's content as the index sees it: the bytes a lazy split has already moved on
// are skipped (their count lives in _private until the node is compacted).
int skipOf(const xmlNode* node);
void setSkip(xmlNode* node, int skip);
const char* textOf(const xmlNode* node);
// Replaces a text node's content with a copy of the given bytes and drops its skip.
void setText(xmlNode* node, const char* bytes, int length);

// One character of UTF-8 at p (p < end): its length in bytes and its code point. A byte that
// does not start a well-formed sequence stands alone as U+FFFD, so a malformed text never
// leads a reader past its end. The text index and its offset maps all read through this.
int utf8Char(const unsigned char* p, const unsigned char* end, char32_t& cp);

// UTF-8 bytes covering the first `units` UTF-16 units of text.
int utf8Bytes(const char* text, int units);
// UTF-16 units of `bytes` bytes of UTF-8.
int utf16Units(const char* text, int bytes);

} // namespace html::dom

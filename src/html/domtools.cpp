/*
 * Implements the tree helpers. Sibling linking is written out by hand, so text nodes are never
 * merged or freed. Also here are subtree lookup, attribute reading, the per-node skip count that
 * lazy splits keep in _private, and UTF-8 stepping that converts between byte offsets and UTF-16
 * unit counts. textOf applies the skip so callers see only the bytes not yet moved on, and setText
 * clears it. utf8Bytes and utf16Units both step through utf8Char, so they count a malformed byte
 * the same way.
 */
#include "domtools.h"

#include <cstdint>
#include <cstring>

namespace html::dom {

// The node must already be unlinked, because its old neighbours are not updated. When ref was the
// first child, the parent's children pointer moves to node.
void linkBefore(xmlNode* node, xmlNode* ref) {
    node->parent = ref->parent;
    node->prev = ref->prev;
    node->next = ref;
    if (ref->prev)
        ref->prev->next = node;
    else if (ref->parent)
        ref->parent->children = node;
    ref->prev = node;
}

// Mirrors linkBefore: when ref was the last child, the parent's last pointer moves to node.
void linkAfter(xmlNode* node, xmlNode* ref) {
    node->parent = ref->parent;
    node->prev = ref;
    node->next = ref->next;
    if (ref->next)
        ref->next->prev = node;
    else if (ref->parent)
        ref->parent->last = node;
    ref->next = node;
}

void appendChild(xmlNode* parent, xmlNode* node) {
    node->parent = parent;
    node->next = nullptr;
    node->prev = parent->last;
    // An empty parent gets node as both its first and its last child.
    if (parent->last)
        parent->last->next = node;
    else
        parent->children = node;
    parent->last = node;
}

void remove(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Walks up from b through its parents, so the cost is b's depth; a null b gives false.
bool contains(const xmlNode* a, const xmlNode* b) {
    for (; b; b = b->parent)
        if (a == b)
            return true;
    return false;
}

bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Names match without regard to case, and the value joins the content of each of the attribute's
// child nodes. A missing attribute and an empty one both come back empty.
QByteArray attribute(const xmlNode* node, const char* name) {
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (a->name && qstricmp(reinterpret_cast<const char*>(a->name), name) == 0) {
            QByteArray value;
            for (const xmlNode* c = a->children; c; c = c->next)
                if (c->content)
                    value += reinterpret_cast<const char*>(c->content);
            return value;
        }
    }
    return {};
}

// Searches depth-first in document order over root and its following siblings, descending only
// into element and document nodes; the name must match exactly.
xmlNode* findElement(xmlNode* root, const char* name) {
    for (xmlNode* n = root; n; n = n->next) {
        if (isElement(n, name))
            return n;
        if (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE)
            if (xmlNode* found = findElement(n->children, name))
                return found;
    }
    return nullptr;
}

// The count is held in the pointer-sized _private field itself, so a node whose _private is null
// reads as a skip of 0.
int skipOf(const xmlNode* node) {
    return int(reinterpret_cast<std::intptr_t>(node->_private));
}

void setSkip(xmlNode* node, int skip) {
    node->_private = reinterpret_cast<void*>(std::intptr_t(skip));
}

// Null content yields a static empty string, so callers can run strlen on the result without a
// check.
const char* textOf(const xmlNode* node) {
    static const char empty[] = "";
    if (!node->content)
        return empty;
    return reinterpret_cast<const char*>(node->content) + skipOf(node);
}

void setText(xmlNode* node, const char* bytes, int length) {
    // xmlNodeSetContentLen frees the old content before copying: never hand it its own bytes.
    const QByteArray copy(bytes, length);
    xmlNodeSetContentLen(node, reinterpret_cast<const xmlChar*>(copy.constData()), length);
    setSkip(node, 0);
}

// Lead bytes C0, C1 and F5 to FF get no length and become U+FFFD. Example: E2 82 AC builds 0x2 to
// 0x82 to 0x20AC, passes the checks and returns 3.
int utf8Char(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char c = *p;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int length = 0;
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
        min = 0x10000;
    }
    // A bad lead byte or truncated sequence consumes one byte only, so the next call starts again
    // on the byte after it.
    if (length == 0 || end - p < length) {
        cp = 0xFFFD;
        return 1;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below min 0x800), values past U+10FFFF and
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    return length;
}

// Stops at the terminating NUL even if units remain. A supplementary character counts two units,
// so asking for 1 unit of a 4-byte character returns 4 bytes.
int utf8Bytes(const char* text, int units) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    int bytes = 0;
    while (units > 0 && p + bytes < end) {
        char32_t cp = 0;
        bytes += utf8Char(p + bytes, end, cp);
        units -= cp > 0xFFFF ? 2 : 1;
    }
    return bytes;
}

// A sequence cut off by the limit counts one unit per byte: the first 2 bytes of E2 82 AC give 2
// units.
int utf16Units(const char* text, int bytes) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + bytes;
    int units = 0;
    while (p < end) {
        char32_t cp = 0;
        p += utf8Char(p, end, cp);
        units += cp > 0xFFFF ? 2 : 1;
    }
    return units;
}

} // namespace html::dom

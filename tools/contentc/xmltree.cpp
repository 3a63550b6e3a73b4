/*
 * Wraps libxml2 parsing in an owning Tree and adds small helpers for walking elements, attributes
 * and text, each of which accepts a null node. The constructor parses without network access and
 * turns a failed parse, or a document with no root element, into std::runtime_error carrying
 * libxml2's last message. When the document has a DTD subset, it then runs ExpansionCount over the
 * nodes to refuse text that would exceed the limit once entities are expanded. ExpansionCount
 * caches each entity's size in a hash, so a shared entity is measured once and a self-referencing
 * entity counts as over the limit.
 */
#include "xmltree.h"

#include <QHash>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <stdexcept>

namespace content::xml {

namespace {

// Counts the characters of a document's text with every entity reference expanded, without
// expanding anything: each entity is measured once. Stops as soon as the count passes the limit.
class ExpansionCount {
public:
    ExpansionCount(xmlDoc* doc, qint64 limit) : doc_(doc), limit_(limit) {}

    // add() pins total_ at limit_ + 1 once the limit is passed, so over() stays true and further
    // additions cannot grow the total.
    bool over() const { return total_ > limit_; }

    void nodes(const xmlNode* node) {
        for (; node && !over(); node = node->next)
            add(size(node));
    }

private:
    // Marks an entity whose size is still being computed; meeting the marker again means the
    // entity refers back to itself, directly or through other entities.
    static constexpr qint64 measuring = -1;

    // Example with limit_ 100: a total of 90 plus 20 becomes 101, and every later addition leaves
    // it at 101.
    void add(qint64 n) { total_ = n < 0 || total_ + n > limit_ ? limit_ + 1 : total_ + n; }

    // The expanded size of one node and everything below it, at most just over the limit.
    qint64 size(const xmlNode* node) {
        // Only text, CDATA, entity references and elements count; the DTD node, comments and
        // processing instructions fall to the default case and add nothing.
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            return node->content ? xmlStrlen(node->content) : 0;
        case XML_ENTITY_REF_NODE:
            return entity(xmlGetDocEntity(doc_, node->name));
        case XML_ELEMENT_NODE: {
            qint64 n = 0;
            // Attribute values are counted as well, since entity references inside them also
            // expand.
            for (const xmlAttr* a = node->properties; a && n <= limit_; a = a->next)
                n += list(a->children);
            return n + list(node->children);
        }
        default:
            return 0;
        }
    }

    qint64 list(const xmlNode* node) {
        qint64 n = 0;
        // Stops once n passes limit_, so a long list of siblings is not walked to its end.
        for (; node && n <= limit_; node = node->next)
            n += size(node);
        return n;
    }

    qint64 entity(xmlEntity* e) {
        if (!e)
            return 0;
        // With the cache, an entity of 10 characters referenced 1000 times is measured once and
        // counted 1000 × 10 = 10000.
        const auto known = sizes_.constFind(e);
        if (known != sizes_.constEnd())
            return known.value() == measuring ? limit_ + 1 : known.value(); // a loop never ends
        // The marker goes in before descending, so a recursive reference back to this entity finds
        // it and is counted as over the limit.
        sizes_.insert(e, measuring);
        qint64 n = 0;
        // A predefined entity counts its content's length, an entity libxml2 has parsed counts its
        // child nodes, and any other entity has its raw content scanned for nested references.
        if (e->etype == XML_INTERNAL_PREDEFINED_ENTITY)
            n = e->content ? xmlStrlen(e->content) : 0;
        else if (e->children)
            n = list(e->children);
        else if (e->content)
            n = unparsed(e->content);
        // Replaces the marker with the final size; a size over the limit is cached as it is, so
        // every later reference also pushes the total over.
        sizes_.insert(e, n);
        return n;
    }

    // An entity's replacement text that libxml2 has not parsed: its characters, and for each
    // reference in it the entity's size.
    qint64 unparsed(const xmlChar* text) {
        qint64 n = 0;
        for (const xmlChar* p = text; *p && n <= limit_;) {
            // A reference runs from '&' to the next ';'. A character reference (&#...;), or an '&'
            // with no later ';', counts one per character. For example, "a&b;c" with b of size 3
            // gives 1 + 3 + 1 = 5.
            const xmlChar* end = *p == '&' ? xmlStrchr(p, ';') : nullptr;
            if (end && p[1] != '#') {
                // The name is copied out so it can be looked up; an unknown name gives a null
                // entity, which counts 0.
                xmlChar* name = xmlStrndup(p + 1, int(end - p - 1));
                n += entity(xmlGetDocEntity(doc_, name));
                xmlFree(name);
                p = end + 1;
            } else {
                ++n;
                ++p;
            }
        }
        return n;
    }

    xmlDoc* doc_;
    qint64 limit_;
    qint64 total_ = 0;
    QHash<const xmlEntity*, qint64> sizes_;
};

} // namespace

Tree::Tree(const QByteArray& bytes, const QString& name, qint64 textLimit) {
    // NONET keeps the parser off the network, NOERROR and NOWARNING keep libxml2 from printing,
    // and NOCDATA merges CDATA into text. Without NOENT, entity references stay in the tree as
    // references.
    doc_ = xmlReadMemory(bytes.constData(), int(bytes.size()), name.toUtf8().constData(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    if (!doc_ || !xmlDocGetRootElement(doc_)) {
        const xmlError* e = xmlGetLastError();
        // Falls back to "not XML" when libxml2 leaves no error message.
        const std::string why = e && e->message ? QString::fromUtf8(e->message).trimmed().toStdString() : "not XML";
        if (doc_)
            xmlFreeDoc(doc_);
        doc_ = nullptr;
        throw std::runtime_error(why);
    }
    // Only a document with entities of its own can grow on expansion.
    if (doc_->intSubset || doc_->extSubset) {
        ExpansionCount count(doc_, textLimit);
        count.nodes(doc_->children);
        if (count.over()) {
            xmlFreeDoc(doc_);
            doc_ = nullptr;
            // The limit is reported in whole MiB, rounded down: the default of 16 × 1024 × 1024
            // reads "16 MiB".
            throw std::runtime_error("its entities expand to more than " + std::to_string(textLimit / (1024 * 1024)) +
                                     " MiB of text");
        }
    }
}

Tree::~Tree() {
    if (doc_)
        xmlFreeDoc(doc_);
}

xmlNode* Tree::root() const {
    return xmlDocGetRootElement(doc_);
}

// False for a null node and for any node that is not an element.
bool is(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

QString name(const xmlNode* node) {
    return node && node->name ? QString::fromUtf8(reinterpret_cast<const char*>(node->name)) : QString();
}

QString attribute(const xmlNode* node, const char* name) {
    if (!node)
        return {};
    // xmlGetProp returns an allocated copy that must be released with xmlFree; a missing attribute
    // gives a null QString.
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    if (!value)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return s;
}

xmlNode* child(const xmlNode* node, const char* name) {
    if (!node)
        return nullptr;
    // Returns only the first matching element child; text and other nodes are skipped by is().
    for (xmlNode* c = node->children; c; c = c->next)
        if (is(c, name))
            return c;
    return nullptr;
}

QList<xmlNode*> children(const xmlNode* node, const char* name) {
    QList<xmlNode*> list;
    if (!node)
        return list;
    for (xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (!name || xmlStrcmp(c->name, BAD_CAST name) == 0))
            list.append(c);
    return list;
}

QString text(const xmlNode* node) {
    if (!node)
        return {};
    // xmlNodeGetContent concatenates the text of every descendant, with entity references
    // expanded.
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return s;
}

} // namespace content::xml

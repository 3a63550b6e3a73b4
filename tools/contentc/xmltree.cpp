#include "xmltree.h"

#include <libxml/parser.h>
#include <stdexcept>

namespace content::xml {

Tree::Tree(const QByteArray& bytes, const QString& name) {
    doc_ = xmlReadMemory(bytes.constData(), int(bytes.size()), name.toUtf8().constData(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    if (!doc_ || !xmlDocGetRootElement(doc_)) {
        const xmlError* e = xmlGetLastError();
        const std::string why = e && e->message ? QString::fromUtf8(e->message).trimmed().toStdString() : "not XML";
        if (doc_)
            xmlFreeDoc(doc_);
        doc_ = nullptr;
        throw std::runtime_error(why);
    }
}

Tree::~Tree() {
    if (doc_)
        xmlFreeDoc(doc_);
}

xmlNode* Tree::root() const {
    return xmlDocGetRootElement(doc_);
}

bool is(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

QString name(const xmlNode* node) {
    return node && node->name ? QString::fromUtf8(reinterpret_cast<const char*>(node->name)) : QString();
}

QString attribute(const xmlNode* node, const char* name) {
    if (!node)
        return {};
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
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return s;
}

} // namespace content::xml

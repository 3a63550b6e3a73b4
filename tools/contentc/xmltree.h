#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <libxml/tree.h>

namespace content::xml {

// A parsed XML document (libxml2), freed with the object. Parsing never reads the network; a
// document that is not well-formed throws std::runtime_error with libxml2's message. Entities stay
// references in the tree (their text is expanded wherever text is read), so a document whose text
// would take more than textLimit characters with every entity expanded is refused as well.
class Tree {
public:
    static constexpr qint64 defaultTextLimit = 16 * 1024 * 1024;

    Tree(const QByteArray& bytes, const QString& name, qint64 textLimit = defaultTextLimit);
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    xmlNode* root() const;

private:
    xmlDoc* doc_ = nullptr;
};

bool is(const xmlNode* node, const char* name);
QString name(const xmlNode* node);
QString attribute(const xmlNode* node, const char* name);
xmlNode* child(const xmlNode* node, const char* name);
QList<xmlNode*> children(const xmlNode* node, const char* name = nullptr);
// The text of a node and everything below it.
QString text(const xmlNode* node);

} // namespace content::xml

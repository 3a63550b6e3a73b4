#pragma once

#include "referencecontext.h"
#include "typename.h"

#include <QSet>
#include <QString>
#include <libxml/tree.h>

namespace content {

// Writes the documentation elements of the ECMA format as HTML: paragraphs, lists and tables, code,
// notes, crefs as links to the pages they name (plain text where the import has none), types as the
// source gives them with each part linked. Placeholder texts ("To be added.") are left out.
class DocsWriter {
public:
    DocsWriter(const ReferenceContext& c, const QString& pageNumber, const QString& typeCref)
        : c_(c), pageNumber_(pageNumber), typeCref_(typeCref) {}

    QSet<QString> attributions; // "from|licence"

    void children(const xmlNode* node, PageText& out);
    // Children that stand as a block of their own: bare text gets a paragraph around it.
    void blocks(const xmlNode* node, PageText& out);
    // Children whose paragraphs run on inside an enclosing block or a table cell.
    void inlineChildren(const xmlNode* node, PageText& out);
    void see(const QString& cref, const QString& fallback, PageText& out);
    void type(const TypeName& type, PageText& out);
    void link(const LinkTarget& to, const QString& label, PageText& out);
    const QString& pageNumber() const { return pageNumber_; }

    // "Draws it." for a summary as text, crefs named; empty for a placeholder.
    static QString plainText(const ReferenceContext& c, const xmlNode* node);
    // No text, or only the archive's "To be added" stub.
    static bool placeholder(const QString& text);
    static bool stub(const QString& text);
    static QString labelOf(const QString& cref);
    // The link key of an overload cref with its parameters ("M:A.B.C(System.Int32)"), or empty.
    static QString overloadKey(const QString& cref);

private:
    void write(const xmlNode* n, PageText& out);
    void list(const xmlNode* n, PageText& out);

    const ReferenceContext& c_;
    QString pageNumber_;
    QString typeCref_;
};

} // namespace content

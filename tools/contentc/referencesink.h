#pragma once

#include "storemodel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace content {

class CodeHighlighter;

// Where a page of the imported reference lies: its number, its document folder and how a link to it
// reads.
struct LinkTarget {
    LinkTarget(QString number = {}, QString folder = {}, QString label = {}, QString anchor = {})
        : xxbh(std::move(number)), folder(std::move(folder)), label(std::move(label)), anchor(std::move(anchor)) {}
    QString xxbh;
    QString folder;
    QString label;
    QString anchor; // a place on the page ("o2": the second overload)
};

// The HTML of a page being written and the plain text searched beside it.
struct PageText {
    QString html;
    QString plain;
    bool hasCode = false;

    void text(const QString& t);   // escaped into the page, and searched
    void tag(const QString& html); // markup only
    void block();                  // a break between blocks in the searched text
    void code(const QString& language, const QString& code, CodeHighlighter* highlighter);
    void link(const LinkTarget& to, const QString& label);
};

// A problem met while importing: the archive, the entry in it (empty for the whole archive) and why.
struct ImportProblem {
    QString archive;
    QString entry;
    QString message;
    QString toString() const;
};

// Turns the imported reference into rows and documents of the store model, as the content compiler
// does for its sources: rows of one centre table in number order, documents in GBK, index terms.
// Documents go to a file sink, so that a large import need not hold them all.
class ReferenceSink {
public:
    using FileSink = std::function<void(const StoreFile&)>;
    ReferenceSink(StoreModel& model, const QString& table, FileSink files);

    const QString& table() const { return table_; }
    // A catalogue entry without a document.
    void addChapter(const QString& xxbh, const QString& title);
    // An entry with its page. The page's body is completed with the given footer line.
    void addDocument(const QString& xxbh, const QString& title, const QString& folder, const PageText& page,
                     const QStringList& keywords, const QString& keyword = {}, const QString& explanation = {});
    void addIndexTerm(const QString& term);
    // A name a developer types for an entry: an index term, and a row of the centre's term table
    // (rank: 0 the entry's own name, 1 another name of it, 2 a member reached through a derived type).
    void addTerm(const QString& term, const QString& xxbh, int rank);
    // Puts the rows in number order and the index terms into the model.
    void finish();

    // A link from any document of the store to the document of a target.
    static QString href(const LinkTarget& target);
    // The style sheet the documents of a folder share, beside them.
    static QString styleSheetName();

private:
    StoreModel& model_;
    QString table_;
    FileSink files_;
    QList<CentreRow> rows_;
    QStringList terms_;
    QSet<QString> seenTerms_;
    QList<TermRow> termRows_;
    QHash<QString, int> seenTermRows_; // key and number → row
    QSet<QString> styledFolders_;
};

} // namespace content

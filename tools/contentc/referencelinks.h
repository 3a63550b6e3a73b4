#pragma once

#include "referencesink.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace content {

// The names of the imported reference as the demo's pages write them, and the pages they lead to:
// a type by its full name ("System.Data.DataTable") or, for the .NET class library, as code writes
// it ("DataTable", "Environment.SpecialFolder", "List" for List<T>), each optionally followed by
// one of its members ("Page.IsPostBack"). The other class libraries' types are linked by their full
// names only: their short names ("Text", "Base64") are everyday words in the tutorials.
//
// A short name that several namespaces hold means the one an ASP.NET page would use: the first of
// System.Web.UI.WebControls, System.Web.UI, System.Web, System.Data, System (each with the
// namespaces below it), then any other; within one of these the namespace nearest to it, then a
// type without generic parameters, then the namespaces' names in order. For Type.Member the first
// such type that has the member is meant.
class ReferenceLinks {
public:
    ReferenceLinks() = default;
    // The link targets the reference import registered (keys "T:", "P:", "M:", "E:", "F:" count).
    explicit ReferenceLinks(const QHash<QString, LinkTarget>& targets);

    bool isEmpty() const { return types_.isEmpty(); }
    // The page a name means, or null; isType tells a type from a member.
    const LinkTarget* find(const QString& name, bool* isType = nullptr) const;

    enum class Block {
        Text,  // escaped text with inline markup; quoted text in inline code is a string
        Code,  // a coloured line of C# or VB
        Markup // a coloured line of a page (server controls, directives, server code)
    };
    // The kind of block a code language's lines are, or none for a language whose names are not
    // .NET's (SQL, JavaScript) or that is not coloured.
    static std::optional<Block> codeBlock(const QString& language);
    // Rendered HTML of a block with its names linked: whole names only, each target once in the
    // block (linked carries what the block has linked so far, for blocks of several lines), never in
    // a string or a comment. A type is not linked where it cannot be meant: assigned to, as an
    // attribute ("Trace=\"true\""), or followed by something that is none of its members
    // ("Trace.Warn": Page's Trace); in code also a name declared after a type ("string Content"), a
    // call ("Hash(x)"; "new DataTable(" is one) or an index ("Application[...]"). Links are written
    // relative to pageFolder ("orvane/1012101300", "/"-separated from the store root).
    QString link(const QString& html, Block block, const QString& pageFolder, QSet<QString>& linked) const;

    // A link from a page in pageFolder to a target's page.
    static QString href(const QString& pageFolder, const LinkTarget& target);

private:
    struct Candidate {
        QString cref;
        int rank = 0;
    };
    const LinkTarget* member(const QString& typeCref, const QString& name) const;
    const LinkTarget* type(const QString& cref) const;

    QHash<QString, LinkTarget> targets_;
    QHash<QString, QList<Candidate>> types_; // by short name, the meant one first
};

// The reference links a page of the demo gets: which names, and where the page lies.
struct PageLinks {
    const ReferenceLinks& links;
    QString folder;
};

} // namespace content

#pragma once

#include "referencesink.h"
#include "storemodel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace content {

class CodeHighlighter;

// Imports the reference that Debian's documentation packages install (their folder, by default
// /usr/lib/monodoc/sources): the class library (netdocs.zip), the compiler errors (cs-errors.zip),
// the language standard (ecma334.zip) and every other class library that a "*.source" file there
// names as ECMA documentation (the Mono and Novell libraries, Json.NET, NUnit ...), each a branch of
// the technology centre. The archives are only read. A missing or damaged archive or source file, or
// a broken entry in an archive, is a problem named in problems(); the rest is imported.
class ReferenceImporter {
public:
    using Progress = std::function<void(const QString& stage, int done, int total)>;

    struct Counts {
        int libraries = 0; // class library branches
        int namespaces = 0;
        int types = 0;
        int members = 0;
        int errors = 0;
        int clauses = 0;
    };

    // A class library branch: its archive and the number of its level-1 entry.
    struct Library {
        QString archive;
        QString number;
    };

    explicit ReferenceImporter(const QString& folder, CodeHighlighter* highlighter = nullptr);
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Adds the branches to the model's technology centre and its index terms; documents go to files.
    // Throws std::runtime_error when the model already has entries where the branches go.
    void import(StoreModel& model, const ReferenceSink::FileSink& files);

    const QList<ImportProblem>& problems() const { return problems_; }
    Counts counts() const { return counts_; }
    // The class library branches of the last import that had an archive to read.
    const QList<Library>& libraries() const { return libraries_; }
    // Every page of the last import that a link can name, by link key ("T:System.Data.DataTable").
    const QHash<QString, LinkTarget>& targets() const { return targets_; }

    static QString defaultFolder();
    // The numbers of the first three branches' level-1 entries.
    static QString classLibraryNumber();
    static QString compilerErrorsNumber();
    static QString languageStandardNumber();
    // The number of a class library branch: the archive's own for one the importer knows, the next
    // free one otherwise (in the order of the archives' names).
    static QString branchNumber(int segment);

private:
    // The class library archives the source files name, netdocs.zip first, each with its number.
    QList<Library> classLibraries(QList<ImportProblem>& problems) const;

    QString folder_;
    CodeHighlighter* highlighter_;
    Progress progress_;
    QList<ImportProblem> problems_;
    Counts counts_;
    QList<Library> libraries_;
    QHash<QString, LinkTarget> targets_;
};

} // namespace content

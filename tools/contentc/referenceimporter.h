#pragma once

#include "referencesink.h"
#include "storemodel.h"

#include <QList>
#include <QString>
#include <functional>

namespace content {

class CodeHighlighter;

// Imports the reference that Debian's documentation package installs (its folder, by default
// /usr/lib/monodoc/sources): the class library (netdocs.zip), the compiler errors (cs-errors.zip)
// and the language standard (ecma334.zip), each a branch of the technology centre. The archives
// are only read. A missing or damaged archive, or a broken entry in one, is a problem named in
// problems(); the rest is imported.
class ReferenceImporter {
public:
    using Progress = std::function<void(const QString& stage, int done, int total)>;

    struct Counts {
        int namespaces = 0;
        int types = 0;
        int members = 0;
        int errors = 0;
        int clauses = 0;
    };

    explicit ReferenceImporter(const QString& folder, CodeHighlighter* highlighter = nullptr);
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Adds the branches to the model's technology centre and its index terms; documents go to files.
    // Throws std::runtime_error when the model already has entries where the branches go.
    void import(StoreModel& model, const ReferenceSink::FileSink& files);

    const QList<ImportProblem>& problems() const { return problems_; }
    Counts counts() const { return counts_; }

    static QString defaultFolder();
    // The numbers of the three branches' level-1 entries.
    static QString classLibraryNumber();
    static QString compilerErrorsNumber();
    static QString languageStandardNumber();

private:
    QString folder_;
    CodeHighlighter* highlighter_;
    Progress progress_;
    QList<ImportProblem> problems_;
    Counts counts_;
};

} // namespace content

#include "referenceimporter.h"

#include "classlibrary.h"
#include "compilererrors.h"
#include "languagestandard.h"
#include "layout.h"
#include "referencecontext.h"
#include "ziparchive.h"

#include <QFileInfo>
#include <memory>
#include <stdexcept>

namespace content {

namespace {
const QString centre = QStringLiteral("jszx");
// The branches follow the demo's chapters of the technology centre.
QString branch(int segment) {
    return layout::centre(centre)->prefix + QString::number(segment);
}
} // namespace

ReferenceImporter::ReferenceImporter(const QString& folder, CodeHighlighter* highlighter)
    : folder_(folder), highlighter_(highlighter) {}

QString ReferenceImporter::defaultFolder() {
    return QStringLiteral("/usr/lib/monodoc/sources");
}

QString ReferenceImporter::classLibraryNumber() {
    return branch(31);
}

QString ReferenceImporter::compilerErrorsNumber() {
    return branch(32);
}

QString ReferenceImporter::languageStandardNumber() {
    return branch(33);
}

void ReferenceImporter::import(StoreModel& model, const ReferenceSink::FileSink& files) {
    for (const CentreRow& row : model.table(centre).rows)
        for (const QString& number : {classLibraryNumber(), compilerErrorsNumber(), languageStandardNumber()})
            if (row.xxbh.startsWith(number))
                throw std::runtime_error("the technology centre already has entry " + row.xxbh.toStdString() +
                                         " where the imported reference goes");
    ReferenceSink sink(model, centre, files);
    ReferenceContext context{sink, highlighter_, progress_, {}, {}};

    const auto open = [&](const QString& name) -> std::unique_ptr<ZipArchive> {
        const QString path = folder_ + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path)) {
            context.problem(name, {}, QStringLiteral("archive not found in %1").arg(folder_));
            return nullptr;
        }
        try {
            return std::make_unique<ZipArchive>(path);
        } catch (const std::exception& e) {
            context.problem(name, {}, QString::fromUtf8(e.what()));
            return nullptr;
        }
    };

    // Every branch registers its link targets before any page is written, so that pages of one may
    // link to another.
    const auto netdocs = open(QStringLiteral("netdocs.zip"));
    const auto errors = open(QStringLiteral("cs-errors.zip"));
    const auto standard = open(QStringLiteral("ecma334.zip"));
    ClassLibrary library(context, QStringLiteral("netdocs.zip"), classLibraryNumber());
    CompilerErrors compilerErrors(context, QStringLiteral("cs-errors.zip"), compilerErrorsNumber());
    LanguageStandard languageStandard(context, QStringLiteral("ecma334.zip"), languageStandardNumber());
    if (netdocs)
        library.collect(*netdocs);
    if (errors)
        compilerErrors.collect(*errors);
    if (standard)
        languageStandard.collect(*standard);
    if (netdocs)
        library.write(*netdocs);
    if (errors)
        compilerErrors.write();
    if (standard)
        languageStandard.write(*standard);
    sink.finish();

    problems_ = context.problems;
    counts_.namespaces = library.namespaceCount();
    counts_.types = library.typeCount();
    counts_.members = library.memberCount();
    counts_.errors = compilerErrors.count();
    counts_.clauses = languageStandard.count();
}

} // namespace content

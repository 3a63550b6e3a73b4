/*
 * Reads the reference archives in one folder and adds them to a StoreModel as branches of a single
 * centre table. classLibraries reads the "*.source" files to learn which archives are ECMA class
 * libraries and gives each one a branch number. import refuses to run if the table already has
 * rows under those numbers, then opens every archive and works in two passes through a
 * ReferenceContext: first every ClassLibrary, CompilerErrors and LanguageStandard collects its
 * link targets, then each writes its pages through one ReferenceSink. After sink.finish, the
 * problems, counts, libraries and targets of the run are kept in the members.
 */
#include "referenceimporter.h"

#include "classlibrary.h"
#include "compilererrors.h"
#include "languagestandard.h"
#include "referencecontext.h"
#include "referencesources.h"
#include "store/layout.h"
#include "xmltree.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <stdexcept>
#include <vector>

namespace content {

namespace {
const QString centre = QStringLiteral("jszx");
const QString netdocsArchive = QStringLiteral("netdocs.zip");
const QString errorsArchive = QStringLiteral("cs-errors.zip");
const QString standardArchive = QStringLiteral("ecma334.zip");
// A source file is a few lines; anything much larger is not one.
constexpr qint64 sourceFileLimit = 1024 * 1024;
// The last level-1 segment of a centre.
constexpr int lastSegment = 99;

// "basefile" names an archive beside the source file, never a path.
bool plainFileName(const QString& name) {
    // Rejects empty, ".", "..", any slash and NUL, so that folder_ + '/' + name + ".zip" names a
    // file directly inside the folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\0'));
}
} // namespace

ReferenceImporter::ReferenceImporter(const QString& folder, CodeHighlighter* highlighter)
    : folder_(folder), highlighter_(highlighter) {}

QString ReferenceImporter::defaultFolder() {
    return QStringLiteral("/usr/lib/monodoc/sources");
}

// The centre's prefix followed by the segment in decimal with no padding: segment 12 gives the
// prefix followed by "12".
QString ReferenceImporter::branchNumber(int segment) {
    // The branches follow the demo's chapters of the technology centre.
    return store::layout::centre(centre)->prefix + QString::number(segment);
}

QString ReferenceImporter::classLibraryNumber() {
    // sourceArchive gives segment 0 for an archive it does not know (see classLibraries), so these
    // three numbers come from its fixed table.
    return branchNumber(sourceArchive(netdocsArchive).segment);
}

QString ReferenceImporter::compilerErrorsNumber() {
    return branchNumber(sourceArchive(errorsArchive).segment);
}

QString ReferenceImporter::languageStandardNumber() {
    return branchNumber(sourceArchive(standardArchive).segment);
}

QList<ReferenceImporter::Library> ReferenceImporter::classLibraries(QList<ImportProblem>& problems) const {
    // Which archives are ECMA class libraries the source files say; netdocs.zip is one without them.
    QStringList archives = {netdocsArchive};
    const QDir dir(folder_);
    // QDir::System also lists FIFOs, devices and sockets, so the check below reports them instead
    // of passing over them silently.
    const QStringList sourceFiles = dir.entryList({QStringLiteral("*.source")}, QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : sourceFiles) {
        const QFileInfo info(dir.filePath(name));
        QFile file(info.filePath());
        // Only a regular file of a source file's size is read: a FIFO or a device would never end.
        if (!info.isFile() || info.size() > sourceFileLimit || !file.open(QIODevice::ReadOnly)) {
            problems.append({name, {}, QStringLiteral("not a readable source file")});
            continue;
        }
        try {
            // Reading stops at the limit even if the file grew after the size check.
            const xml::Tree tree(file.read(sourceFileLimit), name);
            for (const xmlNode* source : xml::children(tree.root(), "source")) {
                const QString provider = xml::attribute(source, "provider");
                const QString base = xml::attribute(source, "basefile");
                const QString archive = base + QStringLiteral(".zip");
                // Files of these kinds are read by import itself from the two fixed archives. A
                // known archive is skipped quietly here; any other archive of these kinds is
                // reported.
                if (provider == QLatin1String("error") || provider == QLatin1String("ecmaspec")) {
                    if (sourceArchive(archive).segment == 0)
                        problems.append({name, base,
                                         QStringLiteral("only cs-errors and ecma334 are imported of the "
                                                        "kind “%1”")
                                             .arg(provider)});
                    continue;
                }
                if (provider != QLatin1String("ecma")) {
                    problems.append(
                        {name, base, QStringLiteral("documentation of the kind “%1” is not imported").arg(provider)});
                    continue;
                }
                // This is checked before the archive is listed, so a path never reaches open() in
                // import.
                if (!plainFileName(base)) {
                    problems.append({name, base, QStringLiteral("basefile is not a file name")});
                    continue;
                }
                if (archive == errorsArchive || archive == standardArchive) {
                    problems.append({name, base, QStringLiteral("not a class library")});
                    continue;
                }
                // A basefile that several source files name is listed once.
                if (!archives.contains(archive))
                    archives.append(archive);
            }
        } catch (const std::exception& e) {
            // A malformed source file is reported, and any archives already listed from it stay
            // listed.
            problems.append({name, {}, QString::fromUtf8(e.what())});
        }
    }

    // Known archives keep their numbers; the others take the free ones in name order.
    QList<Library> libraries;
    // Every known segment is reserved, even for an archive missing from this folder, so an unknown
    // library never takes a known archive's number.
    QSet<int> taken;
    for (const SourceArchive& known : knownSourceArchives())
        taken.insert(known.segment);
    QStringList unknown;
    for (const QString& archive : std::as_const(archives)) {
        const int segment = sourceArchive(archive).segment;
        if (segment != 0)
            libraries.append({archive, branchNumber(segment)});
        else
            unknown.append(archive);
    }
    // Numbers compare as strings, so the branch of segment 10 sorts ahead of that of segment 9.
    std::sort(libraries.begin(), libraries.end(),
              [](const Library& a, const Library& b) { return a.number < b.number; });
    // Case-insensitive name order decides which unknown archive gets the lower segment: "a.zip"
    // comes before "B.zip".
    std::sort(unknown.begin(), unknown.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Example: if the first free segment is 20 and 20 and 21 are taken, the first unknown archive
    // gets 22 and the next one 23.
    int segment = firstFreeSegment();
    for (const QString& archive : std::as_const(unknown)) {
        while (taken.contains(segment))
            ++segment;
        // Every archive after this point is also beyond the limit, so each one is reported and
        // left out.
        if (segment > lastSegment) {
            problems.append({archive, {}, QStringLiteral("no branch number left in the technology centre")});
            continue;
        }
        taken.insert(segment);
        libraries.append({archive, branchNumber(segment)});
    }
    return libraries;
}

// The check runs before anything is written. It matches by prefix, so any row at or below a
// branch's number stops the import.
void ReferenceImporter::import(StoreModel& model, const ReferenceSink::FileSink& files) {
    QList<ImportProblem> sourceProblems;
    const QList<Library> libraries = classLibraries(sourceProblems);
    QStringList numbers = {compilerErrorsNumber(), languageStandardNumber()};
    for (const Library& library : libraries)
        numbers.append(library.number);
    for (const CentreRow& row : model.table(centre).rows)
        for (const QString& number : std::as_const(numbers))
            if (row.xxbh.startsWith(number))
                throw std::runtime_error("the technology centre already has entry " + row.xxbh.toStdString() +
                                         " where the imported reference goes");
    ReferenceSink sink(model, centre, files);
    // The shared context starts with the problems of the source files, so they are reported
    // together with those of the archives.
    ReferenceContext context{sink, highlighter_, progress_, sourceProblems, {}};

    // A missing or non-regular archive, or one that ZipArchive throws on, becomes a problem and
    // gives null; its branch is then skipped.
    const auto open = [&](const QString& name) -> std::unique_ptr<ZipArchive> {
        const QString path = folder_ + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path)) {
            context.problem(name, {}, QStringLiteral("archive not found in %1").arg(folder_));
            return nullptr;
        }
        if (!QFileInfo(path).isFile()) {
            context.problem(name, {}, QStringLiteral("not a regular file"));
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
    // link to another. The base class library registers first; the other libraries each collect
    // into a context of their own, and a name that two libraries document keeps leading to the
    // first one's page.
    struct Branch {
        Library library;
        std::unique_ptr<ZipArchive> archive;
        std::unique_ptr<ReferenceContext> own; // null for the base class library
        std::unique_ptr<ClassLibrary> pages;
    };
    std::vector<Branch> branches;
    for (const Library& library : libraries) {
        // A library whose archive does not open is dropped here, so libraries_ lists only the
        // branches that were read.
        Branch b{library, open(library.archive), nullptr, nullptr};
        if (!b.archive)
            continue;
        if (library.archive != netdocsArchive)
            b.own = std::make_unique<ReferenceContext>(ReferenceContext{sink, highlighter_, progress_, {}, {}});
        // ClassLibrary keeps a reference to its context. An own context lives on the heap behind
        // the Branch's unique_ptr, so it keeps its address when the vector moves its Branches.
        b.pages = std::make_unique<ClassLibrary>(b.own ? *b.own : context, library.archive, library.number);
        branches.push_back(std::move(b));
    }
    const auto errors = open(errorsArchive);
    const auto standard = open(standardArchive);
    CompilerErrors compilerErrors(context, errorsArchive, compilerErrorsNumber());
    LanguageStandard languageStandard(context, standardArchive, languageStandardNumber());
    // The first pass collects the base library, then the compiler errors, then the standard.
    // Because the merge below only adds missing keys, their targets win over those of the other
    // libraries.
    for (Branch& b : branches)
        if (!b.own)
            b.pages->collect(*b.archive);
    if (errors)
        compilerErrors.collect(*errors);
    if (standard)
        languageStandard.collect(*standard);
    for (Branch& b : branches) {
        if (!b.own)
            continue;
        b.pages->collect(*b.archive);
        // Among the other libraries, the first in branch order keeps a key that several of them
        // register.
        for (auto it = b.own->targets.cbegin(); it != b.own->targets.cend(); ++it)
            if (!context.targets.contains(it.key()))
                context.targets.insert(it.key(), it.value());
    }
    // Each own context gets the full merged set only after every branch has collected, so its
    // pages can link into any branch.
    for (Branch& b : branches) {
        if (b.own)
            b.own->targets = context.targets;
        b.pages->write(*b.archive);
    }
    if (errors)
        compilerErrors.write();
    if (standard)
        languageStandard.write(*standard);
    // finish moves the collected rows and terms into the model; it runs once, after every write.
    sink.finish();

    // Each run replaces the results. Problems list the shared context's first, then each library's
    // own in branch order.
    problems_ = context.problems;
    counts_ = {};
    libraries_.clear();
    for (const Branch& b : branches) {
        if (b.own)
            problems_ += b.own->problems;
        libraries_.append(b.library);
        // A library counts only if it yielded at least one namespace.
        counts_.libraries += b.pages->namespaceCount() > 0 ? 1 : 0;
        counts_.namespaces += b.pages->namespaceCount();
        counts_.types += b.pages->typeCount();
        counts_.members += b.pages->memberCount();
    }
    targets_ = context.targets;
    counts_.errors = compilerErrors.count();
    counts_.clauses = languageStandard.count();
}

} // namespace content

// The class libraries beside the base one: every ECMA archive a ".source" file names is a branch of
// the technology centre, numbered the same whichever others are installed, and bad source files or
// archives are named while the rest is imported.
#include "contentc/codehighlighter.h"
#include "contentc/referenceimporter.h"
#include "contentc/sourcecompiler.h"
#include "platform/gbk.h"
#include "referencearchives.h"
#include "store/layout.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct Imported {
    content::StoreModel model = content::SourceCompiler::compile(content::Sources());
    QMap<QString, QByteArray> files;
    QList<content::ImportProblem> problems;
    content::ReferenceImporter::Counts counts;

    explicit Imported(const QString& folder) {
        content::CodeHighlighter highlighter;
        content::ReferenceImporter importer(folder, &highlighter);
        importer.import(model, [&](const content::StoreFile& f) { files.insert(f.path, f.bytes); });
        problems = importer.problems();
        counts = importer.counts();
    }
    const content::CentreRow* row(const QString& title) const {
        for (const content::CentreRow& r : model.findTable(QStringLiteral("jszx"))->rows)
            if (r.name == title)
                return &r;
        return nullptr;
    }
    QString number(const QString& title) const {
        const content::CentreRow* r = row(title);
        return r ? r->xxbh : QString();
    }
    QString page(const QString& title) const {
        const content::CentreRow* r = row(title);
        return r ? platform::gbk::decode(files.value(QStringLiteral("orvane/") + r->link + QLatin1Char('/') +
                                                     store::layout::documentFileName(r->xxbh)))
                 : QString();
    }
    QStringList named() const {
        QStringList list;
        for (const content::ImportProblem& p : problems)
            list.append(p.archive + QLatin1Char(':') + p.entry);
        return list;
    }
};

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray sourceFile(const QByteArray& sources) {
    return "<?xml version=\"1.0\"?>\n<monodoc>\n" + sources + "</monodoc>\n";
}

QByteArray ecma(const QByteArray& base) {
    return "  <source provider=\"ecma\" basefile=\"" + base + "\" path=\"x\"/>\n";
}

} // namespace

TEST(ReferenceSources, EveryEcmaArchiveASourceFileNamesIsABranchOfItsOwn) {
    ReferenceArchives archives;
    const QString dir = archives.path() + QLatin1Char('/');
    // Json.NET is known and keeps its number; the two libraries not known take the next free
    // numbers in name order, whichever source file names them.
    ASSERT_TRUE(write(dir + "Newtonsoft.Json.source", sourceFile(ecma("Newtonsoft.Json"))));
    ASSERT_TRUE(write(dir + "extras.source", sourceFile(ecma("Zeta") + ecma("Alpha"))));
    // The library links to the base class library, and documents Gadget again: links to Gadget
    // keep leading to the base library's page.
    ASSERT_TRUE(ReferenceArchives::addEntries(
        dir + "Newtonsoft.Json.zip",
        {{"0", ReferenceArchives::typeEntry("Other.Json.Reader", "Reads for a <see cref=\"T:Demo.Web.Widget\" />.")},
         {"1", ReferenceArchives::typeEntry("Demo.Web.Gadget", "Another gadget.")}}));
    ASSERT_TRUE(
        ReferenceArchives::addEntries(dir + "Zeta.zip", {{"0", ReferenceArchives::typeEntry("Z.Last", "Last.")}}));
    ASSERT_TRUE(
        ReferenceArchives::addEntries(dir + "Alpha.zip", {{"0", ReferenceArchives::typeEntry("A.First", "First.")}}));

    const Imported in(archives.path());
    EXPECT_EQ(in.problems.size(), 2) << in.named().join(' ').toStdString(); // the fixture's broken entries
    EXPECT_EQ(in.counts.libraries, 4);
    EXPECT_EQ(in.number(".NET 类库参考"), "10121031");
    EXPECT_EQ(in.number("Json.NET 类库参考"), "10121036");
    EXPECT_EQ(in.number("Alpha 类库参考"), "10121039");
    EXPECT_EQ(in.number("Zeta 类库参考"), "10121040");
    EXPECT_TRUE(in.number("Reader 类").startsWith("10121036"));
    EXPECT_TRUE(in.number("First 类").startsWith("10121039"));
    EXPECT_TRUE(in.number("Last 类").startsWith("10121040"));

    const QString reader = in.page("Reader 类");
    const content::CentreRow* widget = in.row("Widget 类");
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(reader.contains("/" + widget->xxbh + ".htm\">")) << reader.toStdString();
    EXPECT_TRUE(reader.contains("Debian 软件包 monodoc-newtonsoft-json-manual 的 Newtonsoft.Json.zip"));
    EXPECT_TRUE(reader.contains("/usr/share/doc/monodoc-newtonsoft-json-manual/copyright"));
    EXPECT_TRUE(in.page("Widget 类").contains("/10121031"));
    for (const content::CentreRow& r : in.model.findTable(QStringLiteral("jszx"))->rows)
        if (r.name == "Gadget 类" && r.xxbh.startsWith("10121031")) {
            EXPECT_TRUE(in.page("Widget 类").contains("/" + r.xxbh + ".htm\">Gadget"));
            EXPECT_FALSE(in.page("Widget 类").contains("/10121036"));
        }
}

TEST(ReferenceSources, BadSourceFilesAndArchivesAreNamedAndTheRestImported) {
    ReferenceArchives archives;
    const QString dir = archives.path() + QLatin1Char('/');
    struct Case {
        const char* file;
        QByteArray text;
        const char* named; // "archive or source file:entry"
    };
    const QList<Case> cases = {
        {"broken.source", "<monodoc><source provider=", "broken.source:"},
        {"missing.source", sourceFile(ecma("Gone")), "Gone.zip:"},
        {"escape.source", sourceFile(ecma("../netdocs")), "escape.source:../netdocs"},
        {"errors.source", sourceFile(ecma("cs-errors")), "errors.source:cs-errors"},
        {"man.source", sourceFile("  <source provider=\"man\" basefile=\"mono-tools\" path=\"man\"/>\n"),
         "man.source:mono-tools"},
        {"damaged.source", sourceFile(ecma("Damaged")), "Damaged.zip:"},
        {"good.source", sourceFile(ecma("Good")), nullptr},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(write(dir + c.file, c.text));
    ASSERT_TRUE(write(dir + "Damaged.zip", "PK\x03\x04 not really a zip"));
    ASSERT_TRUE(
        ReferenceArchives::addEntries(dir + "Good.zip", {{"0", ReferenceArchives::typeEntry("G.Kept", "Kept.")}}));
    // A FIFO would block the reader for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "fifo.source").constData(), 0600), 0);

    const Imported in(archives.path());
    const QStringList named = in.named();
    for (const Case& c : cases) {
        if (c.named) {
            EXPECT_TRUE(named.contains(QString::fromUtf8(c.named)))
                << c.named << " in " << named.join(' ').toStdString();
        }
    }
    EXPECT_TRUE(named.contains("fifo.source:")) << named.join(' ').toStdString();
    EXPECT_EQ(in.problems.size(), 6 + 1 + 2); // the cases, the FIFO, the fixture's broken entries
    EXPECT_NE(in.row("Widget 类"), nullptr);
    EXPECT_NE(in.row("CS1002：; expected"), nullptr);
    EXPECT_EQ(in.counts.libraries, 2);
    EXPECT_TRUE(in.number("Kept 类").startsWith(in.number("Good 类库参考")));
    // A named archive holds its number even when it cannot be read, so that it takes no other's once
    // it can: Damaged 39, Gone 40, Good 41.
    EXPECT_EQ(in.number("Good 类库参考"), "10121041");
}

// The reference import over archives made to hurt it: each hostile entry is refused and named, the
// rest of its archive imported. Memory stays bounded because the entry is refused before it is
// unpacked or expanded, which is what these tests check.
#include "contentc/codehighlighter.h"
#include "contentc/referenceimporter.h"
#include "contentc/sourcecompiler.h"
#include "contentc/ziparchive.h"
#include "referencearchives.h"

#include <QFile>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

struct HostileImport {
    content::StoreModel model = content::SourceCompiler::compile(content::Sources());
    QList<content::ImportProblem> problems;

    explicit HostileImport(const QString& folder) {
        content::CodeHighlighter highlighter;
        content::ReferenceImporter importer(folder, &highlighter);
        importer.import(model, [](const content::StoreFile&) {});
        problems = importer.problems();
    }
    bool has(const QString& title) const {
        for (const content::CentreRow& r : model.findTable(QStringLiteral("jszx"))->rows)
            if (r.name == title)
                return true;
        return false;
    }
    const content::ImportProblem* problem(const QString& archive, const QString& entry) const {
        for (const content::ImportProblem& p : problems)
            if (p.archive == archive && p.entry == entry)
                return &p;
        return nullptr;
    }
};

// Changes the local and central headers of the entry called name, as a hostile archive would have them.
struct Header {
    char* fields; // the signature's first byte
    bool central;
};
bool patchHeaders(const QString& archive, const QByteArray& name, const std::function<void(Header&)>& patch) {
    QFile f(archive);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    int patched = 0;
    for (const auto& [signature, nameAt] : {std::pair{QByteArray("PK\x03\x04"), 30}, {QByteArray("PK\x01\x02"), 46}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
            const int length = qFromLittleEndian<quint16>(bytes.constData() + at + nameAt - (nameAt == 30 ? 4 : 18));
            if (bytes.mid(at + nameAt, length) != name)
                continue;
            Header h{bytes.data() + at, nameAt == 46};
            patch(h);
            ++patched;
        }
    }
    f.seek(0);
    return patched == 2 && f.write(bytes) == bytes.size();
}

// A type whose summary uses an entity of 100 references to a 1 KB entity uses times.
QByteArray entityEntry(const QString& name, int uses) {
    const QByteArray doctype = "<!DOCTYPE Type [<!ENTITY k \"" + QByteArray(1024, 'k') + "\"><!ENTITY h \"" +
                               QByteArray("&k;").repeated(100) + "\">]>";
    return ReferenceArchives::typeEntry("Demo.Web." + name, QByteArray("&h;").repeated(uses), doctype);
}

} // namespace

TEST(HostileArchives, EachHostileEntryIsRefusedAndNamedAndTheRestImported) {
    const QByteArray zeros(int(content::ZipArchive::entryLimit) + 1024, '\0');
    struct Case {
        const char* what;
        QList<std::pair<QString, QByteArray>> entries;
        QByteArray patched; // the entry whose headers change, if any
        std::function<void(Header&)> patch;
        const char* refused; // the entry named, or none
        const char* why;
        const char* imported; // a page the hostile entry must not keep out
        QStringList absent;   // pages it must not make
    };
    const auto setSize = [](quint32 size) {
        return [size](Header& h) { qToLittleEndian<quint32>(size, h.fields + (h.central ? 24 : 22)); };
    };
    const QList<Case> cases = {
        {"an entry larger than the bound (a zip bomb of zeros)",
         {{"bomb", zeros}},
         {},
         {},
         "bomb",
         "larger than the 16 MiB",
         "Widget 类",
         {}},
        {"an entry that unpacks to more than its header says",
         {{"bomb", zeros}},
         "bomb",
         setSize(4096),
         "bomb",
         "longer than its header says",
         "Widget 类",
         {}},
        {"an entry whose header declares 4 GB",
         {{"bomb", zeros}},
         "bomb",
         setSize(0xfffffff0u),
         "bomb",
         "larger than the 16 MiB",
         "Widget 类",
         {}},
        {"entities that expand beyond the bound",
         {{"laughs", entityEntry("Laughs", 200)}},
         {},
         {},
         "laughs",
         "entities expand to more than 16 MiB",
         "Widget 类",
         {"Laughs 类"}},
        {"entities within the bound", {{"echo", entityEntry("Echo", 3)}}, {}, {}, nullptr, nullptr, "Echo 类", {}},
        // Two entries called "2": which is the real Gadget cannot be told.
        {"a name that two entries share",
         {{"X", ReferenceArchives::typeEntry("Demo.Web.Impostor", "no")}},
         "X",
         [](Header& h) { h.fields[h.central ? 46 : 30] = '2'; },
         "2",
         "several entries have this name",
         "Widget 类",
         {"Gadget 类", "Impostor 类"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceArchives archives;
        const QString netdocs = archives.path() + QStringLiteral("/netdocs.zip");
        ASSERT_TRUE(ReferenceArchives::addEntries(netdocs, c.entries));
        if (c.patch) {
            ASSERT_TRUE(patchHeaders(netdocs, c.patched, c.patch));
        }
        const HostileImport in(archives.path());
        EXPECT_TRUE(in.has(QString::fromUtf8(c.imported)));
        for (const QString& title : c.absent)
            EXPECT_FALSE(in.has(title)) << title.toStdString();
        // The fixture's own broken entry is still named beside the hostile one.
        EXPECT_NE(in.problem("netdocs.zip", "4"), nullptr);
        if (!c.refused) {
            EXPECT_EQ(in.problems.size(), 2); // the fixture's two broken entries
            continue;
        }
        const content::ImportProblem* p = in.problem("netdocs.zip", QString::fromUtf8(c.refused));
        if (!p) {
            ADD_FAILURE() << "no problem names " << c.refused;
            continue;
        }
        EXPECT_TRUE(p->message.contains(QString::fromUtf8(c.why))) << p->toString().toStdString();
        EXPECT_EQ(p->toString(), QStringLiteral("netdocs.zip: %1: %2").arg(c.refused, p->message));
    }
}

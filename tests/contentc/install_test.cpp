// A compile replaces the store it made before, keeps every other file, and never leaves half a store.
#include "contentc/compiler.h"
#include "contentc/sourceerror.h"
#include "contentc/storeinstaller.h"
#include "platform/gbk.h"
#include "store/layout.h"
#include "storehelpers.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

using storetest::pw;

// Two documents under one heading, so jszx holds three rows; document a carries a csharp file
// block, which the first run writes below a DemoA folder so the second run can show that folder
// going away.
content::Sources firstVersion() {
    content::Sources s;
    s.set("centres/jszx.txt", "基础\n  甲 -> a\n  乙 -> b\n");
    s.set("documents/d.txt", "=== a\nnycd: DemoA\n\n第一版甲。\n\n```csharp file=A.cs\nint a;\n```\n\n"
                             "=== b\n\n第一版乙。\n");
    return s;
}

// Document a is dropped and c added. Pinning 乙 to [1002] keeps b at the same path it had in the
// first run, so docB can be read again after the second run.
content::Sources secondVersion() {
    content::Sources s;
    // 甲 is gone, 乙 changed, 丙 is new and lives in its own folder.
    s.set("centres/jszx.txt", "基础\n  [1002] 乙 -> b\n  丙 -> c\n");
    s.set("documents/d.txt", "=== b\n\n第二版乙。\n\n=== c\nfolder: 1234567890\n\n丙。\n");
    return s;
}

// Store documents are GBK-encoded, so they are decoded before their text is checked.
QString docText(const QString& path) {
    return platform::gbk::decode(readFile(path));
}

// Files that belong to the reader or the user, not to the store.
const QStringList foreignFiles = {"dexview", "loginsys.ini", "orvane/coolsys.ini", "orvane/5617890123/100378901021.htm",
                                  "orvane/1012101100/notes.txt"};

} // namespace

// Both compiles target the same folder; the second must remove only what the first installed.
TEST(StoreInstall, SecondRunReplacesTheStoreAndKeepsForeignFiles) {
    TempDir dir;
    const QString out = dir.file("app");
    content::Compiler::compile(firstVersion(), out, pw);
    // a and b take the 1001 and 1002 numbers under the heading's folder; these paths are checked
    // again after the second run.
    const QString docA = out + "/orvane/1012101100/101210111001.htm";
    const QString docB = out + "/orvane/1012101100/101210111002.htm";
    ASSERT_TRUE(QFile::exists(docA));
    ASSERT_TRUE(docText(docB).contains("第一版乙"));
    ASSERT_TRUE(QFile::exists(out + "/orvane/4629056127/DemoA/A.cs"));
    // Written after the first compile, these files are not in its manifest, so the second install
    // must leave them alone.
    for (const QString& f : foreignFiles)
        dir.write("app/" + f, "foreign " + f.toUtf8());

    content::Compiler::compile(secondVersion(), out, pw);

    EXPECT_FALSE(QFile::exists(docA));
    // A.cs was the folder's only file, so removing the old store's files leaves it empty, and the
    // folder goes too.
    EXPECT_FALSE(QDir(out + "/orvane/4629056127/DemoA").exists()) << "emptied folders of the old store go";
    EXPECT_TRUE(docText(docB).contains("第二版乙"));
    EXPECT_TRUE(QFile::exists(out + "/orvane/1234567890/101210111003.htm"));
    for (const QString& f : foreignFiles)
        EXPECT_EQ(readFile(out + "/" + f), "foreign " + f.toUtf8()) << f.toStdString();

    // Ordered by xxbh, the heading 基础 comes first, then 乙 and 丙, the new document.
    const auto rows =
        storetest::rows(out + "/" + store::layout::mainDatabase, pw.main, "select xxbh, name from jszx order by xxbh");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]["name"], QStringLiteral("乙"));
    EXPECT_EQ(rows[2]["name"], QStringLiteral("丙"));

    // Nothing is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"app"}));
    // The manifest lists what the installer wrote; a later run removes only what it lists, which
    // is why foreign files must never appear in it.
    const QStringList manifest = content::StoreInstaller::readManifest(out);
    EXPECT_TRUE(manifest.contains("orvane/1234567890/101210111003.htm"));
    EXPECT_FALSE(manifest.contains("orvane/1012101100/101210111001.htm"));
    for (const QString& f : foreignFiles)
        EXPECT_FALSE(manifest.contains(f));
}

TEST(StoreInstall, FailedRunsLeaveTheOldStoreWhole) {
    TempDir dir;
    const QString out = dir.file("app");
    content::Compiler::compile(firstVersion(), out, pw);
    // Snapshot of the first store, compared after each failed run.
    const QStringList before = storetest::filesBelow(out);
    const QByteArray mainDb = readFile(out + "/" + store::layout::mainDatabase);

    // An error in the sources.
    content::Sources broken = secondVersion();
    // A centre row links to a document that does not exist, so compiling fails with a SourceError
    // before the target is touched.
    broken.set("centres/slzx.txt", "实例 -> missing\n");
    EXPECT_THROW(content::Compiler::compile(broken, out, pw), content::SourceError);
    EXPECT_EQ(storetest::filesBelow(out), before);

    // A folder where the new store needs a file: refused before anything moves.
    dir.makeFolder("app/orvane/1234567890/101210111003.htm");
    EXPECT_THROW(content::Compiler::compile(secondVersion(), out, pw), std::runtime_error);
    EXPECT_EQ(storetest::filesBelow(out), before);
    EXPECT_EQ(readFile(out + "/" + store::layout::mainDatabase), mainDb);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"app"}));
}

TEST(StoreInstall, ModelsBuiltInMemoryAreWrittenAsGiven) {
    // Reader tests make unusual stores this way: a 10-digit number, a short link, rows out of order.
    content::StoreModel model = content::StoreModel::withEmptyTables();
    auto& rows = model.table("slzx").rows;
    const auto row = [](const char* xxbh, const char* name, const char* link, const char* eee, const char* bb) {
        content::CentreRow r;
        r.xxbh = xxbh;
        r.name = QString::fromUtf8(name);
        r.link = link;
        r.mark = link ? QStringLiteral("标记") : QString();
        r.eee = eee;
        r.bb = bb;
        return r;
    };
    // Null link, eee and bb must be stored as NULL and not as empty strings; stored[0]["eee"]
    // checks this.
    rows.append(row("10122111", "第一章", nullptr, nullptr, nullptr));
    // A 10-digit xxbh whose link is itself, and a 12-digit one with a link that is no number, must
    // both be stored as given.
    rows.append(row("1012211100", "十位编号", "1012211100", "1", nullptr));
    rows.append(row("101221111001", "短链接", "abc", "1", "v1"));
    // "sql" and "Select" both begin with s in some case, so both land in the S letter index; "数据"
    // has no letter and goes to the other index.
    model.indexTerms = {"sql", "Select", "数据"};
    model.files.append(content::StoreFile{"orvane/1012211100/1012211100.htm", QByteArray("<html></html>")});

    TempDir dir;
    content::Compiler::install(model, dir.path(), pw);
    const auto stored =
        storetest::rows(dir.file(store::layout::mainDatabase), pw.main, "select xxbh, link, eee, bb, cc from slzx");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1]["xxbh"], "1012211100");
    EXPECT_TRUE(stored[0]["eee"].isNull());
    EXPECT_EQ(stored[2]["link"], "abc");
    EXPECT_EQ(stored[2]["bb"], "v1");
    EXPECT_EQ(readFile(dir.file("orvane/1012211100/1012211100.htm")), QByteArray("<html></html>"));
    EXPECT_EQ(storetest::rows(dir.file(store::layout::letterIndexDatabase('S')), pw.index,
                              "select sy from suoyin where sy like 's%'")
                  .size(),
              2);
    EXPECT_EQ(
        storetest::rows(dir.file(store::layout::otherIndexDatabase), pw.index, "select sy from suoyin").value(0)["sy"],
        QStringLiteral("数据"));
}

// Each database opens with its own password from the settings; the default main password must then
// fail.
TEST(StoreInstall, SettingsPasswordsProtectTheStore) {
    jet::Passwords own{"m-secret", "i-secret", "p-secret"};
    TempDir dir;
    content::Compiler::compile(firstVersion(), dir.path(), own);
    EXPECT_EQ(storetest::rows(dir.file(store::layout::mainDatabase), "m-secret", "select * from jszx").size(), 3);
    EXPECT_EQ(storetest::rows(dir.file(store::layout::historyDatabase), "i-secret", "select * from howsearch").size(),
              0);
    EXPECT_EQ(storetest::rows(dir.file(store::layout::personalDatabase), "p-secret", "select * from percode").size(),
              0);
    EXPECT_ANY_THROW(storetest::rows(dir.file(store::layout::mainDatabase), pw.main, "select * from jszx"));
}

TEST(StoreInstall, SourceFoldersMayUseByteOrderMarksAndCrLf) {
    TempDir sources;
    // The byte order mark and CRLF endings must not change the heading name or the entry
    // structure.
    sources.write("centres/jszx.txt", "\xEF\xBB\xBF基础\r\n  甲 -> a\r\n");
    sources.write("documents/a.txt", "\xEF\xBB\xBF=== a\r\nkeywords: 甲\r\n\r\n```csharp\r\nint a;\r\n```\r\n");
    // The file lies outside centres and documents and must not become content; only two jszx rows
    // result.
    sources.write("README.md", "not content");
    TempDir out;
    content::Compiler::compileFolder(sources.path(), out.path(), pw);
    const auto rows =
        storetest::rows(out.file(store::layout::mainDatabase), pw.main, "select name, cc from jszx order by xxbh");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["name"], QStringLiteral("基础"));
    EXPECT_EQ(rows[1]["cc"], "1");
    const QString doc = docText(out.file("orvane/1012101100/101210111001.htm"));
    // Each code line ends with exactly one CRLF, so source CRs must not be carried into the output
    // and doubled.
    EXPECT_TRUE(doc.contains("<p class=a2><span class=t>int</span> a;</p>\r\n"));
    EXPECT_FALSE(doc.contains("\r\r"));
}

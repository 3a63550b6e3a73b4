#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/freespace.h"
#include "platform/paths.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::readFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileError& e) {
        return e.number();
    }
    return 0;
}

struct DriveC {
    TempDir c;
    ScopedEnv env;
    DriveC() : env("DEXLORE_DRIVES", ("C=" + c.path()).toUtf8()) { DriveTable::reload(); }
    ~DriveC() { DriveTable::reload(); }
};
} // namespace

TEST(Files, CopyFileOverwritesAndReportsMissingParts) {
    DriveC d;
    d.c.write("src/a.txt", "new");
    d.c.write("dst/a.txt", "old");
    files::copyFile("C:\\src\\a.txt", "C:\\dst\\a.txt");
    EXPECT_EQ(readFile(d.c.file("dst/a.txt")), "new");
    EXPECT_EQ(errorOf([] { files::copyFile("C:\\src\\none.txt", "C:\\dst\\b.txt"); }), 53);
    EXPECT_EQ(errorOf([] { files::copyFile("C:\\src\\a.txt", "C:\\nofolder\\b.txt"); }), 76);
    EXPECT_EQ(errorOf([] { files::copyFile("X:\\a", "C:\\b"); }), 68);
}

TEST(Files, CopyFolderArrivesAsSubfolderAndOverwrites) {
    DriveC d;
    d.c.write("medium/orvane/1/a.htm", "one");
    d.c.write("medium/orvane/2/b.htm", "two");
    d.c.write("dest/orvane/1/a.htm", "stale");
    d.c.write("dest/orvane/keep.txt", "kept");
    files::copyFolder("C:\\medium\\orvane", "C:\\dest");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/1/a.htm")), "one");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/2/b.htm")), "two");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/keep.txt")), "kept");
    EXPECT_EQ(errorOf([] { files::copyFolder("C:\\medium\\none", "C:\\dest"); }), 76);
    EXPECT_EQ(errorOf([] { files::copyFolder("C:\\medium\\orvane", "C:\\none"); }), 76);
}

TEST(Files, CreateAndDeleteFolders) {
    DriveC d;
    files::createFolder("C:\\vozido");
    EXPECT_TRUE(QFileInfo(d.c.file("vozido")).isDir());
    EXPECT_EQ(errorOf([] { files::createFolder("C:\\vozido"); }), 58);
    EXPECT_EQ(errorOf([] { files::createFolder("C:\\no\\such"); }), 76);
    d.c.write("vozido/deep/x.bin", "x");
    files::deleteFolder("C:\\vozido");
    EXPECT_FALSE(QFileInfo::exists(d.c.file("vozido")));
    EXPECT_EQ(errorOf([] { files::deleteFolder("C:\\vozido"); }), 76);
}

TEST(Files, ListsNamesInOrderAndSeparatesFilesFromFolders) {
    DriveC d;
    for (const char* name : {"b.txt", "A.txt", "c.htm"})
        d.c.write(QStringLiteral("f/") + name, "");
    d.c.makeFolder("f/zeta");
    d.c.makeFolder("f/Alpha");
    EXPECT_EQ(files::listFiles("C:\\f"), QStringList({"A.txt", "b.txt", "c.htm"}));
    EXPECT_EQ(files::listFolders("C:\\f"), QStringList({"Alpha", "zeta"}));
    EXPECT_EQ(errorOf([] { files::listFiles("C:\\none"); }), 76);
}

TEST(Files, NormalAttributesMakeAReadOnlyFileWritable) {
    DriveC d;
    const QString path = d.c.write("ro.txt", "x");
    QFile::setPermissions(path, QFile::ReadOwner);
    files::setNormalAttributes("C:\\ro.txt");
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(errorOf([] { files::setNormalAttributes("C:\\none.txt"); }), 53);
}

TEST(FreeSpace, MeasuresTheDriveFolderOrTheInjectedFigure) {
    DriveC d;
    EXPECT_GT(freeSpace("C:\\"), 0);
    QString asked;
    setFreeSpaceFunction([&](const QString& folder) {
        asked = folder;
        return qint64(12345);
    });
    EXPECT_EQ(freeSpace("C:\\"), 12345);
    EXPECT_EQ(asked, d.c.path());
    setFreeSpaceFunction({});
    EXPECT_EQ(errorOf([] { freeSpace("Y:\\"); }), 68);
}

/*
 * Exercises the platform file operations through program-style drive paths. Each test maps drive C
 * to a fresh temporary folder, prepares files there with host paths, then calls the files
 * functions with backslash paths and checks the result on disk. Failures arrive as FileError
 * exceptions, which errorOf turns into their number so that each case is one comparison. The drive
 * table is only reread on reload, so DriveC has to be built before any call that resolves a drive
 * letter.
 */
#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/freespace.h"
#include "platform/paths.h"
#include "support/tempdir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
// Runs f and returns the number of the FileError it throws, or 0 when f returns normally; any
// other exception passes through to the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileError& e) {
        return e.number();
    }
    return 0;
}

// Member order matters: c is declared first, so its folder exists before env is built from its
// path.
struct DriveC {
    TempDir c;
    ScopedEnv env;
    // Without reload the table already in use would keep the earlier mapping and ignore the
    // variable just set.
    DriveC() : env("DEXLORE_DRIVES", ("C=" + c.path()).toUtf8()) { DriveTable::reload(); }
    ~DriveC() { DriveTable::reload(); }
};
} // namespace

TEST(Files, CopyFileOverwritesAndReportsMissingParts) {
    DriveC d;
    d.c.write("src/a.txt", "new");
    d.c.write("dst/a.txt", "old");
    // The target already exists, so this checks that copyFile replaces its content.
    files::copyFile("C:\\src\\a.txt", "C:\\dst\\a.txt");
    EXPECT_EQ(readFile(d.c.file("dst/a.txt")), "new");
    // A missing source, a missing target folder and an unmapped drive each give their own number.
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
    // The source folder arrives as dest/orvane and is merged into what is there: files it carries
    // replace their namesakes, and keep.txt, which it lacks, stays.
    files::copyFolder("C:\\medium\\orvane", "C:\\dest");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/1/a.htm")), "one");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/2/b.htm")), "two");
    EXPECT_EQ(readFile(d.c.file("dest/orvane/keep.txt")), "kept");
    // A missing source folder and a missing destination folder give the same number.
    EXPECT_EQ(errorOf([] { files::copyFolder("C:\\medium\\none", "C:\\dest"); }), 76);
    EXPECT_EQ(errorOf([] { files::copyFolder("C:\\medium\\orvane", "C:\\none"); }), 76);
}

TEST(Files, CreateAndDeleteFolders) {
    DriveC d;
    files::createFolder("C:\\vozido");
    EXPECT_TRUE(QFileInfo(d.c.file("vozido")).isDir());
    // Creating an existing folder fails, and createFolder does not make missing parents either.
    EXPECT_EQ(errorOf([] { files::createFolder("C:\\vozido"); }), 58);
    EXPECT_EQ(errorOf([] { files::createFolder("C:\\no\\such"); }), 76);
    d.c.write("vozido/deep/x.bin", "x");
    // The folder is not empty, so deleteFolder has to remove the whole tree.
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
    // Names come back sorted and without their folder; files appear only in listFiles and folders
    // only in listFolders.
    EXPECT_EQ(files::listFiles("C:\\f"), QStringList({"A.txt", "b.txt", "c.htm"}));
    EXPECT_EQ(files::listFolders("C:\\f"), QStringList({"Alpha", "zeta"}));
    EXPECT_EQ(errorOf([] { files::listFiles("C:\\none"); }), 76);
}

TEST(Files, NormalAttributesMakeAReadOnlyFileWritable) {
    DriveC d;
    const QString path = d.c.write("ro.txt", "x");
    // Owner read only, so the file starts without write permission.
    QFile::setPermissions(path, QFile::ReadOwner);
    files::setNormalAttributes("C:\\ro.txt");
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(errorOf([] { files::setNormalAttributes("C:\\none.txt"); }), 53);
}

// Whatever stands in a file's place, reading it ends at once: only a regular file is read.
TEST(Files, ReadAllReadsOnlyRegularFiles) {
    DriveC d;
    d.c.write("real.htm", "content");
    const QByteArray fifo = QFile::encodeName(d.c.file("fifo.htm"));
    // Each non-regular entry gets a .htm name so that only its kind, not its name, can set it
    // apart: a FIFO, links to endless devices, a link to itself and a folder.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(d.c.file("zero.htm")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(d.c.file("random.htm")).constData()), 0);
    const QByteArray loop = QFile::encodeName(d.c.file("loop.htm"));
    ASSERT_EQ(::symlink(loop.constData(), loop.constData()), 0);
    d.c.makeFolder("folder.htm");
    EXPECT_EQ(files::readAll("C:\\real.htm"), "content");
    const struct {
        const char* name;
        int error;
    } cases[] = {{"fifo.htm", PathFileAccessError},   {"zero.htm", PathFileAccessError},
                 {"random.htm", PathFileAccessError}, {"loop.htm", PathFileAccessError},
                 {"folder.htm", PathFileAccessError}, {"missing.htm", FileNotFound}};
    for (const auto& c : cases) {
        // A FIFO that is read would wait for a writer: the read runs aside, and the test ends if it hangs.
        int error = -1;
        // The reader sets error once readAll throws; polling every 10 ms for at most 500 rounds
        // gives each case about five seconds.
        std::thread reader([&] { error = errorOf([&] { files::readAll(QString("C:\\") + c.name); }); });
        for (int i = 0; i < 500 && error < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (error < 0) {
            ADD_FAILURE() << c.name << " is still being read";
            // Abort rather than return, because a reader that is still blocked cannot be joined
            // and would keep the test from ending.
            std::abort();
        }
        reader.join();
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Temporary files of writeAll that a kill left beside their file go, and only those: none of another
// name, none still young enough to be a write in progress, never a folder.
TEST(Files, StaleTemporariesOfARewriteAreRemoved) {
    DriveC d;
    // Only the two old names with a six-character suffix of letters and digits are expected to go;
    // young1 keeps its fresh time, ab12 is shorter, ab-123 has a hyphen, and other.ini and the
    // base file carry another name.
    const QStringList names{"rcontrolmt.ini.a1B2c3", "rcontrolmt.ini.XyZ789", "rcontrolmt.ini.young1",
                            "rcontrolmt.ini.ab12",   "rcontrolmt.ini.ab-123", "other.ini.a1B2c3",
                            "rcontrolmt.ini"};
    for (const QString& n : names)
        d.c.write(n, "x");
    d.c.makeFolder("rcontrolmt.ini.folder");
    // An hour back makes a file old enough to count as stale.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& n : names) {
        if (n == "rcontrolmt.ini.young1")
            continue;
        QFile f(d.c.file(n));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The return value is the number of files removed.
    EXPECT_EQ(files::removeStaleTemporaries("C:\\rcontrolmt.ini"), 2);
    for (const QString& n : names)
        EXPECT_EQ(QFileInfo::exists(d.c.file(n)), n != "rcontrolmt.ini.a1B2c3" && n != "rcontrolmt.ini.XyZ789")
            << n.toStdString();
    EXPECT_TRUE(QFileInfo(d.c.file("rcontrolmt.ini.folder")).isDir());
}

TEST(FreeSpace, MeasuresTheDriveFolderOrTheInjectedFigure) {
    DriveC d;
    EXPECT_GT(freeSpace("C:\\"), 0);
    QString asked;
    // The injected function is handed the host folder of the drive, not the program path.
    setFreeSpaceFunction([&](const QString& folder) {
        asked = folder;
        return qint64(12345);
    });
    EXPECT_EQ(freeSpace("C:\\"), 12345);
    EXPECT_EQ(asked, d.c.path());
    // An empty function brings back the real measurement, which still fails for an unmapped drive.
    setFreeSpaceFunction({});
    EXPECT_EQ(errorOf([] { freeSpace("Y:\\"); }), 68);
}

/*
 * Checks the mapping between program paths with drive letters and host paths, and the parsing of
 * the drive table behind it. hostPath turns a letter into the folder the table assigns and
 * backslashes into slashes, drops doubled separators, matches names that differ only in case
 * against the disk, and throws for an unmapped letter. programPath maps back, choosing the deepest
 * drive folder that contains the path. The DriveTable tests parse text directly and check which
 * entries are kept and which are reported with their line.
 */
#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/paths.h"
#include "support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
// Maps C: and D: to two temporary folders for one test.
struct Drives {
    // c and d are declared before env, so both folders exist when the variable is built from their
    // paths.
    TempDir c, d;
    ScopedEnv env;
    Drives() : env("DEXLORE_DRIVES", (QStringLiteral("C=") + c.path() + QStringLiteral(",D=") + d.path()).toUtf8()) {
        DriveTable::reload();
    }
    ~Drives() { DriveTable::reload(); }
};
} // namespace

TEST(HostPath, MapsDrivesAndBackslashes) {
    Drives drives;
    // A leading slash marks a host path, kept apart from turning its backslashes into slashes; a
    // leading backslash with no letter lands on C here, as the next test explains.
    struct Case {
        QString in, out;
    } cases[] = {
        {"C:\\orvane\\9800990069\\ovjs.mdb", drives.c.path() + "/orvane/9800990069/ovjs.mdb"},
        {"d:\\x\\y.htm", drives.d.path() + "/x/y.htm"},
        {"D:", drives.d.path()},
        {"D:\\", drives.d.path()},
        {"C:\\a\\\\b", drives.c.path() + "/a/b"},
        {"/tmp/some\\file", "/tmp/some/file"},
        {"\\个人资源管理\\per.mdb", drives.c.path() + "/个人资源管理/per.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostPath(c.in), c.out) << c.in.toStdString();
}

TEST(HostPath, PathWithoutDriveLiesOnTheDriveOfTheWorkingFolder) {
    Drives drives;
    const QString old = QDir::currentPath();
    // With the working folder inside D's folder, a path with no drive resolves on D; with it
    // outside every mapped folder, it falls back to C.
    QDir::setCurrent(drives.d.makeFolder("work"));
    EXPECT_EQ(hostPath("\\orvane\\a.htm"), drives.d.path() + "/orvane/a.htm");
    QDir::setCurrent("/");
    EXPECT_EQ(hostPath("\\orvane\\a.htm"), drives.c.path() + "/orvane/a.htm");
    QDir::setCurrent(old);
}

TEST(HostPath, UnmappedDriveIsDeviceUnavailable) {
    Drives drives;
    try {
        hostPath("Q:\\x.mdb");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 68);
    }
}

TEST(HostPath, FindsNamesThatDifferOnlyInCase) {
    Drives drives;
    drives.c.write("Orvane/5656666666/a.mdb", "x");
    // A component given in the wrong case is matched to the one on disk that differs only in case.
    EXPECT_EQ(hostPath("C:\\orvane\\5656666666\\A.mdb"), drives.c.path() + "/Orvane/5656666666/a.mdb");
    // The exact name wins when both exist.
    drives.c.write("Orvane/5656666666/A.mdb", "y");
    EXPECT_EQ(hostPath("C:\\Orvane\\5656666666\\A.mdb"), drives.c.path() + "/Orvane/5656666666/A.mdb");
    // A missing tail is kept as given below the part that was found.
    EXPECT_EQ(hostPath("C:\\ORVANE\\new\\File.txt"), drives.c.path() + "/Orvane/new/File.txt");
}

TEST(ProgramPath, IsTheInverseAndPrefersTheDeepestDrive) {
    Drives drives;
    const QString nested = drives.c.makeFolder("mnt/e");
    // E's folder lies inside C's, so a host path under E is under both and must get the longer
    // match E.
    ScopedEnv env("DEXLORE_DRIVES", ("C=" + drives.c.path() + ",E=" + nested).toUtf8());
    DriveTable::reload();
    EXPECT_EQ(programPath(drives.c.path() + "/dxlr"), "C:\\dxlr");
    EXPECT_EQ(programPath(nested), "E:\\");
    EXPECT_EQ(programPath(nested + "/orvane"), "E:\\orvane");
    // A host path under no mapped folder comes back unchanged.
    EXPECT_EQ(programPath("/nowhere/else"), "/nowhere/else");
    EXPECT_EQ(hostPath(programPath(nested + "/orvane")), nested + "/orvane");
}

TEST(DriveTable, ParsesEntriesAndSkipsJunk) {
    // Entries are split on commas and newlines, blanks around them trimmed, letters taken in
    // either case; an entry without '=', a key that is not one letter, or an empty folder is
    // skipped and recorded.
    const DriveTable t = DriveTable::parse("C=/home/me, d=/mnt/data\nbad,7=/x,EE=/y,F=", "drives.conf");
    EXPECT_EQ(t.folder('C').value_or(""), "/home/me");
    EXPECT_EQ(t.folder('D').value_or(""), "/mnt/data");
    EXPECT_FALSE(t.folder('E'));
    EXPECT_FALSE(t.folder('F'));
    EXPECT_EQ(t.drives().size(), 2);
    // Each entry it skipped, with its line.
    QStringList skipped;
    for (const UnreadableLine& l : t.unreadable())
        skipped << QString("%1:%2:%3").arg(l.file).arg(l.line).arg(l.text);
    EXPECT_EQ(skipped,
              QStringList({"drives.conf:2:bad", "drives.conf:2:7=/x", "drives.conf:2:EE=/y", "drives.conf:2:F="}));
}

// Entries as people type them: blanks around either side, "X:" for the letter, folders in quotes,
// comments and blank lines; a line that still cannot be read is named by its number.
TEST(DriveTable, ReadsEntriesTypedByHand) {
    const DriveTable t = DriveTable::parse("# my drives\r\n\r\nC = /srv/c \r\nD:=/srv/d\r\n e: = \"/srv/my e\"\r\n"
                                           "F='/srv/f'\r\nG /srv/g\r\n",
                                           "drives.conf");
    EXPECT_EQ(t.folder('C').value_or(""), "/srv/c");
    EXPECT_EQ(t.folder('D').value_or(""), "/srv/d");
    EXPECT_EQ(t.folder('E').value_or(""), "/srv/my e");
    EXPECT_EQ(t.folder('F').value_or(""), "/srv/f");
    EXPECT_FALSE(t.folder('G'));
    ASSERT_EQ(t.unreadable().size(), 1);
    EXPECT_EQ(t.unreadable()[0].line, 7);
    EXPECT_EQ(t.unreadable()[0].text, "G /srv/g");
    // The variable's entries are counted as its lines.
    const DriveTable v = DriveTable::parse("C: = /a, D = '/b', ZZ=/c", "DEXLORE_DRIVES");
    EXPECT_EQ(v.folder('C').value_or(""), "/a");
    EXPECT_EQ(v.folder('D').value_or(""), "/b");
    ASSERT_EQ(v.unreadable().size(), 1);
    EXPECT_EQ(v.unreadable()[0].line, 3);
}

TEST(DriveTable, DefaultsCToHomeAndReadsTheSettingsFile) {
    // An empty variable is treated as unset, so the settings file is consulted.
    ScopedEnv unset("DEXLORE_DRIVES", "");
    TempDir config;
    // Pointing the config folder at a temporary one keeps real user settings out of the test.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(DriveTable::fromEnvironment().folder('C').value_or(""), QDir::homePath());
    config.write("dexlore/drives.conf", "C=/srv/c\nZ=/srv/z\n");
    const DriveTable t = DriveTable::fromEnvironment();
    EXPECT_EQ(t.folder('C').value_or(""), "/srv/c");
    EXPECT_EQ(t.folder('Z').value_or(""), "/srv/z");
}

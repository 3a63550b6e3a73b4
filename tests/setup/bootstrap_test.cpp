/*
 * Checks each staging step of Bootstrap against a SetupFixture, which maps drives C and E onto a
 * temporary folder and points the system folder at its c/WINDOWS/system32. Each test builds a
 * const Bootstrap from the medium folder and the system path, then calls its steps in the order a
 * run needs: the working folder vozido is cleared and created before files, the hand-off file or
 * the installer go into it. startInstaller succeeds only once copyInstaller has staged the
 * installer.
 */
#include "setupfixture.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/systemfolder.h"
#include "setup/bootstrap.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using setup::Bootstrap;
using setuptest::SetupFixture;
using testsupport::readFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(Bootstrap, ReadsTheSystemFolderShortOrLongerThanTheFirstBuffer) {
    TempDir dir;
    // 300 characters of folder names: more than the first buffer holds.
    const QString longFolder = dir.file(QString(60, 'a') + "/" + QString(60, 'b') + "/" + QString(60, 'c') + "/" +
                                        QString(60, 'd') + "/" + QString(56, 'e'));
    for (const QString& folder : {dir.file("sys"), longFolder}) {
        // Set for one iteration only, so the short path and the long one each must come back whole
        // from readSystemFolder and agree with platform::systemFolder().
        ScopedEnv env("DEXLORE_SYSTEM_DIR", folder.toUtf8());
        const QString read = Bootstrap::readSystemFolder();
        EXPECT_EQ(read, platform::systemFolder());
        EXPECT_EQ(read, folder);
    }
    // Checked after the loop: if firstBufferSize ever grew past the long path, this fails instead
    // of the second case quietly covering nothing new.
    EXPECT_GT(longFolder.size(), int(Bootstrap::firstBufferSize));
}

TEST(Bootstrap, RebuildsTheWorkingFolderFromScratch) {
    SetupFixture fx;
    QDir().mkpath(fx.systemHost("vozido/res/old"));
    QDir().mkpath(fx.systemHost("vozido/bmp"));
    fx.dir().write("c/WINDOWS/system32/vozido/stale.txt", "old run");
    fx.dir().write("c/WINDOWS/system32/vozido/res/old/a.jpg", "old");
    fx.dir().write("c/WINDOWS/system32/vozido/bmp/301.JPG", "old");
    fx.dir().write("c/WINDOWS/system32/keep.dll", "not ours");

    const Bootstrap bootstrap(fx.mediumFolder(), fx.systemProgramPath());
    bootstrap.clearWorkingFolder();
    EXPECT_FALSE(QFileInfo::exists(fx.systemHost("vozido")));
    // Clearing removes only vozido; keep.dll beside it in the system folder survives.
    EXPECT_TRUE(QFileInfo::exists(fx.systemHost("keep.dll")));
    bootstrap.createWorkingFolder();
    // A fresh working folder holds no files, just the bmp and res subfolders, and res starts
    // empty.
    EXPECT_TRUE(platform::files::listFiles(fx.systemProgramPath() + "\\vozido").isEmpty());
    EXPECT_EQ(platform::files::listFolders(fx.systemProgramPath() + "\\vozido"), QStringList({"bmp", "res"}));
    EXPECT_TRUE(platform::files::listFiles(fx.systemProgramPath() + "\\vozido\\res").isEmpty());

    // Nothing to delete and folders already there are no error either.
    bootstrap.createWorkingFolder();
    // The second clear finds nothing to delete and must still not fail.
    bootstrap.clearWorkingFolder();
    bootstrap.clearWorkingFolder();
    EXPECT_FALSE(QFileInfo::exists(fx.systemHost("vozido")));
}

TEST(Bootstrap, CopiesListedFilesAndSkipsWhatItCannot) {
    SetupFixture fx;
    fx.putOnMedium("res/1.jpg", "one");
    fx.putOnMedium("res/2.jpg", "two");
    fx.putOnMedium("install.exe", "installer");
    const Bootstrap bootstrap(fx.mediumFolder(), fx.systemProgramPath());
    bootstrap.createWorkingFolder();

    struct Case {
        QStringList names;
        int copied;
        QStringList arrived;
    };
    const Case cases[] = {
        {{}, 0, {}},
        // Names that could leave the folder are not copied.
        {{"..", "../install.exe", "..\\install.exe"}, 0, {}},
        {{"1.jpg", "gone.jpg", "2.jpg"}, 2, {"1.jpg", "2.jpg"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty res, so the arrived list shows only that case's copies.
        platform::files::deleteFolder(fx.systemProgramPath() + "\\vozido\\res");
        platform::files::createFolder(fx.systemProgramPath() + "\\vozido\\res");
        // The count is of names actually copied: gone.jpg is not on the medium and is skipped, so
        // the third case gives 2, not 3.
        EXPECT_EQ(bootstrap.copyFiles("res", c.names, "res"), c.copied) << c.names.join(',').toStdString();
        EXPECT_EQ(platform::files::listFiles(fx.systemProgramPath() + "\\vozido\\res"), c.arrived);
    }
    EXPECT_EQ(readFile(fx.systemHost("vozido/res/2.jpg")), QByteArray("two"));
    EXPECT_FALSE(QFileInfo::exists(fx.systemHost("vozido/install.exe")));
}

TEST(Bootstrap, HandOffFileHoldsExactlyTheMediumFolder) {
    // A plain name, a non-ASCII one, and an empty one that puts the medium at the root E:\.
    for (const QString& medium : {QStringLiteral("disc"), QStringLiteral("光盘 1"), QString()}) {
        SetupFixture fx(medium);
        const Bootstrap bootstrap(fx.mediumFolder(), fx.systemProgramPath());
        bootstrap.createWorkingFolder();
        // A stale two-line file is already there; it must be replaced, not appended to.
        fx.dir().write("c/WINDOWS/system32/vozido/installpath.ini", "D:\\old medium\r\nsecond line\r\n");
        bootstrap.writeHandOff();
        // GBK on disk, one line ended by CR LF.
        const QByteArray expected = fx.mediumFolder() == "E:\\光盘 1" ? QByteArray("E:\\\xb9\xe2\xc5\xcc 1\r\n")
                                                                      : (fx.mediumFolder() + "\r\n").toUtf8();
        // For "disc" the expected bytes are E:\disc followed by CR LF; only the non-ASCII name
        // shows the GBK encoding.
        EXPECT_EQ(readFile(fx.systemHost("vozido/installpath.ini")), expected);
    }
}

TEST(Bootstrap, StartsTheStagedInstallerInTheWorkingFolder) {
    SetupFixture fx;
    fx.putInstaller();
    const Bootstrap bootstrap(fx.mediumFolder(), fx.systemProgramPath());
    EXPECT_FALSE(bootstrap.startInstaller());
    bootstrap.createWorkingFolder();
    bootstrap.copyInstaller();
    ASSERT_TRUE(bootstrap.startInstaller());
    const QString working = QFileInfo(fx.systemHost("vozido")).canonicalFilePath();
    // The fake installer writes its working directory, then its arguments each followed by |, and
    // a lone | is what printf prints with no arguments; the canonical path keeps links in the
    // temporary folder from breaking the match.
    EXPECT_EQ(fx.waitForInstaller(), (working + "\n|\n").toUtf8());
}

TEST(Bootstrap, MissingInstallerOnTheMediumPassesTheFailureOn) {
    SetupFixture fx;
    const Bootstrap bootstrap(fx.mediumFolder(), fx.systemProgramPath());
    bootstrap.createWorkingFolder();
    // With no install.exe on the medium the copy throws, and afterwards there is still nothing to
    // start.
    EXPECT_THROW(bootstrap.copyInstaller(), platform::FileError);
    EXPECT_FALSE(bootstrap.startInstaller());
}

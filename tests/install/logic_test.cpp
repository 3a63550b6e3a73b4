// The installer's rules that need no window: pictures, medium, disk figures, destination folders,
// progress figures, the error log, the copy engine and the summary.
#include "install/copyengine.h"
#include "install/copyprogress.h"
#include "install/destinationpath.h"
#include "install/diskspace.h"
#include "install/errorlog.h"
#include "install/summarypage.h"
#include "install/wizardstate.h"
#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/gbk.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>

using install::CopyProgress;
using install::DestinationPath;
using install::DiskSpace;
using install::WizardState;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// Drives D: and E: in a temporary folder for the life of the object.
struct Drives {
    TempDir dir;
    // Initialised after dir, so the folders exist before the mapping names them.
    ScopedEnv env{"DEXLORE_DRIVES", ("D=" + dir.makeFolder("d") + ",E=" + dir.makeFolder("e")).toUtf8()};
    Drives() { platform::DriveTable::reload(); }
    ~Drives() {
        // Unset and reloaded in the body, before the members are destroyed, so later tests do not
        // see drives whose folders are about to go.
        qunsetenv("DEXLORE_DRIVES");
        platform::DriveTable::reload();
    }
    QString d(const QString& relative) const { return dir.file("d/" + relative); }
};

} // namespace

TEST(InstallerPictures, PagePictureAndBackgroundPaths) {
    // The "res" part is joined the same way whether or not the installer folder ends in a
    // backslash.
    EXPECT_EQ(WizardState::picturePath("C:\\", "mid.jpg"), "C:\\res\\mid.jpg");
    EXPECT_EQ(WizardState::picturePath("C:\\w", "mid.jpg"), "C:\\w\\res\\mid.jpg");
    // The background is picked by screen width in twips: 19300 and above gets 301.JPG, anything
    // narrower gets 302.JPG.
    EXPECT_EQ(WizardState::backgroundPath("C:\\w", 19300), "C:\\w\\BMP\\301.JPG");
    EXPECT_EQ(WizardState::backgroundPath("C:\\w", 19299), "C:\\w\\BMP\\302.JPG");
}

TEST(InstallerMedium, HandOffFileElseTheInstallerFolderWhenItHoldsTheMedium) {
    Drives drives;
    drives.dir.write("d/staged/installpath.ini", platform::gbk::encode("E:\\光盘\r\n"));
    // The hand-off file is read as GBK, and its trailing CRLF is not part of the medium path.
    EXPECT_EQ(WizardState::findMedium("D:\\staged"), "E:\\光盘");
    // Started from the medium itself: no hand-off file, but the medium's "dxlr" beside the installer.
    drives.dir.makeFolder("e/dxlr");
    EXPECT_EQ(WizardState::findMedium("E:\\"), "E:\\");
    drives.dir.makeFolder("d/plain");
    // A folder with neither a hand-off file nor a "dxlr" folder yields an empty medium.
    EXPECT_EQ(WizardState::findMedium("D:\\plain"), "");
}

TEST(DiskFigures, ExactlyNeededSpaceIsAcceptedButNotProposed) {
    // One unit is 100,000 bytes, so 112,000,000 bytes is 1120.00 units. That figure passes
    // enough() but not proposable(), which wants strictly more.
    EXPECT_DOUBLE_EQ(DiskSpace::freeUnits(112'000'000), 1120.00);
    EXPECT_TRUE(DiskSpace::enough(112'000'000));
    EXPECT_FALSE(DiskSpace::proposable(112'000'000));
    EXPECT_FALSE(DiskSpace::enough(111'999'000));
    EXPECT_TRUE(DiskSpace::proposable(112'001'000));
    // The dialog rounds to whole units: 1119.6 becomes 1120 and 1119.4 becomes 1119.
    EXPECT_EQ(DiskSpace::dialogUnits(111'960'000), 1120);
    EXPECT_EQ(DiskSpace::dialogUnits(111'940'000), 1119);
}

TEST(DiskFigures, PageLoadProposesTheFirstDriveWithRoomElseTheLargest) {
    const auto query = [](QMap<QString, qint64> figures) {
        // A root missing from the map answers nothing, as a drive whose query fails would.
        return [figures](const QString& root) -> std::optional<qint64> {
            if (!figures.contains(root))
                return std::nullopt;
            return figures.value(root);
        };
    };
    // c: too small, d: ample (5 GB), e: larger still but later.
    DiskSpace::Figures f =
        DiskSpace::propose("dexview", query({{"c:\\", 50'000'000}, {"d:\\", 5'242'850'000}, {"e:\\", 90'000'000'000}}));
    // Drives are tried in order and the first with room wins, so d: is proposed even though e: is
    // larger.
    EXPECT_TRUE(f.proposed);
    EXPECT_EQ(f.path, "d:\\dexview");
    EXPECT_EQ(f.availableLabel, "选定磁盘驱动器的可用空间：5.00GB");
    EXPECT_EQ(f.availableBar, 7000);
    // Integer arithmetic gives 728 twips, the same width the window test checks on the page.
    EXPECT_EQ(f.requiredBar, 7 * 520 / 5);

    // No drive with room: the largest one is named, in megabytes.
    f = DiskSpace::propose("dexview", query({{"c:\\", 50'000'000}, {"f:\\", 104'857'600}, {"g:\\", 60'000'000}}));
    EXPECT_FALSE(f.proposed);
    EXPECT_EQ(f.path, "f:\\dexview");
    EXPECT_EQ(f.availableLabel, "剩余磁盘容量最大的驱动器的可用空间：100.00MB");

    // With no drives at all, nothing is proposed and the path is empty.
    f = DiskSpace::propose("dexview", query({}));
    EXPECT_FALSE(f.proposed);
    EXPECT_EQ(f.path, "");
}

TEST(DestinationFolders, TypedTextMustNameAFolderOnAMappedDrive) {
    Drives drives;
    const QList<std::pair<QString, QString>> cases = {
        {"D:\\a", "D:\\a"}, {"  d:\\程序\\dexview\\  ", "D:\\程序\\dexview"},
        {"D:\\", ""},       {"D:\\a\\..\\b", ""},
        {"D:\\.\\b", ""},   {"D:\\a\\\\b", ""},
        {"D:\\a/b", ""},    {"D:\\a:b", ""},
        {"Q:\\a", ""}, // no such drive
        {"dexview", ""},    {"\\\\server\\share", ""},
    };
    // folder() trims spaces, upper-cases the drive letter and drops a trailing backslash. It
    // refuses roots, "." and "..", doubled separators, forward slashes, stray colons, unmapped
    // drives, relative text and UNC paths.
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(DestinationPath::folder(typed).value_or(QString()), expected) << typed.toStdString();
    EXPECT_TRUE(DestinationPath::isRoot(" D:\\ "));
    EXPECT_FALSE(DestinationPath::isRoot("D:\\a"));
}

TEST(DestinationFolders, EveryMissingLevelIsMadeAndEmptyOnesGoAgain) {
    Drives drives;
    QDir().mkpath(drives.d("have"));
    const QStringList made = DestinationPath::createAll("D:\\have\\x\\y\\z");
    // Only the levels that did not exist are returned, outermost first; "have" already existed, so
    // it is absent.
    EXPECT_EQ(made, QStringList({"D:\\have\\x", "D:\\have\\x\\y", "D:\\have\\x\\y\\z"}));
    EXPECT_TRUE(QFileInfo(drives.d("have/x/y/z")).isDir());
    // A file appeared in x/y: only z goes, the rest stays with it.
    drives.dir.write("d/have/x/y/keep.txt", "k");
    // Removal only takes levels that are empty by then: z goes, y holds keep.txt, and x holds y,
    // so both stay.
    DestinationPath::removeIfEmpty(made);
    EXPECT_FALSE(QFileInfo::exists(drives.d("have/x/y/z")));
    EXPECT_TRUE(QFileInfo::exists(drives.d("have/x/y/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(drives.d("have")));
    // A file where a level should be.
    drives.dir.write("d/file", "f");
    try {
        DestinationPath::createAll("D:\\file\\sub");
        FAIL() << "a file is no folder";
    } catch (const platform::FileError& e) {
        // A file standing where a folder level should be is reported as error 75.
        EXPECT_EQ(e.number(), 75);
    }
}

TEST(CopyFigures, RemainingTimeIsMeasuredAndSlidesKeepPace) {
    struct Row {
        qint64 elapsedMs, done, total;
        const char* text;
        int slide;
    };
    // The estimated remaining time is elapsed × (total − done) / done. For example, 60 s for 25 of
    // 100 gives 180 s, shown as about 3 minutes, and 1 s for 1000 of 1,000,000 gives 999 s, about
    // 17 minutes. The slide counts from 0 to 11: half done gives 6, a quarter gives 3, and all
    // gives 11.
    const Row rows[] = {
        {0, 0, 100, " 正在估算", 0},           // nothing copied yet
        {8'000, 50, 100, " 不到1分钟", 6},     // 8 s left of a copy that takes 16 s
        {60'000, 25, 100, " 约3分钟", 3},      // three times as long again
        {61'000, 50, 100, " 约2分钟", 6},      // 61 s left is rounded up
        {300'000, 100, 100, " 不到1分钟", 11}, // done
        {1'000, 1'000, 1'000'000, " 约17分钟", 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CopyProgress::remainingText(CopyProgress::remainingSeconds(r.elapsedMs, r.done, r.total)), r.text)
            << r.elapsedMs << " " << r.done;
        EXPECT_EQ(CopyProgress::slideFor(r.done, r.total), r.slide) << r.done;
    }
}

TEST(CopyFigures, ArrowMovesOnEachChangeOfTheSecondDigit) {
    CopyProgress progress;
    std::vector<int> steps;
    for (const QString& folder : {"1100000000", "1100000001", "1200000000", "1300000000"}) {
        // stepDigit takes the second character of the folder name: "1200000000" gives 2, and a
        // non-digit gives -1. The first folder only sets the starting digit, so only later changes
        // move the arrow.
        progress.folderDone(CopyProgress::stepDigit(folder));
        steps.push_back(progress.arrowStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 2}));
    // A first folder whose second digit is 0 leaves the arrow where it is; it stops at step 10.
    CopyProgress other;
    EXPECT_FALSE(other.folderDone(0));
    // Alternating digits 1 and 2 would change the digit twenty times, but the arrow stops at step
    // 10.
    for (int i = 0; i < 20; ++i)
        other.folderDone(i % 2 + 1);
    EXPECT_EQ(other.arrowStep(), 10);
    EXPECT_EQ(CopyProgress::stepDigit("1x"), -1);
}

TEST(ErrorLog, GbkLinesWithNumberDateAndTime) {
    TempDir dir;
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QLocale locale;
    // 53 is written as "e050153", followed by three spaces, the locale's short date, a dash and
    // the short time.
    EXPECT_EQ(install::ErrorLog::line(53, when), "e050153   " + locale.toString(when.date(), QLocale::ShortFormat) +
                                                     "-" + locale.toString(when.time(), QLocale::ShortFormat));
    const QString log = dir.file("setuplogin.ini");
    install::ErrorLog::append(log, 53);
    install::ErrorLog::append(log, 75);
    const QByteArray bytes = testsupport::readFile(log);
    // Every line ends in CRLF, so two appends split into three parts with an empty last one.
    // Latin-1 is enough here because only the ASCII prefixes are checked.
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("e050153   "));
    EXPECT_TRUE(lines[1].startsWith("e050175   "));
    EXPECT_EQ(lines[2], "");
}

TEST(CopyEngine, CopiesAFolderWholeAndMakesEveryFileWritable) {
    TempDir dir;
    dir.write("m/1100000000/a.htm", "a");
    dir.write("m/1100000000/deep/b.mdb", "b");
    QFile::setPermissions(dir.file("m/1100000000/deep/b.mdb"), QFile::ReadOwner);
    dir.makeFolder("t");
    install::CopyEngine engine;
    // The source folder itself is recreated inside the target, the read-only file comes out
    // writable, and 0 means success.
    EXPECT_EQ(engine.copyNow(dir.file("m/1100000000"), dir.file("t")), 0);
    EXPECT_EQ(testsupport::readFile(dir.file("t/1100000000/deep/b.mdb")), "b");
    EXPECT_TRUE(QFileInfo(dir.file("t/1100000000/deep/b.mdb")).isWritable());
    // A missing source folder returns 76.
    EXPECT_EQ(engine.copyNow(dir.file("m/missing"), dir.file("t")), 76);
}

TEST(CopyEngine, HoldsAtTheNextFileAndStopsThere) {
    TempDir dir;
    for (int i = 0; i < 20; ++i)
        dir.write(QString("m/f/%1.htm").arg(i), "x");
    dir.makeFolder("t");
    install::CopyEngine engine;
    // Paused before the copy starts, so the thread blocks before its first file.
    engine.pause();
    // Starts at 1, a value that differs from both 0 and stopped, so it shows whether copyNow has
    // returned yet.
    std::atomic<int> result{1};
    QThread* copier = QThread::create([&] { result = engine.copyNow(dir.file("m/f"), dir.file("t")); });
    copier->start();
    // Gives the thread time to reach the pause.
    QThread::msleep(100);
    // Held before its first file.
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(QDir(dir.file("t/f")).entryList(QDir::Files).size(), 0);
    // Stopping releases the paused copy, which then returns stopped without writing any file.
    engine.stop();
    copier->wait();
    delete copier;
    EXPECT_EQ(result.load(), install::CopyEngine::stopped);
    EXPECT_EQ(QDir(dir.file("t/f")).entryList(QDir::Files).size(), 0);
}

TEST(Summary, ListsThePathWithItsFolderAndEveryShortcutThatIsMade) {
    Drives drives;
    WizardState m;
    m.initialise();
    m.targetFolder = "D:\\Prog";
    // A mapped drive adds its host folder in full-width brackets after the path.
    const QString path = "程序安装路径：D:\\Prog（" + drives.d("Prog") + "）\r\n";
    // Positions 4 and 5 (floating window, tray program) are never made, so never listed.
    for (const char* choices : {"yyyyny", "yyyyyy", "yyynny"}) {
        m.shortcutChoices = choices;
        EXPECT_EQ(install::SummaryPage::summary(m), path + "\r\n桌面快捷方式：dexview\r\n"
                                                           "\r\n程序组快捷方式：dexview"
                                                           "\r\n    程序快捷方式：dexview"
                                                           "\r\n    程序快捷方式：卸载 dexview")
            << choices;
    }
    m.shortcutChoices = "ynnnnn";
    EXPECT_EQ(install::SummaryPage::summary(m), path + "\r\n桌面快捷方式：dexview\r\n");
    // A folder on a drive that is not mapped is shown as it is.
    m.targetFolder = "Q:\\Prog";
    // On an unmapped drive the bracketed host folder is left out.
    EXPECT_TRUE(install::SummaryPage::summary(m).startsWith("程序安装路径：Q:\\Prog\r\n"));
}

/*
 * Qt Test suite for FrmSetup, the splash window of the setup program. start() checks for another
 * running instance, then stages components, installer, pictures and the hand-off file, and only
 * then starts Timer1. Each tick adds a dot to Label1; at the eleventh the installer is started,
 * programEnded is emitted, the timer stops and the window hides. Most tests call Timer1_Timer
 * directly to drive ticks without waiting, and widgets::DialogScript records any message shown so
 * a run can be checked for silence or for one expected message.
 */
#include "setupfixture.h"

#include "platform/drivetable.h"
#include "platform/singleinstance.h"
#include "setup/frmsetup.h"
#include "setup/setuppictures.h"
#include "widgets/dialogscript.h"
#include "widgets/pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using setup::FrmSetup;
using setuptest::SetupFixture;
using testsupport::readFile;

// Each private slot is one test case, run by QTEST_MAIN in declaration order.
class FrmSetupTest : public QObject {
    Q_OBJECT
private slots:
    void splashWindowAndControls();
    void stagesTheInstallerAndStartsItAtTheEleventhTick();
    void rebuildsTheWorkingFolderAndOverwritesTheHandOff();
    void emptyOrMissingPictureFoldersAndNoInstaller();
    void secondStartEndsBeforeCopyingAnything();
    void driveEntriesTypedByHand();
    void timerDrivesTheTicks();
    void screenshotOnRequest();
};

namespace {

// Two pictures each in res and bmp; the empty res/sub is not a file and must not be copied.
void putPictures(const SetupFixture& fx) {
    fx.putOnMedium("res/welcome.jpg", "w");
    fx.putOnMedium("res/agree.jpg", "a");
    fx.putOnMedium("bmp/301.JPG", "big");
    fx.putOnMedium("bmp/302.JPG", "small");
    // Subfolders are not files and stay behind.
    QDir().mkpath(fx.mediumHost("res/sub"));
}

// Ticks the window until just before the installer is due; returns the label texts seen.
QStringList tickUntilDue(FrmSetup& window) {
    QStringList labels;
    // ticksBeforeInstaller ticks leave the installer unstarted; the next one starts it. tickCount
    // reads 10 here, so the eleventh tick is the due one.
    for (int i = 0; i < FrmSetup::ticksBeforeInstaller; ++i) {
        window.Timer1_Timer();
        labels << window.Label1->text();
    }
    return labels;
}

} // namespace

void FrmSetupTest::splashWindowAndControls() {
    SetupFixture fx;
    FrmSetup window(fx.mediumFolder());
    QCOMPARE(window.objectName(), QStringLiteral("frmsetup"));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.windowType(), Qt::SplashScreen);
    // The window stays disabled, which is why the label colour below is checked in the Disabled
    // group.
    QVERIFY(!window.isEnabled());
    QCOMPARE(window.findChild<QLabel*>("Label1"), window.Label1);
    QCOMPARE(window.findChild<QListWidget*>("File1"), window.File1);
    QCOMPARE(window.findChild<QTimer*>("Timer1"), window.Timer1);
    QCOMPARE(window.Timer1->interval(), 300);
    QVERIFY(!window.Timer1->isActive());
    QVERIFY(window.Label1->font().bold());
    QCOMPARE(window.Label1->font().pointSizeF(), 10.5);
    QCOMPARE(window.Label1->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(window.size(), QSize(400, 240));
    const QPixmap picture = widgets::Pictures::get(setup::SetupPictures::SplashBackground);
    // The background picture has to fill the window exactly, 400 by 240.
    QCOMPARE(picture.size(), window.size());

    QVERIFY(window.start());
    QVERIFY(window.isVisible());
    // File1 is a hidden list; only the label shows on the splash.
    QVERIFY(!window.File1->isVisible());
    QVERIFY(window.Label1->isVisible());
    QVERIFY(window.geometry().intersects(window.Label1->geometry().translated(window.pos())));
    QCOMPARE(window.componentFolderName(), QStringLiteral("dxlr"));
}

void FrmSetupTest::stagesTheInstallerAndStartsItAtTheEleventhTick() {
    SetupFixture fx;
    fx.putInstaller();
    putPictures(fx);
    fx.putModule("dxlr/dll/MSCOMCTL.OCX", REGISTRATION_MODULE);
    fx.putOnMedium("dxlr/dll/MSCOMCTL.DEP", "dep");

    widgets::DialogScript dialogs;
    FrmSetup window(fx.mediumFolder());
    QSignalSpy ended(&window, &FrmSetup::programEnded);
    QVERIFY(window.start());
    QCOMPARE(window.systemFolder(), fx.systemProgramPath());

    // Components, installer, pictures and the hand-off file are all in place before the first tick.
    QCOMPARE(readFile(fx.registerMarker()), QByteArray("registration_module\n"));
    QCOMPARE(readFile(fx.systemHost("MSCOMCTL.DEP")), QByteArray("dep"));
    QVERIFY(QFileInfo(fx.systemHost("vozido/install.exe")).isExecutable());
    QCOMPARE(QDir(fx.systemHost("vozido/res")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"agree.jpg", "welcome.jpg"}));
    QCOMPARE(QDir(fx.systemHost("vozido/bmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"301.JPG", "302.JPG"}));
    QCOMPARE(readFile(fx.systemHost("vozido/bmp/302.JPG")), QByteArray("small"));
    QCOMPARE(readFile(fx.systemHost("vozido/installpath.ini")), QByteArray("E:\\disc\r\n"));
    // Label1 starts at two dots; each tick adds one, so ten ticks give twelve and the eleventh
    // gives thirteen.
    QCOMPARE(window.Label1->text(), QStringLiteral(".."));
    QVERIFY(window.Timer1->isActive());
    QCOMPARE(window.tickCount(), 0);
    // The test drives the ticks itself; the real timer must not add any while it does.
    window.Timer1->setInterval(3600 * 1000);

    const QStringList labels = tickUntilDue(window);
    QCOMPARE(labels.first(), QStringLiteral("..."));
    QCOMPARE(labels.last(), QStringLiteral("............"));
    QCOMPARE(window.tickCount(), 10);
    QVERIFY(ended.isEmpty());
    QVERIFY(window.isVisible());
    // One real interval passes with no installer marker: nothing starts the installer before the
    // eleventh tick.
    QTest::qWait(300);
    QVERIFY(!QFileInfo::exists(fx.installerMarker()));

    window.Timer1_Timer();
    QCOMPARE(window.tickCount(), 11);
    QCOMPARE(window.Label1->text(), QStringLiteral("............."));
    QCOMPARE(ended.count(), 1);
    QVERIFY(window.hasEnded());
    QVERIFY(!window.Timer1->isActive());
    QVERIFY(!window.isVisible());
    const QString working = QFileInfo(fx.systemHost("vozido")).canonicalFilePath();
    // The installer ran in the canonical working folder with no arguments, as the lone | line
    // shows.
    QCOMPARE(fx.waitForInstaller(), (working + "\n|\n").toUtf8());
    // The working folder stays for the installer.
    QVERIFY(QFileInfo::exists(fx.systemHost("vozido/installpath.ini")));
    // A clean run shows no message at all.
    QVERIFY2(dialogs.ok(), qPrintable(dialogs.failures().join('\n')));
    QVERIFY(dialogs.shown().isEmpty());
}

void FrmSetupTest::rebuildsTheWorkingFolderAndOverwritesTheHandOff() {
    // An empty medium name puts the medium at the root of E.
    SetupFixture fx{QString()};
    fx.putInstaller();
    putPictures(fx);
    fx.dir().write("c/WINDOWS/system32/vozido/leftover.txt", "x");
    fx.dir().write("c/WINDOWS/system32/vozido/res/old.jpg", "x");
    fx.dir().write("c/WINDOWS/system32/vozido/bmp/301.JPG", "old");
    fx.dir().write("c/WINDOWS/system32/vozido/installpath.ini", "F:\\\r\nE:\\old\r\n");

    FrmSetup window(fx.mediumFolder());
    QVERIFY(window.start());
    // Leftover files are gone; only the installer and the rewritten hand-off remain.
    QCOMPARE(QDir(fx.systemHost("vozido")).entryList(QDir::Files), QStringList({"install.exe", "installpath.ini"}));
    QCOMPARE(QDir(fx.systemHost("vozido/res")).entryList(QDir::Files), QStringList({"agree.jpg", "welcome.jpg"}));
    // An existing 301.JPG is overwritten by the medium's copy.
    QCOMPARE(readFile(fx.systemHost("vozido/bmp/301.JPG")), QByteArray("big"));
    // A medium at a drive root is recorded as the platform reports it.
    QCOMPARE(readFile(fx.systemHost("vozido/installpath.ini")), QByteArray("E:\\\r\n"));
}

// Only an empty res is on the medium and no installer; staging still succeeds and the window still
// ends at the eleventh tick.
void FrmSetupTest::emptyOrMissingPictureFoldersAndNoInstaller() {
    SetupFixture fx;
    QDir().mkpath(fx.mediumHost("res"));
    FrmSetup window(fx.mediumFolder());
    QSignalSpy ended(&window, &FrmSetup::programEnded);
    QVERIFY(window.start());
    QVERIFY(QDir(fx.systemHost("vozido/res")).isEmpty());
    QVERIFY(QDir(fx.systemHost("vozido/bmp")).isEmpty());
    QCOMPARE(window.File1->count(), 0);
    QCOMPARE(QDir(fx.systemHost("vozido")).entryList(QDir::Files), QStringList({"installpath.ini"}));
    QVERIFY(window.Timer1->isActive());

    tickUntilDue(window);
    QVERIFY(ended.isEmpty());
    window.Timer1_Timer();
    QCOMPARE(ended.count(), 1);
    // Ticks after the end change nothing.
    window.Timer1_Timer();
    QCOMPARE(window.tickCount(), 11);
    QCOMPARE(ended.count(), 1);
}

void FrmSetupTest::secondStartEndsBeforeCopyingAnything() {
    SetupFixture fx;
    fx.putInstaller();
    putPictures(fx);
    fx.putModule("dxlr/dll/comdlg32.ocx", REGISTRATION_MODULE);
    platform::SingleInstance first(QStringLiteral("setup"));
    // The test holds the "setup" instance itself, so the window is the second start.
    QVERIFY(first.acquire());

    FrmSetup window(fx.mediumFolder());
    QSignalSpy ended(&window, &FrmSetup::programEnded);
    // A refused start still emits programEnded once, and the checks below show it happens before
    // any staging or registration.
    QVERIFY(!window.start());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Timer1->isActive());
    QVERIFY(!QFileInfo::exists(fx.systemHost("vozido")));
    QVERIFY(!QFileInfo::exists(fx.systemHost("COMDLG32.ocx")));
    QVERIFY(!QFileInfo::exists(fx.registerMarker()));
}

// Drive entries as people type them are read; one that cannot be read is named, and the staging
// goes on with the others.
void FrmSetupTest::driveEntriesTypedByHand() {
    SetupFixture fx;
    fx.putInstaller();
    const QString root = QDir::cleanPath(fx.dir().file(""));
    // Declared before typed, so it is destroyed after it: the fixture's drive variable is back in
    // place when the table reloads.
    struct Reset {
        ~Reset() { platform::DriveTable::reload(); }
    } reset;
    // Spaces, a colon after the letter and a quoted path are accepted; the second entry has no =
    // and cannot be read.
    testsupport::ScopedEnv typed("DEXLORE_DRIVES", ("C: = " + root + "/c, Q -> /mnt, E:='" + root + "/e'").toUtf8());
    platform::DriveTable::reload();
    widgets::DialogScript dialogs;
    // The message names the variable, the entry number 2 and its text, and staging then goes on
    // with C and E.
    dialogs.expectMessage("下列设置行无法读取，已被忽略：\nDEXLORE_DRIVES 第 2 行：Q -> /mnt");
    FrmSetup window(fx.mediumFolder());
    QVERIFY(window.start());
    QVERIFY2(dialogs.ok(), qPrintable(dialogs.failures().join('\n')));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(QFileInfo(fx.systemHost("vozido/install.exe")).isExecutable());
    QCOMPARE(readFile(fx.systemHost("vozido/installpath.ini")), QByteArray("E:\\disc\r\n"));
}

void FrmSetupTest::timerDrivesTheTicks() {
    SetupFixture fx;
    fx.putInstaller();
    FrmSetup window(fx.mediumFolder());
    QSignalSpy ended(&window, &FrmSetup::programEnded);
    QVERIFY(window.start());
    // Eleven ticks of 300 ms: about 3.3 seconds.
    QVERIFY(ended.wait(6000));
    QCOMPARE(window.tickCount(), 11);
    QVERIFY(!fx.waitForInstaller().isEmpty());
}

// With DEX_SCREENSHOT_DIR set, saves the splash after a few ticks for a person to look at.
void FrmSetupTest::screenshotOnRequest() {
    const QString folder = qEnvironmentVariable("DEX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("DEX_SCREENSHOT_DIR not set");
    SetupFixture fx;
    FrmSetup window(fx.mediumFolder());
    QVERIFY(window.start());
    // Four ticks leave six dots on the label for the saved picture.
    for (int i = 0; i < 4; ++i)
        window.Timer1_Timer();
    QVERIFY(window.grab().save(folder + "/setup.png"));
}

// The moc include is needed because the Q_OBJECT test class is declared in this file.
QTEST_MAIN(FrmSetupTest)
#include "frmsetup_test.moc"

/*
 * Builds a throwaway machine for the installer tests: drive letters C, D and E are mapped through
 * DEXLORE_DRIVES to subfolders of a temporary folder, HOME and the XDG folders point inside it,
 * and the medium's pictures are staged into the installer folder beside a GBK hand-off file naming
 * E:\disc. The constructor also replaces the platform's free-space query with a lambda that reads
 * the per-drive figures in free_, which setFree changes at any time. The destructor removes that
 * hook and the drive mapping and reloads the drive table. putMedium or putStoreMedium fills the
 * medium, and start() opens a WizardFrame on C:\vozido.
 */
#include "installfixture.h"

#include "contentc/compiler.h"
#include "install/installpictures.h"
#include "install/wizardframe.h"
#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/freespace.h"
#include "platform/gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace installtest {

namespace {

// A small store with every kind of file the reader reads, compiled once.
QString storeTemplate() {
    // Static, so the compiled store lives for the whole test program and is built once; every
    // fixture then copies it onto its own medium.
    static testsupport::TempDir folder;
    static bool made = false;
    if (!made) {
        content::Sources s;
        s.set("centres/jszx.txt", "基础\n  甲 -> a\n  乙 -> b\n");
        s.set("documents/d.txt", "=== a\n\n甲文。\n\n=== b\n\n乙文。\n");
        content::Compiler::compile(s, folder.file("dxlr"), jet::Passwords::defaults());
        made = true;
    }
    return folder.file("dxlr");
}

// "from/." with -a copies the contents of from, not the folder itself, into to, and keeps their
// permissions; the wait is bounded at 60 seconds.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QProcess cp;
    cp.start("cp", {"-a", from + "/.", to});
    cp.waitForFinished(60000);
}

// The reader is a shell script that exits 0 at once, left as owner read and execute only.
void putReader(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // A medium is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
}

} // namespace

InstallFixture::InstallFixture() {
    for (const char* folder : {"c/vozido", "d", "e/disc", "home/.config", "home/.local/share"})
        dir_.makeFolder(folder);
    // Set only after the folders exist, and followed by a reload so the drive table reads the new
    // mapping.
    drives_.emplace("DEXLORE_DRIVES",
                    ("C=" + dir_.file("c") + ",D=" + dir_.file("d") + ",E=" + dir_.file("e")).toUtf8());
    home_.emplace("HOME", homeHost().toUtf8());
    config_.emplace("XDG_CONFIG_HOME", dir_.file("home/.config").toUtf8());
    data_.emplace("XDG_DATA_HOME", dir_.file("home/.local/share").toUtf8());
    platform::DriveTable::reload();
    // The bootstrap stages the medium's "res" and "bmp" beside the installer.
    install::InstallPictures::writeMedium(dir_.file("e/disc"));
    copyTree(dir_.file("e/disc/res"), dir_.file("c/vozido/res"));
    copyTree(dir_.file("e/disc/bmp"), dir_.file("c/vozido/bmp"));
    dir_.write("c/vozido/installpath.ini", platform::gbk::encode(mediumFolder() + "\r\n"));

    // The lambda captures this, so the destructor must clear it. A folder matches a drive when it
    // is that drive's host folder or lies under it; for example setFree('d', 5'000) makes a query
    // for <temp>/d/dexview return 5000. A drive set to nothing throws DiskNotReady, and any
    // unlisted drive reports 10,000,000,000 bytes.
    platform::setFreeSpaceFunction([this](const QString& hostFolder) -> qint64 {
        const QString path = QDir::cleanPath(hostFolder);
        for (auto it = free_.cbegin(); it != free_.cend(); ++it) {
            const QString drive = QDir::cleanPath(dir_.file(QString(it.key())));
            if (path == drive || path.startsWith(drive + "/")) {
                if (!it.value())
                    throw platform::FileError(platform::DiskNotReady, hostFolder);
                return *it.value();
            }
        }
        return 10'000'000'000LL;
    });
}

InstallFixture::~InstallFixture() {
    platform::setFreeSpaceFunction({});
    drives_.reset();
    platform::DriveTable::reload();
}

void InstallFixture::setFree(QChar drive, std::optional<qint64> bytes) {
    // Lower-cased so that 'D' and 'd' share one entry and the key matches the drive's host folder
    // name.
    free_[drive.toLower()] = bytes;
}

void InstallFixture::putMedium(const QStringList& folders) {
    for (const QString& name : folders) {
        dir_.write("e/disc/dxlr/orvane/" + name + "/" + name + "01.htm", "<html><body>one</body></html>");
        dir_.write("e/disc/dxlr/orvane/" + name + "/sub/" + name + "02.htm", "<html><body>two</body></html>");
    }
    putReader(dir_.file("e/disc/dxlr/dexview.exe"));
}

void InstallFixture::putStoreMedium() {
    copyTree(storeTemplate(), dir_.file("e/disc/dxlr"));
    putReader(dir_.file("e/disc/dxlr/dexview.exe"));
}

void InstallFixture::putInstaller() {
#ifdef INSTALL_PROGRAM
    // Copies nothing when the build does not define INSTALL_PROGRAM.
    QFile::copy(QStringLiteral(INSTALL_PROGRAM), dir_.file("c/vozido/install.exe"));
#endif
}

void InstallFixture::removeHandOff() {
    QFile::remove(dir_.file("c/vozido/installpath.ini"));
}

std::unique_ptr<install::WizardFrame> InstallFixture::start() {
    auto frame = std::make_unique<install::WizardFrame>(installerFolder());
    frame->start();
    return frame;
}

// Pages removed with deleteLater are only destroyed here, so findChild and currentPage no longer
// see them afterwards.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace installtest

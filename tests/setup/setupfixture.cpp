/*
 * Builds a fake Windows layout in a temporary folder for the setup tests: c/WINDOWS/system32 as
 * the system folder and e, or e/<medium>, as the medium. Scoped environment variables map drives C
 * and E onto these, point the system folder there and give the register and installer markers
 * their paths, then DriveTable is reloaded to read them. mediumFolder_ holds the Windows-style
 * path such as E:\disc, while mediumHost and systemHost give host paths for placing and checking
 * files.
 */
#include "setupfixture.h"

#include "platform/drivetable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace setuptest {

SetupFixture::SetupFixture(const QString& mediumRelative) : mediumRelative_(mediumRelative) {
    dir_.makeFolder("c/WINDOWS/system32");
    // An empty relative name makes the root of E itself the medium.
    dir_.makeFolder(mediumRelative.isEmpty() ? QStringLiteral("e") : "e/" + mediumRelative);
    drives_.emplace("DEXLORE_DRIVES", ("C=" + dir_.file("c") + ",E=" + dir_.file("e")).toUtf8());
    system_.emplace("DEXLORE_SYSTEM_DIR", dir_.file("c/WINDOWS/system32").toUtf8());
    // The registration module and the fake installer find their marker paths through these
    // variables.
    registerMarker_.emplace("DEX_REGISTER_MARKER", registerMarker().toUtf8());
    installerMarker_.emplace("DEX_INSTALL_MARKER", installerMarker().toUtf8());
    // Reloaded so the drive table reflects the variable just set.
    platform::DriveTable::reload();
    mediumFolder_ = mediumRelative.isEmpty() ? QStringLiteral("E:\\") : "E:\\" + mediumRelative;
}

// Resetting the drive variable first lets the reload see the value from before the fixture; the
// other variables are restored as the members are destroyed.
SetupFixture::~SetupFixture() {
    drives_.reset();
    platform::DriveTable::reload();
}

QString SetupFixture::mediumHost(const QString& relative) const {
    return dir_.file(mediumRelative_.isEmpty() ? "e/" + relative : "e/" + mediumRelative_ + "/" + relative);
}

QString SetupFixture::systemHost(const QString& relative) const {
    return dir_.file(relative.isEmpty() ? QStringLiteral("c/WINDOWS/system32") : "c/WINDOWS/system32/" + relative);
}

void SetupFixture::putOnMedium(const QString& relative, const QByteArray& bytes) const {
    const QString path = mediumHost(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // If the file cannot be opened, nothing is written and the file stays absent.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void SetupFixture::putModule(const QString& relative, const char* built) const {
    const QString path = mediumHost(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(path);
    QFile::copy(QString::fromUtf8(built), path);
}

void SetupFixture::putInstaller() const {
    // The script writes to a .tmp file and renames it at the end, so waitForInstaller never reads
    // a half-written marker.
    putOnMedium("install.exe", "#!/bin/sh\n"
                               "out=\"$DEX_INSTALL_MARKER\"\n"
                               "pwd > \"$out.tmp\"\n"
                               "printf '%s|' \"$@\" >> \"$out.tmp\"\n"
                               "echo >> \"$out.tmp\"\n"
                               "mv \"$out.tmp\" \"$out\"\n");
    QFile::setPermissions(mediumHost("install.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Polls every 20 ms for up to five seconds; returns an empty array if the installer never wrote
// its marker.
QByteArray SetupFixture::waitForInstaller() const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        if (QFile::exists(installerMarker()))
            return testsupport::readFile(installerMarker());
        QThread::msleep(20);
    }
    return {};
}

} // namespace setuptest

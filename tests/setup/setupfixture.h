#pragma once

#include "support/tempdir.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace setuptest {

// A distribution medium on drive E: and a system folder on drive C:, both in a temporary folder,
// with the drive table, the system folder and the marker files set for the life of the object.
class SetupFixture {
public:
    // mediumRelative: where the medium sits below drive E: ("" for the drive root).
    explicit SetupFixture(const QString& mediumRelative = QStringLiteral("disc"));
    ~SetupFixture();

    const testsupport::TempDir& dir() const { return dir_; }
    // The medium as setup reports it ("E:\disc", or "E:\" for the root).
    QString mediumFolder() const { return mediumFolder_; }
    QString systemProgramPath() const { return QStringLiteral("C:\\WINDOWS\\system32"); }
    QString mediumHost(const QString& relative) const;
    QString systemHost(const QString& relative) const;

    // A file on the medium, relative to it.
    void putOnMedium(const QString& relative, const QByteArray& bytes) const;
    // A built module on the medium under a component's name.
    void putModule(const QString& relative, const char* built) const;
    // The staged installer's stand-in: it records its working folder and arguments.
    void putInstaller() const;

    QString registerMarker() const { return dir_.file("registered.txt"); }
    QString installerMarker() const { return dir_.file("installer.txt"); }
    // Waits up to five seconds for the installer's record: "working folder\narguments|\n".
    QByteArray waitForInstaller() const;

private:
    testsupport::TempDir dir_;
    QString mediumRelative_;
    QString mediumFolder_;
    std::optional<testsupport::ScopedEnv> drives_;
    std::optional<testsupport::ScopedEnv> system_;
    std::optional<testsupport::ScopedEnv> registerMarker_;
    std::optional<testsupport::ScopedEnv> installerMarker_;
};

} // namespace setuptest

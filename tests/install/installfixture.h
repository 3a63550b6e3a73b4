#pragma once

#include "support/tempdir.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "install/wizardframe.h"

namespace installtest {

// Drives C:, D: and E: in a temporary folder: the staged installer in C:\vozido with its pictures
// and hand-off file, a medium in E:\disc, and a private home (desktop, menu, autostart).
// Free space is injected per drive; every drive has 10 GB unless a test says otherwise.
class InstallFixture {
public:
    InstallFixture();
    ~InstallFixture();

    const testsupport::TempDir& dir() const { return dir_; }
    QString host(const QString& relative) const { return dir_.file(relative); }
    QString installerFolder() const { return QStringLiteral("C:\\vozido"); }
    QString mediumFolder() const { return QStringLiteral("E:\\disc"); }
    QString desktopHost() const { return dir_.file("home/Desktop"); }
    QString homeHost() const { return dir_.file("home"); }

    // Free bytes of a drive ('c' to 'z'); nothing makes the drive fail its query.
    void setFree(QChar drive, std::optional<qint64> bytes);

    // A medium whose content folder holds the named folders, each with two small documents, and
    // the reader (a script). Pictures go into the installer folder and the slides onto the medium.
    void putMedium(const QStringList& folders);
    // A medium with a real content store (compiled once per test program).
    void putStoreMedium();
    void removeHandOff();
    // The installer's own program beside the pictures, as the bootstrap stages it (it becomes the
    // uninstaller).
    void putInstaller();

    std::unique_ptr<install::WizardFrame> start();

private:
    testsupport::TempDir dir_;
    QMap<QChar, std::optional<qint64>> free_;
    std::optional<testsupport::ScopedEnv> drives_;
    std::optional<testsupport::ScopedEnv> home_;
    std::optional<testsupport::ScopedEnv> config_;
    std::optional<testsupport::ScopedEnv> data_;
};

// Flushes the pages that were unloaded.
void settle();

// The current page of the frame as a given class (null when another page is shown).
template <typename T> T* current(install::WizardFrame& frame) {
    settle();
    return qobject_cast<T*>(frame.currentPage());
}

} // namespace installtest

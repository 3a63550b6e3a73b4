#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace setup {

// The bootstrap's work without its window: the system folder, the working folder below it where
// the installer is staged, the hand-off file and the installer's start.
class Bootstrap {
public:
    // The system-directory query's contract: fills buffer and returns the length, or returns the
    // size needed when buffer is too small.
    using SystemDirectoryQuery = std::function<unsigned(char* buffer, unsigned size)>;

    static constexpr unsigned firstBufferSize = 260;

    // Reads the system folder with a first buffer of 260 characters and, when that is too small,
    // a second one of the size the query asked for.
    static QString readSystemFolder(const SystemDirectoryQuery& query);
    static QString readSystemFolder();

    Bootstrap(QString mediumFolder, QString systemFolder);

    const QString& mediumFolder() const { return mediumFolder_; }
    const QString& systemFolder() const { return systemFolder_; }
    QString workingFolder() const { return systemFolder_ + QStringLiteral("\\vozido"); }
    QString installerPath() const { return systemFolder_ + QStringLiteral("\\vozido\\install.exe"); }
    QString handOffPath() const { return systemFolder_ + QStringLiteral("\\vozido\\installpath.ini"); }
    QString mediumResFolder() const { return mediumFolder_ + QStringLiteral("\\res"); }
    QString mediumBmpFolder() const { return mediumFolder_ + QStringLiteral("\\bmp"); }

    // Deletes "bmp", "res" and the working folder itself, with their contents; each on its own.
    void clearWorkingFolder() const;
    // Creates the working folder, then its "res" and "bmp"; each on its own.
    void createWorkingFolder() const;
    // Copies the medium's installer into the working folder. Failures pass to the caller.
    void copyInstaller() const;
    // Copies the named files of a medium folder into a subfolder of the working folder ("res", "bmp"),
    // each on its own; returns how many arrived.
    int copyFiles(const QString& mediumSubfolder, const QStringList& names, const QString& workingSubfolder) const;
    // Writes the hand-off file: one line, the medium folder. Failures pass to the caller.
    void writeHandOff() const;
    // Starts the staged installer in the working folder; false when it cannot be started.
    bool startInstaller() const;

private:
    QString mediumFolder_;
    QString systemFolder_;
};

} // namespace setup

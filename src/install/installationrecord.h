#pragma once

#include <QString>
#include <QStringList>

namespace install {

// What an installation made, kept in its folder for the uninstaller: paths inside the folder
// (relative to it), shortcuts and launchers outside it, the folders the wizard created and the
// personal code files it added. UTF-8, one entry a line, below a first line that marks the file as
// ours: a file of that name without it (another program's, an unpacked archive's) is never read as
// a record, never merged and never replaced without the user's word. A reinstall adds to the record
// of the one it replaces.
class InstallationRecord {
public:
    // Named for the product, so that a folder's own "uninstall.ini" and "uninstall.exe" stay the user's.
    static constexpr const char* fileName = "dexview-uninstall.ini";
    // The uninstaller: the installer's own program, in the installation folder.
    static constexpr const char* programName = "dexview-uninstall.exe";
    static constexpr const char* marker = "[dexview installation]";

    QStringList made;      // inside the installation folder, relative, "/" separated
    QStringList links;     // shortcuts, launchers, the menu entries, the start-up entry and its program
    QStringList created;   // folders the wizard created, outermost first (host paths)
    QStringList personal;  // files added to the personal code folder, and that folder when it was made
    bool removing = false; // an uninstall has begun: what it put aside is not to be replaced

    static QString path(const QString& targetFolder) { return targetFolder + "\\" + QLatin1String(fileName); }
    // The record of an installation folder; empty when there is none, it cannot be read or it is
    // not ours. Entries that would lead out of the folder are dropped.
    static InstallationRecord read(const QString& targetFolder);
    // The files under the record's or the uninstaller's name in a folder that an installation of
    // ours did not make (program paths). A record counts as ours only beside the content folder it
    // lists: one planted in a folder before the first installation is not.
    static QStringList foreignFiles(const QString& targetFolder, const QString& contentFolderName);
    bool isEmpty() const { return made.isEmpty() && links.isEmpty(); }
    // Adds what another record names and this one lacks.
    void merge(const InstallationRecord& other);
    // Replaces the record whole.
    void write(const QString& targetFolder) const;

    // The host path of a relative entry below a folder (a host path); empty when the entry is
    // absolute, has an empty, "." or ".." level, or passes through a link or a file.
    static QString inside(const QString& folderHost, const QString& relative);
    // Whether a shortcut or launcher (a host path) starts a program in the folder or works there.
    static bool pointsInto(const QString& linkHost, const QString& folderHost);
    // The program a launcher starts and its working folder (host paths); empty when it is none.
    static QString launcherProgram(const QString& linkHost);
};

} // namespace install

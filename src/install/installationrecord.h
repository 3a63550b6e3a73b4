#pragma once

#include <QString>
#include <QStringList>

namespace install {

// What an installation made, kept in its folder for the uninstaller: paths inside the folder,
// shortcuts and launchers outside it, the folders the wizard created and the personal code files it
// added. Host paths, one a line, UTF-8. A reinstall adds to the record of the one it replaces.
class InstallationRecord {
public:
    static constexpr const char* fileName = "uninstall.ini";
    // The uninstaller: the installer's own program, in the installation folder.
    static constexpr const char* programName = "uninstall.exe";

    QStringList made;     // inside the installation folder
    QStringList links;    // shortcuts, launchers, the menu entries, the start-up entry and its program
    QStringList created;  // folders the wizard created, outermost first
    QStringList personal; // files added to the personal code folder, and that folder when it was made

    static QString path(const QString& targetFolder) { return targetFolder + "\\" + QLatin1String(fileName); }
    // The record of an installation folder; empty when there is none or it cannot be read.
    static InstallationRecord read(const QString& targetFolder);
    bool isEmpty() const { return made.isEmpty() && links.isEmpty(); }
    // Adds what another record names and this one lacks.
    void merge(const InstallationRecord& other);
    // Replaces the record whole.
    void write(const QString& targetFolder) const;
};

} // namespace install

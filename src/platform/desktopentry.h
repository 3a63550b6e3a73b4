#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A freedesktop launcher (.desktop file) for a program: what a shortcut is on a Linux desktop,
// in the applications menu and in the autostart folder.
class DesktopEntry {
public:
    QString name;
    QString comment;
    QString program; // host path of the executable
    QStringList arguments;
    QString workingFolder; // host path
    QString icon;          // host path of a picture, or an icon name
    // URL schemes the program opens ("dexview"): the desktop then hands it such a URL as its last
    // argument, and the entry stays out of the menus.
    QStringList urlSchemes;

    // The file's text, with the program and its arguments quoted as the format asks.
    QString text() const;
    // Writes the file (a host path), replacing an older one, and makes it executable: desktops
    // start only launchers marked so. Failures are FileError.
    void write(const QString& hostFile) const;

    // One argument of the Exec key, quoted where it holds a reserved character.
    static QString quoteArgument(const QString& argument);
    // The user's autostart folder ($XDG_CONFIG_HOME/autostart) as a host path; created when missing.
    static QString autostartFolder();
};

} // namespace platform

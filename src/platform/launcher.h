#pragma once

#include <QString>
#include <QStringList>

// Starting programs and opening folders, always with an argument list: nothing goes through a shell.
namespace platform::launcher {

// Starts a program (a program path) detached; false when it cannot be started.
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

// Opens a folder in the desktop's file manager. The opener is DEXLORE_OPENER when set, else xdg-open.
bool openFolder(const QString& folder);

// "Desktop" (xdg-user-dir DESKTOP) and "programs" (the user's applications folder), as program paths;
// empty for any other name.
QString specialFolder(const QString& name);

} // namespace platform::launcher

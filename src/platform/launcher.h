#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starting programs and opening folders, always with an argument list: nothing goes through a shell.
namespace platform::launcher {

// Starts a program (a program path) detached; false when it cannot be started.
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

enum class Start {
    Started,    // the program runs
    Missing,    // there is no such program file
    CannotStart // it is there but cannot be started (not executable, not a program)
};

// Starts a program and keeps an eye on it: when it ends with a failure (a non-zero exit code, or
// a crash as -1), failed runs from the event loop. For programs whose failure the user must hear of.
Start startWatched(const QString& program, std::function<void(int exitCode)> failed = {});

enum class FolderOpening {
    Started,  // the opener runs
    Missing,  // there is no such folder
    NoOpener, // the opener cannot be started
};

// Opens a folder in the desktop's file manager through the desktop's opener (DEXLORE_OPENER when
// set, else xdg-open). The opener can still fail once started (no file manager for folders):
// failed then runs, from the event loop, with its exit code.
FolderOpening openFolder(const QString& folder, std::function<void(int exitCode)> failed = {});

// "Desktop" (xdg-user-dir DESKTOP) and "programs" (the user's applications folder), as program paths;
// empty for any other name.
QString specialFolder(const QString& name);

} // namespace platform::launcher

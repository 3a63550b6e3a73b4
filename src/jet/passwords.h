#pragma once

#include "platform/settingsline.h"

#include <QList>
#include <QString>

namespace jet {

// The three database passwords by role. Read from a settings file whose missing entries keep the
// product's values; never log or show them.
struct Passwords {
    QString main;     // main content database, search and favourites databases
    QString index;    // index databases and the search history
    QString personal; // side-dictionary categories and the personal code database

    // The product's values.
    static Passwords defaults();
    // Lines "main=…", "index=…", "personal=…" (blanks around key and value dropped, a value in quotes
    // kept as it stands between them). Blank lines and lines starting with "#" or ";" are passed over;
    // other lines are ignored and, when `unreadable` is given, listed there without their text.
    static Passwords parse(const QString& text, const Passwords& base = defaults(),
                           QList<platform::UnreadableLine>* unreadable = nullptr, const QString& source = {});
    // $XDG_CONFIG_HOME/dexlore/passwords.conf.
    static QString settingsPath();
    // The settings file read once per process (reload() reads it again).
    static const Passwords& instance();
    static void reload();
    // The lines of the settings file that instance() could not read.
    static const QList<platform::UnreadableLine>& unreadable();
};

} // namespace jet

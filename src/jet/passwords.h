#pragma once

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
    // Lines "main=…", "index=…", "personal=…"; other lines and unknown keys are ignored.
    static Passwords parse(const QString& text, const Passwords& base = defaults());
    // $XDG_CONFIG_HOME/dexlore/passwords.conf.
    static QString settingsPath();
    // The settings file read once per process (reload() reads it again).
    static const Passwords& instance();
    static void reload();
};

} // namespace jet

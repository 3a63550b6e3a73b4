/*
 * Reads the password settings file at most once per process into one function-local static that
 * holds both the parsed passwords and the lines it could not read. instance() and unreadable()
 * return references into it, and reload() overwrites it in place. Parsing starts from a base set,
 * so each key the file names replaces one value and the rest keep their defaults.
 */
#include "passwords.h"

#include <QFile>
#include <QStandardPaths>

namespace jet {

namespace {
struct Loaded {
    Passwords passwords;
    QList<platform::UnreadableLine> unreadable;
};

// A file that is missing or cannot be opened gives empty text, so parse() returns the defaults
// unchanged.
Loaded load() {
    QString text;
    QFile file(Passwords::settingsPath());
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    Loaded loaded;
    loaded.passwords = Passwords::parse(text, Passwords::defaults(), &loaded.unreadable, file.fileName());
    return loaded;
}

Loaded& current() {
    // Built on first use only; C++ makes this initialisation of a function static thread-safe.
    static Loaded loaded = load();
    return loaded;
}
} // namespace

Passwords Passwords::defaults() {
    return {QStringLiteral("tesvaltesval38215546"), QStringLiteral("tesvalnork6638474"),
            QStringLiteral("tesvalnork.pex474")};
}

Passwords Passwords::parse(const QString& text, const Passwords& base, QList<platform::UnreadableLine>* unreadable,
                           const QString& source) {
    Passwords result = base;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Keys match without case. A line without "=" gets an empty key, so it matches no role and
        // ends up listed as unreadable.
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed().toLower();
        const QString value = eq < 0 ? QString() : platform::settingValue(QStringView(line).mid(eq + 1));
        // A key given twice keeps its last value. An unknown key is recorded by its 1-based line
        // number, without its text.
        if (key == QLatin1String("main"))
            result.main = value;
        else if (key == QLatin1String("index"))
            result.index = value;
        else if (key == QLatin1String("personal"))
            result.personal = value;
        else if (unreadable)
            unreadable->append({source, i + 1, {}});
    }
    return result;
}

QString Passwords::settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/dexlore/passwords.conf");
}

const Passwords& Passwords::instance() {
    return current().passwords;
}

const QList<platform::UnreadableLine>& Passwords::unreadable() {
    return current().unreadable;
}

// References returned earlier by instance() stay valid and now see the new values.
void Passwords::reload() {
    current() = load();
}

} // namespace jet

#include "passwords.h"

#include <QFile>
#include <QStandardPaths>

namespace jet {

namespace {
Passwords load() {
    QString text;
    QFile file(Passwords::settingsPath());
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    return Passwords::parse(text);
}

Passwords& current() {
    static Passwords passwords = load();
    return passwords;
}
} // namespace

Passwords Passwords::defaults() {
    return {QStringLiteral("tesvaltesval38215546"), QStringLiteral("tesvalnork6638474"),
            QStringLiteral("tesvalnork.pex474")};
}

Passwords Passwords::parse(const QString& text, const Passwords& base) {
    Passwords result = base;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("main"))
            result.main = value;
        else if (key == QLatin1String("index"))
            result.index = value;
        else if (key == QLatin1String("personal"))
            result.personal = value;
    }
    return result;
}

QString Passwords::settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/dexlore/passwords.conf");
}

const Passwords& Passwords::instance() {
    return current();
}

void Passwords::reload() {
    current() = load();
}

} // namespace jet

/*
 * Maps drive letters to host folders. The table is read once from the DEXLORE_DRIVES variable, or
 * else from drives.conf in the user's configuration folder, and C falls back to the home folder.
 * Entries that cannot be read are collected with their source and position instead of stopping the
 * parse. driveOf() goes the other way, from a host path to the letter whose folder holds it most
 * closely.
 */
#include "drivetable.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {
QString cleanFolder(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    // The result never ends in "/", except for the root folder "/" itself.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

bool holds(const QString& folder, const QString& path) {
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The "/" boundary keeps "/home/a" from holding "/home/ab".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}
} // namespace

DriveTable& DriveTable::instance() {
    // Built on first use. reload() assigns into the same object, so references returned earlier
    // stay valid.
    static DriveTable table = fromEnvironment();
    return table;
}

void DriveTable::reload() {
    instance() = fromEnvironment();
}

DriveTable DriveTable::parse(const QString& text, const QString& source) {
    DriveTable table;
    // A file has an entry a line; a variable holds them separated by commas.
    const bool lines = text.contains(QLatin1Char('\n'));
    // In a file, a line may still hold several entries separated by commas. i + 1 is then the line
    // number; for the variable it is the entry's position.
    const QStringList entries = lines ? text.split(QLatin1Char('\n')) : text.split(QLatin1Char(','));
    for (int i = 0; i < entries.size(); ++i) {
        const QStringList items = lines ? entries[i].split(QLatin1Char(',')) : QStringList{entries[i]};
        for (const QString& entry : items) {
            const QString item = entry.trimmed();
            if (item.isEmpty() || item.startsWith(QLatin1Char('#')))
                continue;
            const int eq = int(item.indexOf(QLatin1Char('=')));
            QString letter = eq < 0 ? QString() : item.left(eq).trimmed();
            // Both "D=/mnt/d" and "D:=/mnt/d" name drive D.
            if (letter.endsWith(QLatin1Char(':')))
                letter.chop(1);
            const QString folder = eq < 0 ? QString() : settingValue(QStringView(item).mid(eq + 1));
            // The letter must be one ASCII letter and the folder must not be empty: "DD=/x",
            // "1=/x" and "D=" all go to the unreadable list.
            if (letter.size() != 1 || !letter.at(0).isLetter() || letter.at(0).unicode() > 127 || folder.isEmpty()) {
                table.unreadable_.append({source, i + 1, item});
                continue;
            }
            // A later entry for the same letter replaces an earlier one.
            table.set(letter.at(0), folder);
        }
    }
    return table;
}

DriveTable DriveTable::fromEnvironment() {
    QString text = qEnvironmentVariable("DEXLORE_DRIVES");
    QString source = QStringLiteral("DEXLORE_DRIVES");
    // The variable, when set, replaces the file entirely. A missing or unreadable file leaves the
    // text empty, so only the C default applies.
    if (text.isEmpty()) {
        source = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/dexlore/drives.conf");
        QFile file(source);
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    DriveTable table = parse(text, source);
    if (!table.folder(QLatin1Char('C')))
        table.set(QLatin1Char('C'), QDir::homePath());
    return table;
}

void DriveTable::set(QChar letter, const QString& hostFolder) {
    if (hostFolder.isEmpty())
        return;
    drives_[letter.toUpper()] = cleanFolder(hostFolder);
}

std::optional<QChar> DriveTable::driveOf(const QString& hostPath) const {
    const QString path = QDir::cleanPath(hostPath);
    std::optional<QChar> best;
    int bestLength = -1;
    for (auto it = drives_.cbegin(); it != drives_.cend(); ++it) {
        // The longest folder that holds the path wins. With C=/home/u and D=/home/u/data, the path
        // /home/u/data/x gives D.
        if (holds(it.value(), path) && it.value().size() > bestLength) {
            best = it.key();
            bestLength = int(it.value().size());
        }
    }
    return best;
}

std::optional<QString> DriveTable::folder(QChar letter) const {
    auto it = drives_.constFind(letter.toUpper());
    if (it == drives_.cend())
        return std::nullopt;
    return it.value();
}

QChar DriveTable::currentDrive() const {
    return driveOf(QDir::currentPath()).value_or(QLatin1Char('C'));
}

} // namespace platform

#include "drivetable.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {
QString cleanFolder(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

bool holds(const QString& folder, const QString& path) {
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}
} // namespace

DriveTable& DriveTable::instance() {
    static DriveTable table = fromEnvironment();
    return table;
}

void DriveTable::reload() { instance() = fromEnvironment(); }

DriveTable DriveTable::parse(const QString& text) {
    DriveTable table;
    QString normalised = text;
    normalised.replace(QLatin1Char('\n'), QLatin1Char(','));
    for (const QString& entry : normalised.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = entry.trimmed();
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq != 1 || item.size() < 3 || !item.at(0).isLetter() || item.at(0).unicode() > 127)
            continue;
        table.set(item.at(0), item.mid(2).trimmed());
    }
    return table;
}

DriveTable DriveTable::fromEnvironment() {
    QString text = qEnvironmentVariable("DEXLORE_DRIVES");
    if (text.isEmpty()) {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/dexlore/drives.conf"));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    DriveTable table = parse(text);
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

QChar DriveTable::currentDrive() const { return driveOf(QDir::currentPath()).value_or(QLatin1Char('C')); }

} // namespace platform

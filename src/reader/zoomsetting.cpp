/*
 * Keeps the zoom as one "zoom=PERCENT" line among the config file's other lines; read turns it
 * back into a factor and write rewrites the file with that line replaced.
 */
#include "zoomsetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace reader {

namespace {
const QString key = QStringLiteral("zoom=");
}

QString ZoomSetting::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/dexlore/reader.conf");
}

double ZoomSetting::read() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1.0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(key))
            continue;
        bool ok = false;
        const int percent = line.mid(key.size()).toInt(&ok);
        // The first zoom line with a whole percent from 10 to 1000 counts: 150 gives 1.5, and
        // other zoom lines are passed over.
        if (ok && percent >= 10 && percent <= 1000)
            return percent / 100.0;
    }
    return 1.0;
}

bool ZoomSetting::write(double factor) {
    QStringList lines;
    QFile old(path());
    if (old.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString& line : QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.trimmed().startsWith(key))
                lines.append(line);
    old.close();
    // All old zoom lines and empty lines are dropped and one rounded line added: 1.25 becomes
    // "zoom=125".
    lines.append(key + QString::number(qRound(factor * 100)));
    if (!QDir().mkpath(QFileInfo(path()).path()))
        return false;
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

} // namespace reader

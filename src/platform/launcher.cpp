#include "launcher.h"

#include "fileerror.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::launcher {

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    try {
        const QString host = hostPath(program);
        if (!QFileInfo(host).isFile())
            return false;
        const QString folder = workingFolder.isEmpty() ? QFileInfo(host).absolutePath() : hostPath(workingFolder);
        return QProcess::startDetached(host, arguments, folder);
    } catch (const FileError&) {
        return false;
    }
}

bool openFolder(const QString& folder) {
    try {
        const QString host = hostPath(folder);
        if (!QFileInfo(host).isDir())
            return false;
        QString opener = qEnvironmentVariable("DEXLORE_OPENER");
        if (opener.isEmpty())
            opener = QStringLiteral("xdg-open");
        return QProcess::startDetached(opener, {host});
    } catch (const FileError&) {
        return false;
    }
}

QString specialFolder(const QString& name) {
    QString host;
    if (name.compare(QLatin1String("Desktop"), Qt::CaseInsensitive) == 0) {
        QProcess query;
        query.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
        if (query.waitForFinished(2000) && query.exitCode() == 0)
            host = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (host.isEmpty())
            host = QDir::homePath() + QStringLiteral("/Desktop");
    } else if (name.compare(QLatin1String("programs"), Qt::CaseInsensitive) == 0) {
        host = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    } else {
        return {};
    }
    QDir().mkpath(host);
    return programPath(host);
}

} // namespace platform::launcher

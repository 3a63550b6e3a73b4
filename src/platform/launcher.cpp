/*
 * Starts programs and opens folders for the program, turning program paths into host paths with
 * hostPath and reporting each outcome as a bool or an enum. startProgram hands off a detached
 * process that is never heard from again. startWatched and openFolder go through startAndWatch,
 * which keeps a QProcess alive in a never-freed global set until its finished signal fires, then
 * calls the caller's callback for a non-zero exit or a crash. specialFolder asks the desktop for
 * the Desktop folder or Qt for the applications folder, creates it and returns it as a program
 * path.
 */
#include "launcher.h"

#include "fileerror.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace platform::launcher {

// A FileError from hostPath (a drive letter with no mapping) and a path that is not a regular file
// both give false. An empty workingFolder means the program's own folder.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    try {
        const QString host = hostPath(program);
        if (!QFileInfo(host).isFile())
            return false;
        const QString folder = workingFolder.isEmpty() ? QFileInfo(host).absolutePath() : hostPath(workingFolder);
        // The result only says whether the start succeeded; the child's later exit is never seen.
        return QProcess::startDetached(host, arguments, folder);
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// Programs being watched, until each ends. Held from a global so that one still running when this
// program ends is left running (deleting its process object would kill it) and is not lost.
QSet<QProcess*>& watched() {
    // Allocated once and never deleted, so the set and the processes in it outlive static
    // destruction at exit.
    static auto* processes = new QSet<QProcess*>;
    return *processes;
}

// Not detached: the exit code is the only word on whether the program did its work. The process
// object lives until the program ends, also past the caller.
bool startAndWatch(const QString& program, const QStringList& arguments, const QString& folder,
                   std::function<void(int)> failed) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    // All three standard streams go to the null device, so the child cannot block on input or fill
    // pipes that nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The process object is the connection's context, so the handler is removed together with it.
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         watched().remove(process);
                         process->deleteLater();
                         // A crash is reported as -1 whatever exitCode holds. A normal exit with
                         // code 0 calls nothing, and an empty callback is never called.
                         if ((status != QProcess::NormalExit || exitCode != 0) && failed)
                             failed(status == QProcess::NormalExit ? exitCode : -1);
                     });
    process->start();
    // The program gets up to 5 seconds to start. On failure the object is deleted at once and
    // never joins the watched set.
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    watched().insert(process);
    return true;
}

} // namespace

Start startWatched(const QString& program, std::function<void(int)> failed) {
    QString host;
    try {
        host = hostPath(program);
    } catch (const FileError&) {
        return Start::Missing;
    }
    const QFileInfo info(host);
    if (!info.isFile())
        return Start::Missing;
    // The program's own folder becomes its working folder, and no arguments are passed.
    return startAndWatch(host, {}, info.absolutePath(), std::move(failed)) ? Start::Started : Start::CannotStart;
}

FolderOpening openFolder(const QString& folder, std::function<void(int)> failed) {
    QString host;
    try {
        host = hostPath(folder);
    } catch (const FileError&) {
        return FolderOpening::Missing;
    }
    if (!QFileInfo(host).isDir())
        return FolderOpening::Missing;
    // When DEXLORE_OPENER is set and non-empty it replaces xdg-open. The folder is the opener's
    // single argument, and no working folder is set.
    QString opener = qEnvironmentVariable("DEXLORE_OPENER");
    if (opener.isEmpty())
        opener = QStringLiteral("xdg-open");
    return startAndWatch(opener, {host}, {}, std::move(failed)) ? FolderOpening::Started : FolderOpening::NoOpener;
}

QString specialFolder(const QString& name) {
    QString host;
    // Names are compared without regard to case, so "desktop" and "DESKTOP" both match.
    if (name.compare(QLatin1String("Desktop"), Qt::CaseInsensitive) == 0) {
        QProcess query;
        query.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
        // xdg-user-dir gets 2 seconds; a timeout, a non-zero exit or empty output falls back to
        // the home folder's Desktop.
        if (query.waitForFinished(2000) && query.exitCode() == 0)
            host = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (host.isEmpty())
            host = QDir::homePath() + QStringLiteral("/Desktop");
    } else if (name.compare(QLatin1String("programs"), Qt::CaseInsensitive) == 0) {
        host = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    } else {
        return {};
    }
    // The folder is created when missing so the caller can use it at once; the result of mkpath is
    // not checked.
    QDir().mkpath(host);
    return programPath(host);
}

} // namespace platform::launcher

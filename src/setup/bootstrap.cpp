/*
 * Stages the installer from the medium into a working folder below the system folder. The folders
 * are cleared and recreated, and the installer and resource files are copied. The medium folder is
 * written to the hand-off file, and the staged installer is started there. Each path is built with
 * backslashes from the two folders given to the constructor.
 */
#include "bootstrap.h"

#include "platform/files.h"
#include "platform/gbktextfile.h"
#include "platform/launcher.h"
#include "platform/systemfolder.h"
#include "widgets/steps.h"

#include <QByteArray>
#include <utility>

namespace setup {

QString Bootstrap::readSystemFolder(const SystemDirectoryQuery& query) {
    QByteArray buffer(firstBufferSize, '\0');
    unsigned length = query(buffer.data(), firstBufferSize);
    // A query that answers 300 gets a second buffer of 300 bytes; a length of up to 260 is read
    // from the first buffer.
    if (length > firstBufferSize) {
        buffer = QByteArray(qsizetype(length), '\0');
        length = query(buffer.data(), length);
    }
    // A query that still finds the buffer too small leaves nothing usable in it.
    if (length > unsigned(buffer.size()))
        return {};
    return QString::fromLocal8Bit(buffer.constData(), qsizetype(length));
}

QString Bootstrap::readSystemFolder() {
    return readSystemFolder(platform::getSystemDirectory);
}

Bootstrap::Bootstrap(QString mediumFolder, QString systemFolder)
    : mediumFolder_(std::move(mediumFolder)), systemFolder_(std::move(systemFolder)) {}

void Bootstrap::clearWorkingFolder() const {
    // Deepest folders come first, so each parent loses its subfolders before it is deleted;
    // createWorkingFolder goes the other way.
    for (const char* folder : {"\\vozido\\bmp", "\\vozido\\res", "\\vozido"})
        widgets::tryStep([&] { platform::files::deleteFolder(systemFolder_ + QLatin1String(folder)); });
}

void Bootstrap::createWorkingFolder() const {
    for (const char* folder : {"\\vozido", "\\vozido\\res", "\\vozido\\bmp"})
        widgets::tryStep([&] { platform::files::createFolder(systemFolder_ + QLatin1String(folder)); });
}

void Bootstrap::copyInstaller() const {
    platform::files::copyFile(mediumFolder_ + QStringLiteral("\\install.exe"), installerPath());
}

int Bootstrap::copyFiles(const QString& mediumSubfolder, const QStringList& names,
                         const QString& workingSubfolder) const {
    int copied = 0;
    for (const QString& name : names) {
        // Names come from a folder listing; anything that is not a plain name stays behind.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
            continue;
        // A file counts only when tryStep reports its copy as done.
        if (widgets::tryStep([&] {
                platform::files::copyFile(
                    mediumFolder_ + QLatin1Char('\\') + mediumSubfolder + QLatin1Char('\\') + name,
                    workingFolder() + QLatin1Char('\\') + workingSubfolder + QLatin1Char('\\') + name);
            }))
            ++copied;
    }
    return copied;
}

void Bootstrap::writeHandOff() const {
    platform::GbkTextFile::writeLines(handOffPath(), {mediumFolder_});
}

bool Bootstrap::startInstaller() const {
    // No arguments are passed, and the installer runs with the working folder as its current
    // folder.
    return platform::launcher::startProgram(installerPath(), {}, workingFolder());
}

} // namespace setup

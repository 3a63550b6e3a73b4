/*
 * Gives the system folder as a program path, and copies it into a caller's char buffer in the
 * local 8-bit encoding.
 */
#include "systemfolder.h"

#include "paths.h"

#include <QDir>
#include <QStandardPaths>
#include <cstring>

namespace platform {

QString systemFolder() {
    QString host = qEnvironmentVariable("DEXLORE_SYSTEM_DIR");
    if (host.isEmpty())
        host = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dexlore/system32");
    QDir().mkpath(host);
    return programPath(host);
}

unsigned getSystemDirectory(char* buffer, unsigned size) {
    const QByteArray path = systemFolder().toLocal8Bit();
    const unsigned needed = unsigned(path.size()) + 1;
    // A null buffer counts as too small. For an 11-byte path, 12 is returned when the buffer is
    // short and 11 after a copy.
    if (buffer == nullptr || size < needed)
        return needed;
    std::memcpy(buffer, path.constData(), needed);
    return needed - 1;
}

} // namespace platform

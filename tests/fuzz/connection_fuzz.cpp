// Connection texts from outside, opened the way the reader opens them. Every drive and the working
// folder are an empty folder, and texts that could name a host path (a "/" or "..") are skipped,
// so no text reaches a real database.
#include "jet/connection.h"
#include "jet/error.h"
#include "platform/drivetable.h"
#include "platform/fileerror.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir sandbox;
    static const bool mapped = [] {
        QString drives;
        for (char c = 'A'; c <= 'Z'; ++c)
            drives += QStringLiteral("%1=%2,").arg(QChar(c), sandbox.path());
        qputenv("DEXLORE_DRIVES", drives.toUtf8());
        platform::DriveTable::reload();
        return QDir::setCurrent(sandbox.path());
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!mapped || text.contains(QLatin1Char('/')) || text.contains(QLatin1String("..")))
        return 0;
    jet::Connection c;
    try {
        c.open(text);
    } catch (const jet::Error&) {
    } catch (const platform::FileError&) {
    }
    return 0;
}

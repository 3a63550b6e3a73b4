/*
 * Formats numbered error lines and appends them to a GBK text log, each stamped with the current
 * local date and time.
 */
#include "errorlog.h"

#include "platform/gbktextfile.h"

#include <QLocale>

namespace install {

QString ErrorLog::line(int errorNumber, const QDateTime& when) {
    const QLocale locale;
    return QStringLiteral("e0501") + QString::number(errorNumber) + QStringLiteral("   ") +
           locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char('-') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

void ErrorLog::append(const QString& path, int errorNumber) {
    try {
        platform::GbkTextFile::appendLines(path, {line(errorNumber, QDateTime::currentDateTime())});
    } catch (...) {
    }
}

} // namespace install

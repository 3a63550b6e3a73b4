#pragma once

#include <QDateTime>
#include <QString>

namespace install {

// "setuplogin.ini": one GBK line per error the installer met.
class ErrorLog {
public:
    // "e0501" + number + three blanks + short date + "-" + time, in the locale's short forms.
    static QString line(int errorNumber, const QDateTime& when);
    // Appends a line; a log that cannot be written is given up silently.
    static void append(const QString& path, int errorNumber);
};

} // namespace install

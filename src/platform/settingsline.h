#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// A line of a settings file typed by hand that could not be read: where it stands and what it says
// (empty where the line may hold a secret).
struct UnreadableLine {
    QString file;
    int line = 0;
    QString text;
};

// A settings value as typed: blanks around it dropped, and a value in matching double or single
// quotes taken as it stands between them.
inline QString settingValue(QStringView typed) {
    const QStringView v = typed.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2).toString();
    return v.toString();
}

} // namespace platform

/*
 * Writes freedesktop launcher files. text() assembles the Exec key from the program and its
 * arguments, each passed through quoteArgument(), then escapes every value with escapeValue().
 * This gives the two layers of escaping the format asks for: the Exec quoting first, then the
 * string escaping of the file. write() saves the text as UTF-8, and autostartFolder() gives the
 * folder for launchers that run at login.
 */
#include "desktopentry.h"

#include "fileerror.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {

// A string value of the format: backslash, new line and tab are escaped.
QString escapeValue(QString value) {
    // Backslashes are doubled first. Otherwise the backslashes added for the new line, tab and
    // carriage return would themselves be doubled.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

} // namespace

QString DesktopEntry::quoteArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    // A "%" is always doubled, quoted or not, so it is never taken as a field code such as %u.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return quoted;
    QString inner;
    // Inside double quotes, only the double quote, backquote, dollar sign and backslash take a
    // backslash. For example, a b becomes "a b" and x\y z becomes "x\\y z". escapeValue() in
    // text() then doubles those backslashes again.
    for (QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            inner += QLatin1Char('\\');
        inner += c;
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString DesktopEntry::text() const {
    QStringList exec = {quoteArgument(program)};
    for (const QString& argument : arguments)
        exec << quoteArgument(argument);
    // The desktop replaces %u with the URL it opens, so the URL arrives as the last argument.
    if (!urlSchemes.isEmpty())
        exec << QStringLiteral("%u");
    QString t = QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Version=1.0\n");
    t += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    if (!comment.isEmpty())
        t += QStringLiteral("Comment=") + escapeValue(comment) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + escapeValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!workingFolder.isEmpty())
        t += QStringLiteral("Path=") + escapeValue(workingFolder) + QLatin1Char('\n');
    if (!icon.isEmpty())
        t += QStringLiteral("Icon=") + escapeValue(icon) + QLatin1Char('\n');
    t += QStringLiteral("Terminal=false\n");
    if (!urlSchemes.isEmpty()) {
        t += QStringLiteral("NoDisplay=true\nMimeType=");
        for (const QString& scheme : urlSchemes)
            t += QStringLiteral("x-scheme-handler/") + escapeValue(scheme) + QLatin1Char(';');
        t += QLatin1Char('\n');
    }
    return t;
}

void DesktopEntry::write(const QString& hostFile) const {
    files::writeAll(hostFile, text().toUtf8(), true);
}

QString DesktopEntry::autostartFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    // Whether the folder could be made is not checked here; a failure shows up when a launcher is
    // written into it.
    QDir().mkpath(folder);
    return folder;
}

} // namespace platform

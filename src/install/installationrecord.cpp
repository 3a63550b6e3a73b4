/*
 * Reads, checks and writes the installation record, and judges shortcuts and launchers for the
 * uninstaller. The file holds a marker line, an optional removing line and "kind=value" lines.
 * read and write walk the same four lists in the order of kinds, so a kind's index picks its list
 * in both. read keeps only entries whose shape fits their kind, and inside repeats the relative
 * check before building a host path. Launchers are read as plain key=value text: keyOf finds a
 * key, unescape undoes its escapes, and firstArgument takes the program from Exec.
 */
#include "installationrecord.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shelllink.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace install {

namespace {

const QStringList kinds = {QStringLiteral("made"), QStringLiteral("link"), QStringLiteral("created"),
                           QStringLiteral("personal")};
const QString removingLine = QStringLiteral("state=removing");

// Appends in order and skips paths already present, so the lists stay free of duplicates and keep
// their first order.
void addMissing(QStringList& to, const QStringList& from) {
    for (const QString& path : from)
        if (!to.contains(path))
            to << path;
}

// The path is compared after cleanPath, and a '/' must follow the folder. With folder "/opt/app",
// both "/opt/app/bin/x" and "/opt/app/." are within, but "/opt/app2" is not. The folder itself is
// not cleaned here.
bool within(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    return clean == folder || clean.startsWith(folder + QLatin1Char('/'));
}

// A relative entry without empty, "." or ".." levels.
bool plainRelative(const QString& relative) {
    // For example, "doc/a.html" passes, while "/doc", "doc\a", "doc//a" and "doc/../a" all fail.
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString& level : relative.split(QLatin1Char('/')))
        if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String(".."))
            return false;
    return true;
}

// The record file's bytes when it is one of ours; nothing otherwise.
std::optional<QByteArray> ourBytes(const QString& targetFolder) {
    QByteArray bytes;
    try {
        bytes = platform::files::readAll(InstallationRecord::path(targetFolder));
    } catch (...) {
        return std::nullopt;
    }
    // A read failure and a file without the marker line both give nothing, so such a file reads as
    // an empty record.
    if (!bytes.startsWith(QByteArray(InstallationRecord::marker) + '\n'))
        return std::nullopt;
    return bytes;
}

// A value of a launcher's key with the format's escapes undone.
QString unescape(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept. \s, \n, \t and \r become space, newline, tab and
        // return, and any other escaped character stands for itself. So "a\sb" gives "a b", and
        // "\\" gives one backslash.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == QLatin1Char('s')   ? QChar(' ')
               : next == QLatin1Char('n') ? QChar('\n')
               : next == QLatin1Char('t') ? QChar('\t')
               : next == QLatin1Char('r') ? QChar('\r')
                                          : next;
    }
    return out;
}

// The first argument of an Exec value, quoted or not.
QString firstArgument(const QString& exec) {
    QString out;
    // Unquoted, the result runs up to the first space. Quoted, it runs to the next unescaped
    // quote, and a backslash passes the next character through: "/opt/my app/run" %f gives /opt/my
    // app/run. Afterwards %% becomes %.
    if (!exec.startsWith(QLatin1Char('"'))) {
        out = exec.section(QLatin1Char(' '), 0, 0);
    } else {
        for (qsizetype i = 1; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            out += exec[i];
        }
    }
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QString keyOf(const QString& text, const QString& key) {
    // The first line anywhere in the text that starts with key= wins, whatever group it sits in;
    // no match gives an empty string.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return unescape(line.mid(key.size() + 1));
    return {};
}

QString launcherText(const QString& linkHost) {
    // Anything but a readable regular file gives empty text, and every key lookup then answers
    // empty.
    if (!QFileInfo(linkHost).isFile())
        return {};
    try {
        return QString::fromUtf8(platform::files::readAll(linkHost));
    } catch (...) {
        return {};
    }
}

} // namespace

InstallationRecord InstallationRecord::read(const QString& targetFolder) {
    InstallationRecord record;
    const std::optional<QByteArray> bytes = ourBytes(targetFolder);
    if (!bytes)
        return record;
    // Empty lines are skipped, and the first remaining line is the marker that ourBytes has
    // already checked.
    QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    // Indexed like kinds: made, link, created, personal.
    QStringList* lists[] = {&record.made, &record.links, &record.created, &record.personal};
    for (const QString& line : lines) {
        if (line == removingLine) {
            record.removing = true;
            continue;
        }
        const qsizetype at = line.indexOf(QLatin1Char('='));
        const qsizetype kind = kinds.indexOf(line.left(at));
        // at <= 0 drops a line with an empty key. It also drops a line without '=': indexOf gives
        // -1 and left(-1) the whole line, which could even equal a kind name.
        if (at <= 0 || kind < 0)
            continue;
        const QString value = line.mid(at + 1);
        // Entries inside the folder are relative, and the others absolute: a damaged line names
        // neither a folder relative to wherever we run nor one outside the installation.
        const bool relative = kind == 0 || kind == 3;
        if (relative ? plainRelative(value) : value.startsWith(QLatin1Char('/')))
            addMissing(*lists[kind], {value});
    }
    return record;
}

QStringList InstallationRecord::foreignFiles(const QString& targetFolder, const QString& contentFolderName) {
    QStringList foreign;
    InstallationRecord ours = read(targetFolder);
    // If made lacks the content folder, or that folder is gone, the record is treated as no record
    // at all.
    if (!ours.made.contains(contentFolderName) ||
        !platform::files::folderExists(targetFolder + "\\" + contentFolderName))
        ours = {};
    // In that case the record file is foreign. An uninstaller that made does not list is foreign
    // too.
    if (platform::files::exists(path(targetFolder)) && ours.isEmpty())
        foreign << path(targetFolder);
    const QString program = targetFolder + "\\" + QLatin1String(programName);
    if (platform::files::exists(program) && !ours.made.contains(QLatin1String(programName)))
        foreign << program;
    return foreign;
}

void InstallationRecord::merge(const InstallationRecord& other) {
    // This record's entries keep their places, and the other's new entries follow them.
    addMissing(made, other.made);
    addMissing(links, other.links);
    // The folders the first installation created stay the outermost ones.
    QStringList folders = other.created;
    addMissing(folders, created);
    created = folders;
    addMissing(personal, other.personal);
}

void InstallationRecord::write(const QString& targetFolder) const {
    // Marker first, then the removing line, then each kind in order, which is the layout read
    // expects.
    QByteArray bytes = QByteArray(marker) + '\n';
    if (removing)
        bytes += removingLine.toUtf8() + '\n';
    const QStringList* lists[] = {&made, &links, &created, &personal};
    for (int i = 0; i < 4; ++i)
        for (const QString& entry : *lists[i])
            bytes += (kinds[i] + QLatin1Char('=') + entry + QLatin1Char('\n')).toUtf8();
    platform::files::writeAll(path(targetFolder), bytes);
}

QString InstallationRecord::inside(const QString& folderHost, const QString& relative) {
    if (!plainRelative(relative))
        return {};
    const QStringList levels = relative.split(QLatin1Char('/'));
    // Every level above the entry is a folder of the installation, not a link out of it.
    QString at = folderHost == QLatin1String("/") ? QString() : folderHost;
    for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
        at += QLatin1Char('/') + levels[i];
        const QFileInfo info(at);
        // A level that does not exist yet passes, and the last level is never checked.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return {};
    }
    return at + QLatin1Char('/') + levels.last();
}

QString InstallationRecord::launcherProgram(const QString& linkHost) {
    return firstArgument(keyOf(launcherText(linkHost), QStringLiteral("Exec")));
}

bool InstallationRecord::pointsInto(const QString& linkHost, const QString& folderHost) {
    const QString folder = QDir::cleanPath(folderHost);
    // .lnk is matched case-insensitively and read as a shell link. An unreadable link, or a read
    // that throws, counts as not pointing in.
    if (linkHost.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)) {
        try {
            const auto link = platform::ShellLink::read(linkHost);
            return link && (within(platform::hostPath(link->target), folder) ||
                            within(platform::hostPath(link->workingFolder), folder));
        } catch (...) {
            return false;
        }
    }
    // Only .desktop launchers, matched case-sensitively, are read as text; any other file does not
    // point in.
    if (!linkHost.endsWith(QLatin1String(".desktop")))
        return false;
    const QString text = launcherText(linkHost);
    const QString program = firstArgument(keyOf(text, QStringLiteral("Exec")));
    const QString workingFolder = keyOf(text, QStringLiteral("Path"));
    // An empty program or working folder never matches, even against an empty folder.
    return (!program.isEmpty() && within(program, folder)) ||
           (!workingFolder.isEmpty() && within(workingFolder, folder));
}

} // namespace install

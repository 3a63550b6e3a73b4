#include "installationrecord.h"

#include "platform/files.h"

namespace install {

namespace {

const QStringList kinds = {QStringLiteral("made"), QStringLiteral("link"), QStringLiteral("created"),
                           QStringLiteral("personal")};

void addMissing(QStringList& to, const QStringList& from) {
    for (const QString& path : from)
        if (!to.contains(path))
            to << path;
}

} // namespace

InstallationRecord InstallationRecord::read(const QString& targetFolder) {
    InstallationRecord record;
    QByteArray bytes;
    try {
        bytes = platform::files::readAll(path(targetFolder));
    } catch (...) {
        return record;
    }
    QStringList* lists[] = {&record.made, &record.links, &record.created, &record.personal};
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        const qsizetype kind = kinds.indexOf(line.left(at));
        // Only absolute paths: a damaged line must not name a folder relative to wherever we run.
        if (at > 0 && kind >= 0 && line.mid(at + 1).startsWith(QLatin1Char('/')))
            addMissing(*lists[kind], {line.mid(at + 1)});
    }
    return record;
}

void InstallationRecord::merge(const InstallationRecord& other) {
    addMissing(made, other.made);
    addMissing(links, other.links);
    // The folders the first installation created stay the outermost ones.
    QStringList folders = other.created;
    addMissing(folders, created);
    created = folders;
    addMissing(personal, other.personal);
}

void InstallationRecord::write(const QString& targetFolder) const {
    QByteArray bytes;
    const QStringList* lists[] = {&made, &links, &created, &personal};
    for (int i = 0; i < 4; ++i)
        for (const QString& path : *lists[i])
            bytes += (kinds[i] + QLatin1Char('=') + path + QLatin1Char('\n')).toUtf8();
    platform::files::writeAll(path(targetFolder), bytes);
}

} // namespace install

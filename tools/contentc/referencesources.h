#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace content {

// What the importer knows of the documentation archives Debian's manual packages install: the
// branch each becomes (its level-1 segment in the technology centre and its title), the package
// that installs it and the licence of its text.
struct SourceArchive {
    QString archive; // "Newtonsoft.Json.zip"
    int segment = 0; // of the branch's number; 0 for an archive the importer does not know
    QString title;   // of the branch's root page
    QString package; // empty when not known
    QString licence; // of the text no attribution names otherwise; empty when not known
};

// The known archives in the order of their segments.
const QList<SourceArchive>& knownSourceArchives();
// A known archive as listed; any other as a class library titled by its base name.
SourceArchive sourceArchive(const QString& archive);
// The first segment of the branches of archives the importer does not know.
int firstFreeSegment();

// The line closing a page: where it comes from and under which licences (those of attributed parts
// first, then the archive's own for the rest).
QString sourceNote(const QString& archive, const QString& entry, const QStringList& attributedLicences);

} // namespace content

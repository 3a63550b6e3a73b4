#pragma once

#include "support/tempdir.h"

#include <QString>
#include <QStringList>
#include <utility>

// The reference fixture (tests/contentc/reference) zipped as the documentation package's archives:
// netdocs.zip, cs-errors.zip and ecma334.zip in a temporary folder.
class ReferenceArchives {
public:
    // withSpec false leaves ecma334.zip out; the netdocs entries named in damaged get a bad checksum.
    explicit ReferenceArchives(bool withSpec = true, const QStringList& damaged = {});
    QString path() const { return dir_.path(); }

    static QString fixture();
    // Zips a folder's files under their names; entries named in damaged are stored and then changed.
    static bool zipFolder(const QString& folder, const QString& target, const QStringList& damaged = {});
    // Adds entries to an archive, which is made if there is none.
    static bool addEntries(const QString& archive, const QList<std::pair<QString, QByteArray>>& entries);
    // A type's entry in the documentation format: fullName "Other.Json.Reader", the summary's XML and
    // what goes before the root element (a DOCTYPE).
    static QByteArray typeEntry(const QString& fullName, const QByteArray& summary, const QByteArray& prolog = {});

private:
    testsupport::TempDir dir_;
};

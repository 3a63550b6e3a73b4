#pragma once

#include "support/tempdir.h"

#include <QString>
#include <QStringList>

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

private:
    testsupport::TempDir dir_;
};

#pragma once

#include "markup.h"
#include "sourceerror.h"

#include <QList>
#include <QMap>
#include <QString>

namespace content {

// One document as written in a document file:
//   === NAME
//   key: value          (header lines, up to the first blank line)
//
//   body ...
// A file may hold several documents, each starting with its "===" line.
struct DocumentSource {
    struct Field {
        int line = 0;
        QString value;
    };

    QString file;
    int line = 0; // of the "===" line
    QString name;
    QMap<QString, Field> header;
    QList<SourceLine> body;

    QString value(const QString& key) const { return header.value(key).value; }

    // Splits a document file; lines outside any document other than blanks and "#" comments,
    // unknown header keys and repeated keys are errors.
    static QList<DocumentSource> parseFile(const QString& text, const QString& file, Diagnostics& diagnostics);

    static const QStringList& headerKeys();
};

} // namespace content

/*
 * Splits a document file into DocumentSource records in one pass over its lines, using a single
 * header flag. An "===" line opens a new document and starts its header. "key: value" lines fill
 * the header until a blank or other line, and everything after goes to the body with its line
 * number. Errors go to the Diagnostics instead of stopping the parse, so one run reports every
 * problem in a file. A final pass trims trailing blank body lines and flags documents left empty.
 */
#include "documentsource.h"

#include <QRegularExpression>

namespace content {

// Built once on first use; parseFile checks keys against it and quotes it, joined with ", ", in
// the unknown-header message.
const QStringList& DocumentSource::headerKeys() {
    static const QStringList keys = {"title", "keywords", "keyword", "explain", "nycd",
                                     "bb",    "folder",   "size",    "frame"};
    return keys;
}

QList<DocumentSource> DocumentSource::parseFile(const QString& text, const QString& file, Diagnostics& diagnostics) {
    QList<DocumentSource> documents;
    static const QRegularExpression headerLine(QStringLiteral("^([a-z]+):\\s*(.*)$"));
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inHeader = false;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Drops the carriage return of CRLF files, so header matching sees the same text as with
        // LF line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int number = n + 1;
        if (line.startsWith(QLatin1String("==="))) {
            DocumentSource doc;
            doc.file = file;
            doc.line = number;
            doc.name = line.mid(3).trimmed();
            // A bad name is reported but the document is still kept, so its header and body are
            // checked as well.
            if (!validName.match(doc.name).hasMatch())
                diagnostics.error(
                    file, number,
                    QStringLiteral("document name \"%1\": use letters, digits, \"-\", \"_\" and \".\"").arg(doc.name));
            documents.append(doc);
            inHeader = true;
            continue;
        }
        if (documents.isEmpty()) {
            if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('#')))
                diagnostics.error(file, number, QStringLiteral("text before the first \"=== NAME\" line"));
            continue;
        }
        DocumentSource& doc = documents.last();
        if (inHeader) {
            if (line.trimmed().isEmpty()) {
                inHeader = false;
                continue;
            }
            const auto m = headerLine.match(line);
            if (m.hasMatch()) {
                const QString key = m.captured(1);
                if (!headerKeys().contains(key))
                    diagnostics.error(
                        file, number,
                        QStringLiteral("unknown header \"%1\" (one of %2)").arg(key, headerKeys().join(", ")));
                else if (doc.header.contains(key))
                    diagnostics.error(file, number, QStringLiteral("header \"%1\" given twice").arg(key));
                else
                    doc.header.insert(key, {number, m.captured(2).trimmed()});
                continue;
            }
            // A non-blank line that is not "key: value" ends the header and falls through to
            // become the first body line.
            inHeader = false;
        }
        doc.body.append({number, line});
    }
    for (DocumentSource& doc : documents) {
        // A body of only blank lines ends up empty and is reported as having no text.
        while (!doc.body.isEmpty() && doc.body.last().text.trimmed().isEmpty())
            doc.body.removeLast();
        if (doc.body.isEmpty())
            diagnostics.error(file, doc.line, QStringLiteral("document \"%1\" has no text").arg(doc.name));
    }
    return documents;
}

} // namespace content

/*
 * Pulls the source-code paragraphs out of a document's markup line by line, either from text
 * already in hand or from a file's bytes decoded as GBK.
 */
#include "sourcecode.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/paths.h"

#include <QFile>
#include <QStringView>
#include <cerrno>
#include <cstdio>

namespace html {

SourceCode extractSourceCode(const QString& documentText) {
    static const QString crlf = QStringLiteral("\r\n");
    SourceCode result;
    bool inside = false;
    const QStringView all(documentText);
    qsizetype pos = 0;
    while (pos < all.size()) {
        // Lines end at CR LF; a lone CR or LF ends one too, for files written elsewhere.
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = all.mid(pos, end - pos);
        // Steps past the line's terminator: two characters for CR LF, one otherwise; for "a\r\nb"
        // the first line ends at 1 and the next starts at 3.
        pos = (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n') ? end + 2 : end + 1;

        const bool closes = line.endsWith(u"/p>");
        // Continuing a block is checked before opening one, so a closing line that also starts a
        // new paragraph is collected twice and leaves no block open.
        if (inside) {
            result.text += crlf + line.toString();
            if (closes)
                inside = false;
        }
        const QStringView head = line.left(11);
        if (head == u"<p class=a2" || head == u"<p class=a3") {
            result.text += crlf + line.toString();
            result.found = true;
            if (!closes)
                inside = true;
        }
    }
    return result;
}

SourceCode readSourceCode(const QString& path) {
    const QByteArray bytes = platform::files::readAll(path);
    return extractSourceCode(platform::gbk::decode(bytes));
}

} // namespace html

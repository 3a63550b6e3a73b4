#include "sourcecode.h"

#include "platform/fileerror.h"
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
        pos = (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n') ? end + 2 : end + 1;

        const bool closes = line.endsWith(u"/p>");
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
    const QString host = platform::hostPath(path);
    std::FILE* f = std::fopen(host.toLocal8Bit().constData(), "rb");
    if (!f)
        throw platform::FileError::fromErrno(errno, path);
    QByteArray bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, qsizetype(n));
    const bool failed = std::ferror(f);
    const int err = errno;
    std::fclose(f);
    if (failed)
        throw platform::FileError::fromErrno(err, path);
    return extractSourceCode(platform::gbk::decode(bytes));
}

} // namespace html

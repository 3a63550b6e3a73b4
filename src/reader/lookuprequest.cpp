/*
 * Turns program arguments or a dexview URL into a LookupRequest. fromArguments finds the first
 * argument that asks for a look-up, and fromUrl strips the scheme and the search/ path and
 * percent-decodes the rest. Both end in searchFor, which trims the text and either refuses it with
 * a reason or makes it a Search. toUrl writes the form that fromUrl reads back.
 */
#include "lookuprequest.h"

#include <QUrl>

namespace reader {

namespace {

const QString scheme = QStringLiteral("dexview");

LookupRequest refused(const QString& reason) {
    LookupRequest r;
    r.kind = LookupRequest::Kind::Refused;
    r.reason = QStringLiteral("查询请求无效：") + reason;
    return r;
}

LookupRequest searchFor(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return refused(QStringLiteral("查询内容为空。"));
    // size() counts UTF-16 units, so 101 characters outside the Basic Multilingual Plane make 202
    // units and are refused.
    if (text.size() > LookupRequest::longestText)
        return refused(QStringLiteral("查询内容超过%1个字符。").arg(LookupRequest::longestText));
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return refused(QStringLiteral("查询内容含有控制字符。"));
    LookupRequest r;
    r.kind = LookupRequest::Kind::Search;
    r.text = text;
    return r;
}

} // namespace

// The first argument that matches decides and later ones are never read. A bare --search as the
// last argument searches for an empty text and so is refused.
LookupRequest LookupRequest::fromArguments(const QStringList& arguments) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--search"))
            return i + 1 < arguments.size() ? searchFor(arguments[i + 1]) : searchFor(QString());
        // mid(9) skips the nine characters of "--search=".
        if (a.startsWith(QLatin1String("--search=")))
            return searchFor(a.mid(9));
        if (a.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive))
            return fromUrl(a);
    }
    return {};
}

LookupRequest LookupRequest::fromUrl(const QString& url) {
    if (!url.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive))
        return refused(QStringLiteral("只能处理 dexview://search/… 形式的地址。"));
    // Taken apart by hand: the text may hold what a URL parser would read as a query, a fragment or a
    // port ("operator ?", "C#", "a:b").
    QString rest = url.mid(scheme.size() + 1);
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    if (!rest.startsWith(QLatin1String("search/"), Qt::CaseInsensitive))
        return refused(QStringLiteral("只能处理 dexview://search/… 形式的地址。"));
    const QByteArray encoded = rest.mid(7).toUtf8();
    const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
    const QString text = QString::fromUtf8(decoded);
    // Bytes that are no UTF-8 come back as replacement characters: not a word anyone typed.
    if (text.contains(QChar::ReplacementCharacter) && !rest.contains(QChar::ReplacementCharacter))
        return refused(QStringLiteral("查询内容不是有效的文字。"));
    return searchFor(text);
}

// QUrl::toPercentEncoding leaves only unreserved ASCII as it is, so '?', '#' and ':' survive the
// trip through fromUrl.
QString LookupRequest::toUrl() const {
    return scheme + QStringLiteral("://search/") + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace reader

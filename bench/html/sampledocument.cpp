/*
 * Builds the benchmarks' reference page as GBK bytes. It starts with a head that declares gb2312,
 * then appends paragraphs until the count of "sql" occurrences reaches 12,000 per requested
 * megabyte. Every tenth paragraph is a code paragraph with one occurrence; the others are prose
 * paragraphs with ten each.
 */
#include "sampledocument.h"

#include "platform/gbk.h"

#include <QString>

QByteArray sampleDocument(int megabytes) {
    const QString filler = QStringLiteral("数据库连接字符串用于打开数据源，");
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=gb2312\"><title>参考</title></head><body>\r\n");
    QByteArray bytes;
    int hits = 0;
    // The loop stops on the hit count, not on the byte size, and a prose paragraph adds ten hits
    // at once. With megabytes 1 and 11,999 hits counted, one more prose paragraph runs the total
    // to 12,009, so the total can overshoot by up to nine.
    for (int paragraph = 0; hits < 12000 * megabytes; ++paragraph) {
        if (paragraph % 10 == 9) {
            html += QStringLiteral("<p class=a2>Dim cn As New SqlConnection(s)\r\ncn.Open()\r\n' sql 注释</p>\r\n");
            ++hits;
            continue;
        }
        html += QStringLiteral("<p class=a1>");
        for (int i = 0; i < 10; ++i) {
            html += filler;
            // Every third filler (i = 0, 3, 6, 9) is followed by the upper-case bold form and the
            // rest by the lower-case one. Both forms count as hits here.
            html += (i % 3 == 0) ? QStringLiteral("<b>SQL</b> Server ") : QStringLiteral(" sql 语句 ");
            ++hits;
        }
        html += QStringLiteral("</p>\r\n");
    }
    html += QStringLiteral("</body></html>\r\n");
    return platform::gbk::encode(html);
}

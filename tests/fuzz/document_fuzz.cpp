// The document model over any file: parse, body text, a word found, marked and pasted over,
// serialised and parsed again. The incremental text index must read what a fresh walk reads.
// Input: one byte N, N bytes of a word (UTF-8), then the document file's bytes.
#include "html/document.h"
#include "html/marking.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The text with its breaks, tabs and blanks made visible, for the report of a drift.
static QByteArray shown(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t")).replace(QLatin1Char(' '), QChar(0x00B7));
    return '"' + out.toUtf8() + '"';
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t n = std::min<size_t>(data[0] % 24, size - 1);
    const QString word = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(n));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1 + n), qsizetype(size - 1 - n));

    html::Document d = html::Document::fromBytes(bytes);
    const QString text = d.bodyText();
    d.elementCount();
    html::highlightWords(d, word, word.left(1), word.right(2));
    if (d.bodyText() != text) {
        std::fprintf(stderr, "marking changed the text\n");
        std::abort();
    }
    html::TextRange r = d.bodyRange();
    if (r.findText(word.left(3))) {
        r.moveEnd(int(n % 5));
        r.moveStart(-int(n % 3));
        r.pasteHTML(QStringLiteral("<b>") + word + QStringLiteral("</b>"));
    }
    const QString incremental = d.bodyText();
    d.reindex();
    if (d.bodyText() != incremental) {
        std::fprintf(stderr, "incremental text drifted from a fresh walk:\n  %s\n  %s\n",
                     shown(incremental).constData(), shown(d.bodyText()).constData());
        std::abort();
    }
    html::Document::fromBytes(d.toHtml()).bodyText();
    return 0;
}

/*
 * Tests html::Document, the parsed form of a reader page. They cover choosing the decoding (BOM,
 * meta charset, or GB18030 whatever a gb2312 label says), replacement characters for broken UTF-8,
 * and how bodyText builds text from sloppy HTML and source paragraphs. They also check the element
 * count, UTF-8 serialising with a relabelled charset, a FileError for a missing file, and reindex
 * after the libxml2 tree is changed directly.
 */
#include "html/document.h"
#include "html/marking.h"
#include "platform/fileerror.h"
#include "platform/gbk.h"

#include "qstringprint.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <support/tempdir.h>

using html::Document;

namespace {

// Test pages are written as GBK bytes, the encoding of the reader's documents.
QByteArray gbk(const QString& text) {
    return platform::gbk::encode(text);
}

} // namespace

// 镕 and 喆 are GBK but not GB2312; 𠀀 needs GB18030's four-byte form. A gb2312 label must not
// cut the text at the first of them.
TEST(Document, DecodesGbkBeyondGb2312WhateverTheMetaSays) {
    const QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=gb2312\"></head><body><p>朱镕基 张喆 𠀀 之后的文字</p></body></html>");
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("0000000001.htm"), gbk(html));
    const Document doc = Document::load(path);
    // Reported as GB18030 even though the meta tag names gb2312, since only that decoding keeps
    // all the characters.
    EXPECT_EQ(doc.encoding(), QStringLiteral("GB18030"));
    EXPECT_EQ(doc.bodyText(), QStringLiteral("朱镕基 张喆 𠀀 之后的文字"));
    EXPECT_EQ(doc.path(), path);
}

TEST(Document, DecodesUtf8WhenMarkedOrDeclared) {
    const QString text = QStringLiteral("中文 ü");
    const QByteArray bom = "\xEF\xBB\xBF<p>" + text.toUtf8() + "</p>";
    EXPECT_EQ(Document::fromBytes(bom).bodyText(), text);
    EXPECT_EQ(Document::fromBytes(bom).encoding(), QStringLiteral("UTF-8"));
    const QByteArray declared = "<meta charset=\"UTF-8\"><p>" + text.toUtf8() + "</p>";
    EXPECT_EQ(Document::fromBytes(declared).bodyText(), text);
    // The http-equiv form of the declaration, with single quotes, is honoured as well.
    const QByteArray httpEquiv =
        "<meta http-equiv=Content-Type content='text/html; charset=utf-8'><p>" + text.toUtf8() + "</p>";
    EXPECT_EQ(Document::fromBytes(httpEquiv).bodyText(), text);
}

// A file that claims UTF-8 and breaks it: every bad byte reads as a replacement character, and
// marking and serialising work on the result.
TEST(Document, MalformedUtf8ReadsAsReplacementCharacters) {
    const QString r(QChar(0xFFFD));
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Each case pairs bytes with the expected text. A lone FF after a BOM gives one U+FFFD. The
    // cut sequence F0 9F gives two. C0 AF followed by ED A0 80 gives five, one per bad byte.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF\xFF"), r},
        {QByteArray("\xEF\xBB\xBF<p>a\xF0\x9F</p>"), QStringLiteral("a") + r + r},
        {QByteArray("<meta charset=\"utf-8\"><p>x\xffy</p>"), QStringLiteral("x") + r + QStringLiteral("y")},
        {QByteArray("<meta charset=\"utf-8\"><p>\xC0\xAF\xED\xA0\x80z</p>"), QString(5, QChar(0xFFFD)) + "z"},
    };
    for (const Case& c : cases) {
        const Document d = Document::fromBytes(c.bytes);
        EXPECT_EQ(d.bodyText(), c.text) << c.bytes.toHex().constData();
        // markWord finds every replacement character, and marking must leave the body text
        // unchanged.
        EXPECT_EQ(html::markWord(d, r, html::markRed), c.text.count(r)) << c.bytes.toHex().constData();
        EXPECT_EQ(d.bodyText(), c.text);
        // Serialised output read back with a BOM yields the same text, so replacement characters
        // survive the round trip.
        EXPECT_EQ(Document::fromBytes("\xEF\xBB\xBF" + d.toHtml()).bodyText(), c.text);
    }
}

TEST(Document, SloppyHtml4LosesNoText) {
    const QString html = QStringLiteral("<HTML><BODY BGCOLOR=#ffffff>\r\n"
                                        "<P>第一段\r\n  继续\r\n"
                                        "<P><FONT COLOR=red SIZE=3>红色<B>粗体</FONT>之后</B>\r\n"
                                        "<UL><LI>一<LI>二</UL>\r\n"
                                        "<TABLE><TR><TD>甲<TD>乙<TR><TD>丙</TABLE>\r\n"
                                        "尾巴<BR>换行 &amp; &lt;标记&gt;\r\n"
                                        "<SCRIPT>var hidden = 1;</SCRIPT></BODY></HTML>");
    const Document doc = Document::fromBytes(gbk(html));
    // Whitespace runs collapse to one space, and blocks and table rows end in \r\n while cells are
    // joined by \t. Entities are decoded and script text is dropped. Misnested FONT and B lose no
    // text.
    EXPECT_EQ(doc.bodyText(), QStringLiteral("第一段 继续\r\n红色粗体之后\r\n一\r\n二\r\n甲\t乙\r\n丙\r\n尾巴\r\n"
                                             "换行 & <标记>"));
}

TEST(Document, SourceParagraphsKeepTheirLines) {
    const QString html = QStringLiteral("<body><p class=a1>collapsed\r\n   text</p>"
                                        "<p class=a2>Dim x\r\n    x = 1\r\nEnd</p><pre>a\n  b</pre></body>");
    // The a2 paragraph and the pre keep their line breaks and leading spaces, with breaks written
    // as \r\n; the a1 paragraph collapses like ordinary text.
    EXPECT_EQ(Document::fromBytes(gbk(html)).bodyText(),
              QStringLiteral("collapsed text\r\nDim x\r\n    x = 1\r\nEnd\r\na\r\n  b"));
}

TEST(Document, CountsAllElements) {
    const Document doc = Document::fromHtml(
        QStringLiteral("<html><head><title>t</title></head><body><p>a<b>b</b><br></p></body></html>"));
    EXPECT_EQ(doc.elementCount(), 7); // html head title body p b br
    // A default-constructed Document still counts two elements and has empty body text.
    EXPECT_EQ(Document().elementCount(), 2);
    EXPECT_EQ(Document().bodyText(), QString());
}

TEST(Document, SerialisesAsUtf8AndRelabelsTheCharset) {
    const QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=gb2312\"></head><body><p>镕 a&amp;b</p></body></html>");
    const Document doc = Document::fromBytes(gbk(html));
    const QByteArray out = doc.toHtml();
    EXPECT_TRUE(out.contains(QStringLiteral("<p>镕 a&amp;b</p>").toUtf8())) << out.constData();
    EXPECT_TRUE(out.contains("charset=utf-8")) << out.constData();
    // The gb2312 label is replaced, not kept beside the new one.
    EXPECT_FALSE(out.contains("gb2312"));
    EXPECT_EQ(Document::fromBytes(out).bodyText(), doc.bodyText());
}

TEST(Document, MissingFileIsAFileError) {
    testsupport::TempDir dir;
    try {
        Document::load(dir.file(QStringLiteral("missing.htm")));
        FAIL() << "no error";
    } catch (const platform::FileError& e) {
        // The error carries the platform's FileNotFound number rather than failing silently.
        EXPECT_EQ(e.number(), platform::FileNotFound);
    }
}

TEST(Document, ReindexAfterOutsideChanges) {
    Document doc = Document::fromHtml(QStringLiteral("<body><p id=x>one</p></body>"));
    // body is searched among the root's children because head comes before it.
    xmlNode* body = xmlDocGetRootElement(doc.xml())->children;
    while (body && xmlStrcmp(body->name, reinterpret_cast<const xmlChar*>("body")) != 0)
        body = body->next;
    ASSERT_NE(body, nullptr);
    // The paragraph is added through libxml2 directly, bypassing the document, so the test expects
    // bodyText to include it only after reindex.
    xmlNewTextChild(body, nullptr, reinterpret_cast<const xmlChar*>("p"), reinterpret_cast<const xmlChar*>("two"));
    doc.reindex();
    EXPECT_EQ(doc.bodyText(), QStringLiteral("one\r\ntwo"));
}

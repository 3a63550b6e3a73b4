// Code colouring in the content compiler: what it writes, and that the demo documents read the
// same to the reader with and without it.
#include "contentc/codehighlighter.h"
#include "contentc/markup.h"
#include "contentc/sourcecompiler.h"
#include "contentc/sources.h"
#include "html/document.h"
#include "html/marking.h"
#include "html/sourcecode.h"
#include "platform/gbk.h"
#include "sourcelines.h"

#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace content;

namespace {

QString stripTags(QString html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return html.remove(tag).replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

} // namespace

TEST(CodeHighlighter, ColoursEveryLanguageLineByLine) {
    struct Case {
        const char* language;
        QStringList code;
        QStringList coloured; // spans that must appear
    };
    const QList<Case> cases = {
        {"csharp",
         {"/* 多行", "   注释 */ public int x = 1; // 说明", "string s = \"a<b\";"},
         {"<span class=k>public</span>"}},
        {"vb",
         {"Imports System.Data", "Dim count As Integer = 0 ' 计数", "If count > 0 Then"},
         {"<span class=k>Dim</span>"}},
        {"sql", {"select top 10 name from News", "where id > 5 -- 条件"}, {"<span class=k>select</span>"}},
        {"aspx",
         {"<asp:Label ID=\"lbl\" runat=\"server\"", "    Text=\"<%# Eval(\"Name\") %>\" />"},
         {"<span class=t>runat</span>", "<span class=p>&lt;%#</span> Eval(<span class=s>&quot;Name&quot;</span>)"}},
        // Server code in markup: in the page's language, in values, in blocks between tags; server comments.
        {"aspx",
         {"<%@ Page Language=\"C#\" %>", "<a href='x.aspx?id=<%# Eval(\"Id\") %>'><%: Model.Title %></a>",
          "<%-- 注释 <%: x %> --%>", "<% if (count > 0) { %><b>有</b><% } %>"},
         {"<span class=p>&lt;%@</span> <span class=t>Page</span>", "<span class=s>&quot;Id&quot;</span>",
          "<span class=p>&lt;%:</span> Model", "<span class=c>&lt;%-- 注释 &lt;%: x %&gt; --%&gt;</span>",
          "<span class=k>if</span>", "<span class=n>0</span>"}},
        {"html", {"<%@ Page Language=\"VB\" %>", "<% Dim n As Integer = 0 %>"}, {"<span class=k>Dim</span>"}},
        {"config",
         {"<configuration>", "  <add key=\"PageSize\" value=\"20\" />", "</configuration>"},
         {"<span class=s>&quot;PageSize&quot;</span>"}},
        {"js",
         {"function check(form) {", "    return form.name.value != \"\"; // 必填", "}"},
         {"<span class=k>function</span>"}},
    };
    CodeHighlighter highlighter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(CodeHighlighter::colours(c.language));
        const QStringList html = highlighter.highlight(c.language, c.code);
        ASSERT_EQ(html.size(), c.code.size());
        for (const QString& span : c.coloured)
            EXPECT_TRUE(html.join('\n').contains(span)) << span.toStdString() << "\n" << html.join('\n').toStdString();
        for (qsizetype i = 0; i < html.size(); ++i) {
            // Each line holds its own text, its spans closed on it.
            EXPECT_EQ(stripTags(html[i]), c.code[i]);
            EXPECT_EQ(html[i].count("<span"), html[i].count("</span>")) << html[i].toStdString();
        }
    }
    // The comment that runs over two lines is coloured on both.
    const QStringList comment = highlighter.highlight("csharp", cases[0].code);
    EXPECT_TRUE(comment[0].startsWith("<span class=c>")) << comment[0].toStdString();
    EXPECT_TRUE(comment[1].startsWith("<span class=c>")) << comment[1].toStdString();

    EXPECT_FALSE(CodeHighlighter::colours("output"));
    EXPECT_EQ(highlighter.highlight("output", {"a < b & c"}), QStringList{"a &lt; b &amp; c"});
}

TEST(CodeHighlighter, BlocksWithoutATagTakeTheCentresLanguage) {
    EXPECT_EQ(SourceCompiler::defaultCodeLanguage("jszx"), "csharp");
    EXPECT_EQ(SourceCompiler::defaultCodeLanguage("jmzx"), "html");
    EXPECT_EQ(SourceCompiler::defaultCodeLanguage(""), "csharp");

    CodeHighlighter highlighter;
    Diagnostics diagnostics;
    const QString body = "```\nDim x As Integer\n```\n\n```text\nDim x As Integer\n```";
    CodeOptions vb;
    vb.defaultLanguage = "vb";
    vb.highlighter = &highlighter;
    const QString tagged = Markup::render("t", lines(body), "f.txt", diagnostics, vb).html;
    EXPECT_TRUE(tagged.contains("<p class=a2><span class=k>Dim</span> x <span class=k>As</span> "
                                "<span class=t>Integer</span></p>"))
        << tagged.toStdString();
    // An unknown tag shows the code plain.
    EXPECT_TRUE(tagged.contains("<p class=a2>Dim x As Integer</p>"));
    EXPECT_TRUE(diagnostics.empty());
}

// The reader reads a coloured document exactly as the plain one: its text, the source view, the
// copy guard's probe of each code line, the in-document search and the highlighting marks.
TEST(CodeHighlighter, DemoDocumentsReadTheSameColouredOrPlain) {
    const Sources sources = Sources::fromFolder(QStringLiteral(DEX_CONTENT_DIR));
    const StoreModel coloured = SourceCompiler::compile(sources, true);
    const StoreModel plain = SourceCompiler::compile(sources, false);
    QHash<QString, QByteArray> colouredFiles;
    for (const StoreFile& f : coloured.files)
        colouredFiles.insert(f.path, f.bytes);

    int documents = 0;
    int colouredDocuments = 0;
    for (const StoreFile& f : plain.files) {
        if (!f.path.endsWith(".htm") || !colouredFiles.contains(f.path))
            continue;
        ++documents;
        const QString plainHtml = platform::gbk::decode(f.bytes);
        const QString colouredHtml = platform::gbk::decode(colouredFiles[f.path]);
        const html::SourceCode plainCode = html::extractSourceCode(plainHtml);
        if (!plainCode.found) {
            EXPECT_TRUE(colouredHtml == plainHtml) << f.path.toStdString();
            continue;
        }
        SCOPED_TRACE(f.path.toStdString());
        // Personal files are copied as their authors wrote them; output blocks stay plain.
        if (colouredHtml != plainHtml)
            ++colouredDocuments;
        EXPECT_EQ(platform::gbk::encode(colouredHtml), colouredFiles[f.path]) << "GBK round trip";

        const html::Document plainDoc = html::Document::fromHtml(plainHtml, f.path);
        const html::Document colouredDoc = html::Document::fromHtml(colouredHtml, f.path);
        ASSERT_EQ(colouredDoc.bodyText().toStdString(), plainDoc.bodyText().toStdString());

        const html::SourceCode colouredCode = html::extractSourceCode(colouredHtml);
        EXPECT_TRUE(colouredCode.found);
        EXPECT_EQ(colouredCode.text.count("\r\n"), plainCode.text.count("\r\n"));
        const QString sourceText = html::Document::fromHtml(plainCode.text).bodyText();
        EXPECT_EQ(html::Document::fromHtml(colouredCode.text).bodyText().toStdString(), sourceText.toStdString());

        // Copy guard and in-document search: every code line is found in the document, and
        // pieces that run across coloured runs are found as often as in the plain one.
        QStringList words;
        for (const QString& line : sourceText.split("\r\n")) {
            const QString probe = line.trimmed();
            if (probe.isEmpty())
                continue;
            EXPECT_TRUE(colouredDoc.bodyRange().findText(probe)) << probe.toStdString();
            if (words.size() < 3 && probe.size() > 8)
                words.append(probe.mid(probe.size() / 3, 7));
        }
        while (words.size() < 3)
            words.append("public");
        const html::HighlightResult plainMarks = html::highlightWords(plainDoc, words[0], words[1], words[2]);
        const html::HighlightResult colouredMarks = html::highlightWords(colouredDoc, words[0], words[1], words[2]);
        EXPECT_GT(plainMarks.count, 0);
        EXPECT_EQ(colouredMarks.count, plainMarks.count) << words.join(" | ").toStdString();
        EXPECT_EQ(colouredMarks.label, plainMarks.label);
        EXPECT_EQ(colouredDoc.bodyText().toStdString(), plainDoc.bodyText().toStdString());
    }
    EXPECT_GT(documents, 60);
    EXPECT_GT(colouredDocuments, 40);
}

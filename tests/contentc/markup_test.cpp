// Documents and catalogues as the reader will read them.
#include "contentc/catalogueparser.h"
#include "contentc/markup.h"
#include "html/sourcecode.h"
#include "sourcelines.h"

#include <gtest/gtest.h>

using namespace content;

namespace {

// Replaces "&amp;" last, so an escaped "&amp;lt;" comes back as "&lt;" and not "<"; the source
// view holds escaped HTML, and this turns it back into the characters the document was written
// with.
QString unescape(QString text) {
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
}

} // namespace

// The three fenced blocks go into one source view. The aspx block is opened by "<p class=a3>",
// each csharp block by "<p class=a2>", and every block is closed by "</p>" on its last line. A
// blank line inside a block stays an empty line, and a tab becomes four spaces.
TEST(Markup, CodeParagraphsKeepTheirLinesForTheSourceView) {
    // Markup whose lines end in "</p>" must not end the code paragraph early.
    const QString body = "说明文字。\n"
                         "\n"
                         "```aspx\n"
                         "<p>第一段</p>\n"
                         "\n"
                         "<p class=a2>嵌套</p>\n"
                         "```\n"
                         "\n"
                         "```csharp\n"
                         "if (a < b && c > d)\n"
                         "\treturn;\n"
                         "```\n"
                         "\n"
                         "```csharp\n"
                         "int one = 1;\n"
                         "```\n";
    Diagnostics diagnostics;
    const RenderedDocument doc = Markup::render("标题", lines(body), "t.txt", diagnostics);
    ASSERT_TRUE(diagnostics.empty());
    EXPECT_TRUE(doc.hasCode);

    const html::SourceCode code = html::extractSourceCode(doc.html);
    ASSERT_TRUE(code.found);
    // The view's lines are split on CR LF, and the first piece (the text before the first CR LF)
    // is dropped.
    const QStringList collected = unescape(code.text).split("\r\n").mid(1);
    EXPECT_EQ(collected,
              QStringList({"<p class=a3><p>第一段</p>", "", "<p class=a2>嵌套</p></p>",
                           "<p class=a2>if (a < b && c > d)", "    return;</p>", "<p class=a2>int one = 1;</p>"}));
    // The plain text holds the code's own text but none of the paragraph markup wrapped around it.
    EXPECT_FALSE(doc.plainText.contains("<p class=a3>"));
    EXPECT_TRUE(doc.plainText.contains("int one = 1;"));
}

// Lines that follow each other join into one paragraph with nothing between them, so "第一行" and
// "第二行" read as "第一行第二行". A quote becomes a4, and table cells are escaped.
TEST(Markup, BlocksBecomeTheirElements) {
    const QString body = "## 小节\n"
                         "第一行\n"
                         "第二行 `Page_Load` 与 **重点**\n"
                         "\n"
                         "- 甲\n"
                         "- 乙\n"
                         "1. 一\n"
                         "> 注意\n"
                         "| 列 | 值 |\n"
                         "|---|---|\n"
                         "| a | <b> |\n";
    Diagnostics diagnostics;
    // The title has "&" and "<" so the test can check that the title and the h1 heading are
    // escaped.
    const RenderedDocument doc = Markup::render("T & <T>", lines(body), "t.txt", diagnostics);
    ASSERT_TRUE(diagnostics.empty());
    for (const char* expected :
         {"<title>T &amp; &lt;T&gt;</title>", "<h1>T &amp; &lt;T&gt;</h1>", "<h2>小节</h2>",
          "<p class=a1>第一行第二行 <code>Page_Load</code> 与 <b>重点</b></p>",
          "<ul>\r\n<li>甲</li>\r\n<li>乙</li>\r\n</ul>", "<ol>\r\n<li>一</li>\r\n</ol>", "<p class=a4>注意</p>",
          "<tr><th>列</th><th>值</th></tr>", "<tr><td>a</td><td>&lt;b&gt;</td></tr>"})
        EXPECT_TRUE(doc.html.contains(QString::fromUtf8(expected))) << expected << "\n" << doc.html.toStdString();
    EXPECT_FALSE(doc.hasCode);
    EXPECT_FALSE(html::extractSourceCode(doc.html).found);
    // A bare LF anywhere would make the count of '\n' greater than the count of "\r\n".
    EXPECT_FALSE(doc.html.contains("\n\n")) << "every line ends in CR LF";
    EXPECT_EQ(doc.html.count('\n'), doc.html.count("\r\n"));
}

// "[11]" follows the prefix "205101", giving "20510111". Each indented level adds four digits,
// counting from 1001. An explicit "[2000]" sets that part, and the next sibling goes on from it:
// 更深 is …2000 and 再深 is …2001. 第二课 is the second child, so it ends in 1002.
TEST(Catalogue, NumbersFollowTheLevelsAndExplicitParts) {
    Diagnostics diagnostics;
    const QList<CatalogueEntry> entries = CatalogueParser::parse("205101",
                                                                 "[11] 编程课堂\n"
                                                                 "  第一课 -> a\n"
                                                                 "    小节\n"
                                                                 "      [2000] 更深\n"
                                                                 "      再深\n"
                                                                 "  第二课\n"
                                                                 "[15] 编程驿站\n"
                                                                 "  问题\n",
                                                                 "study.txt", diagnostics);
    ASSERT_TRUE(diagnostics.empty());
    QStringList numbers;
    for (const CatalogueEntry& e : entries)
        numbers.append(e.xxbh);
    EXPECT_EQ(numbers, QStringList({"20510111", "205101111001", "2051011110011001", "20510111100110012000",
                                    "20510111100110012001", "205101111002", "20510115", "205101151001"}));
    // Entry 1 is 第一课. Its "-> a" names the document and is left out of the title.
    EXPECT_EQ(entries[1].document, "a");
    EXPECT_EQ(entries[1].title, QStringLiteral("第一课"));
}

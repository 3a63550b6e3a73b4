#include "html/document.h"
#include "html/escaping.h"
#include "html/marking.h"

#include "parse.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

using html::Document;

namespace {

QString body(const Document& d) {
    const QString html = QString::fromUtf8(d.toHtml());
    const int from = html.indexOf(QLatin1String("<body>")) + 6;
    return html.mid(from, html.indexOf(QLatin1String("</body>")) - from);
}

} // namespace

TEST(Marking, MarksEveryOccurrenceAsFoundAndCounts) {
    const Document d = doc("<p>SQL group by; <b>s</b>ql Group</p><p>sqlsql</p>");
    const QString text = d.bodyText();
    const html::HighlightResult r = html::highlightWords(d, QStringLiteral("sql"), QStringLiteral("group"), {});
    EXPECT_EQ(r.count, 6);
    EXPECT_EQ(r.label, QStringLiteral("   共找到 6 个sql或group"));
    EXPECT_EQ(body(d),
              QStringLiteral("<p><span style=\"background:RED\">SQL</span> <span "
                             "style=\"background:blue\">group</span> by; <b><span "
                             "style=\"background:RED\">sql</span></b> <span "
                             "style=\"background:blue\">Group</span></p><p><span "
                             "style=\"background:RED\">sql</span><span style=\"background:RED\">sql</span></p>"));
    // Marks change the markup, never the text.
    EXPECT_EQ(d.bodyText(), text);
}

TEST(Marking, AWordInsideAnEarlierMarkIsMarkedAgain) {
    const Document d = doc("<p>use sqlserver now</p>");
    const html::HighlightResult r =
        html::highlightWords(d, QStringLiteral("sqlserver"), QStringLiteral("server"), QStringLiteral("now"));
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.label, QStringLiteral("   共找到 3 个sqlserver或server或now"));
    EXPECT_EQ(body(d), QStringLiteral("<p>use <span style=\"background:RED\">sql<span "
                                      "style=\"background:blue\">server</span></span> <span "
                                      "style=\"background:green\">now</span></p>"));
}

TEST(Marking, CountLineFollowsTheWordsGiven) {
    struct Case {
        const char* first;
        const char* second;
        const char* third;
        int count;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {"absent", "", "", 0, QStringLiteral("   共找到 0 个absent")},
        // A second word without a match leaves the first word's line.
        {"alpha", "absent", "", 1, QStringLiteral("   共找到 1 个alpha")},
        {"", "beta", "", 2, QStringLiteral("   共找到 2 个或beta")},
        {"alpha", "", "absent", 1, QStringLiteral("   共找到 1 个alpha或或absent")},
        {"", "", "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const Document d = doc("<p>alpha beta beta</p>");
        const html::HighlightResult r = html::highlightWords(d, QString::fromUtf8(c.first), QString::fromUtf8(c.second),
                                                             QString::fromUtf8(c.third));
        EXPECT_EQ(r.count, c.count) << c.first << "/" << c.second << "/" << c.third;
        EXPECT_EQ(r.label, c.label) << c.first << "/" << c.second << "/" << c.third;
    }
}

TEST(Marking, AnAbsentWordLeavesTheDocumentAsItWas) {
    const Document d = doc("<p>nothing <i>here</i></p>");
    const QByteArray before = d.toHtml();
    EXPECT_EQ(html::markWord(d, QStringLiteral("absent"), html::markRed), 0);
    EXPECT_EQ(d.toHtml(), before);
}

TEST(Marking, FoundTextStaysText) {
    const Document d = doc("<p>if a&lt;b&amp;&amp;c then</p>");
    EXPECT_EQ(html::markWord(d, QStringLiteral("A<B&&C"), html::markGreen), 1);
    EXPECT_EQ(d.bodyText(), QStringLiteral("if a<b&&c then"));
    EXPECT_TRUE(body(d).contains(QStringLiteral(">a&lt;b&amp;&amp;c</span>")));
}

TEST(Escaping, TextShowsAsWritten) {
    EXPECT_EQ(html::escaped(QString::fromUtf8("<asp:Button> &nbsp; \"a\" 'b'\u00a0c")),
              QStringLiteral("&lt;asp:Button&gt; &amp;nbsp; &quot;a&quot; &#39;b&#39;&nbsp;c"));
    // Pasted, it is the text again: no markup, and its no-break space stays one.
    const Document d = doc("<p>@</p>");
    html::TextRange range = d.bodyRange();
    ASSERT_TRUE(range.findText(QStringLiteral("@")));
    range.pasteHTML(html::escaped(QString::fromUtf8("<b>x</b> && \"q\" 'r'\u00a0z")));
    EXPECT_EQ(d.bodyText(), QStringLiteral("<b>x</b> && \"q\" 'r' z"));
    EXPECT_EQ(body(d), QString::fromUtf8("<p>&lt;b&gt;x&lt;/b&gt; &amp;&amp; \"q\" 'r'\u00a0z</p>"));
}

TEST(Marking, ManyHitsInOneLongTextNode) {
    // One text node with thousands of hits: the lazy split must keep every piece in order.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("数据%1sql ").arg(i);
    const Document d = Document::fromHtml(QStringLiteral("<body>") + text + QStringLiteral("</body>"));
    const QString before = d.bodyText();
    int seen = 0;
    EXPECT_EQ(html::markWord(d, QStringLiteral("SQL"), html::markRed, [&](int n) { seen = n; }), 3000);
    EXPECT_EQ(seen, 3000);
    EXPECT_EQ(d.bodyText(), before);
    const Document again = Document::fromBytes("\xEF\xBB\xBF" + d.toHtml());
    EXPECT_EQ(again.bodyText(), before);
    EXPECT_EQ(again.elementCount(), 2 + 3000); // html, body and the marks
}

// A mark is one span inside one block: a word that is or holds a break between blocks or cells is
// not marked (it used to grow the document for ever, or join the blocks), and the text stays.
TEST(Marking, WordsAcrossBlocksAreLeftUnmarked) {
    struct Case {
        const char* html;
        const char* word;
        int count;
    };
    const Case cases[] = {
        {"<p>a</p>b", "\r", 0},
        {"<p>a</p>b", "\n", 0},
        {"<p>a</p>b", "\r\n", 0},
        {"<p>a</p><p>b</p>", "a\rb", 0},
        {"<p>a<br>b</p>", "a\nb", 0},
        {"<table><tr><td>a</td><td>b</td></tr></table>", "a\tb", 0},
        // A line break inside preformatted text is text: that one is marked.
        {"<pre>a\nb</pre><p>a</p><p>b</p>", "a\nb", 1},
        {"<pre>a\n<b>b</b></pre>", "a\nb", 1},
        // A preformatted line's own break stands for the break before the next block.
        {"<xmp>\n<p>ba</p></xmp>", "\rb", 0},
        {"<p class=a2>x\n</p><p>y</p>", "x\ny", 0},
        {"<p>a</p><p>ab</p>", "a", 2},
    };
    for (const Case& c : cases) {
        const Document d = doc(c.html);
        const QString before = d.bodyText();
        const QByteArray html = d.toHtml();
        EXPECT_EQ(html::markWord(d, QString::fromUtf8(c.word), html::markRed), c.count) << c.html;
        EXPECT_EQ(d.bodyText(), before) << c.html;
        if (c.count == 0) {
            EXPECT_EQ(d.toHtml(), html) << c.html;
        }
    }
}

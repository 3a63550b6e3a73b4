#include "html/document.h"

#include "parse.h"
#include "qstringprint.h"
#include <QDebug>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using html::Document;
using html::TextRange;

TEST(TextRange, FindIsNotCaseSensitiveAndContinuesFromTheRange) {
    const Document d = doc("<p>SQL and sql and Sql</p>");
    TextRange r = d.bodyRange();
    QStringList found;
    while (r.findText(QStringLiteral("sQl"))) {
        found << r.text();
        r.collapse(false);
    }
    EXPECT_EQ(found, (QStringList{"SQL", "sql", "Sql"}));
}

TEST(TextRange, FindWithinANonCollapsedRangeStopsAtItsEnd) {
    const Document d = doc("<p>abc abc</p>");
    TextRange r = d.bodyRange();
    r.moveEnd(-3);
    ASSERT_TRUE(r.findText(QStringLiteral("abc")));
    r.collapse(false);
    r.moveEnd(1); // "abc abc": the range is now " " and cannot hold the second one
    EXPECT_FALSE(r.findText(QStringLiteral("abc")));
}

TEST(TextRange, FindsAWordAcrossAnInlineTag) {
    const Document d = doc("<p>my <b>s</b>ql here</p>");
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("SQL")));
    EXPECT_EQ(r.start(), 3);
    EXPECT_EQ(r.text(), QStringLiteral("sql"));
}

TEST(TextRange, AnAbsentWordLeavesTheRangeAlone) {
    const Document d = doc("<p>nothing to see</p>");
    TextRange r = d.bodyRange();
    r.moveStart(2);
    EXPECT_FALSE(r.findText(QStringLiteral("absent")));
    EXPECT_FALSE(r.findText(QString()));
    EXPECT_EQ(r.start(), 2);
    EXPECT_EQ(r.end(), d.bodyText().size());
}

TEST(TextRange, MovesAreHeldAtTheBodysEnds) {
    const Document d = doc("<p>ab</p><p>cd</p>"); // "ab\ncd": 5 characters
    TextRange r = d.bodyRange();
    EXPECT_EQ(r.moveStart(-100), 0);
    EXPECT_EQ(r.moveEnd(100), 0);
    r.collapse(true);
    EXPECT_EQ(r.moveEnd(100), 5);
    EXPECT_EQ(r.text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(r.moveStart(3), 3);
    EXPECT_EQ(r.text(), QStringLiteral("cd"));
    // The start passing the end takes it along.
    EXPECT_EQ(r.moveStart(10), 2);
    EXPECT_TRUE(r.isCollapsed());
    EXPECT_EQ(r.end(), 5);
    EXPECT_EQ(r.moveEnd(-4), -4);
    EXPECT_EQ(r.start(), 1);
}

TEST(TextRange, WidensAroundAFindLikeThePassageReport) {
    const Document d = doc("<p>0123456789 key 0123456789</p>");
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("key")));
    r.pasteHTML(QStringLiteral("<span style='background:green'>key</span>"));
    r.moveStart(-5);
    r.moveEnd(5);
    EXPECT_EQ(r.text(), QStringLiteral("9 key 0123"));
}

TEST(TextRange, PasteReplacesInsideOneTextNode) {
    Document d = doc("<p>one two three</p>");
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("two")));
    r.pasteHTML(QStringLiteral("<i>2</i> &amp; <b>zwei</b>"));
    EXPECT_TRUE(r.isCollapsed());
    EXPECT_EQ(r.start(), 12); // after "one 2 & zwei"
    EXPECT_EQ(d.bodyText(), QStringLiteral("one 2 & zwei three"));
    EXPECT_TRUE(d.toHtml().contains("<p>one <i>2</i> &amp; <b>zwei</b> three</p>")) << d.toHtml().constData();
}

TEST(TextRange, PasteAcrossBlocksKeepsThePartlyCoveredOnes) {
    Document d = doc("<p>first <b>bold</b> end</p><div>middle</div><p>last <i>part</i></p>");
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("bold")));
    TextRange to = d.bodyRange();
    ASSERT_TRUE(to.findText(QStringLiteral("last")));
    r.moveEnd(to.end() - r.end());
    r.pasteHTML(QStringLiteral("<u>X</u>"));
    EXPECT_EQ(d.bodyText(), QStringLiteral("first X\r\npart"));
    const QByteArray html = d.toHtml();
    EXPECT_FALSE(html.contains("middle"));
    EXPECT_TRUE(html.contains("<u>X</u>")) << html.constData();
}

TEST(TextRange, PasteMovesOtherRangesWithTheText) {
    Document d = doc("<p>alpha beta gamma</p>");
    TextRange later = d.bodyRange();
    ASSERT_TRUE(later.findText(QStringLiteral("gamma")));
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("alpha")));
    r.select();
    r.pasteHTML(QStringLiteral("a"));
    EXPECT_EQ(later.text(), QStringLiteral("gamma"));
    EXPECT_EQ(d.selection().start(), 0);
    d.clearSelection();
    EXPECT_TRUE(d.selection().isNull());
}

TEST(TextRange, PasteAtACollapsedRangeInserts) {
    Document d = doc("<p>ab</p><p>cd</p>");
    TextRange r = d.bodyRange();
    r.collapse(false);
    r.pasteHTML(QStringLiteral("<b>!</b>"));
    r.collapse(true);
    r.moveStart(-100);
    r.collapse(true);
    r.pasteHTML(QStringLiteral("&gt;"));
    EXPECT_EQ(d.bodyText(), QStringLiteral(">ab\r\ncd!"));
    Document empty;
    TextRange e = empty.bodyRange();
    e.pasteHTML(QStringLiteral("<p>new</p>"));
    EXPECT_EQ(empty.bodyText(), QStringLiteral("new"));
}

TEST(TextRange, AStrayParagraphEndMakesAnEmptyParagraph) {
    Document d = doc("<p>head MARK tail</p>");
    TextRange r = d.bodyRange();
    ASSERT_TRUE(r.findText(QStringLiteral("MARK")));
    r.pasteHTML(QStringLiteral("<span>one</span></p>"));
    r.pasteHTML(QStringLiteral("<span>two</span></p>"));
    EXPECT_EQ(d.bodyText(), QStringLiteral("head one\r\ntwo\r\ntail"));
}

// The incremental index must read what a fresh walk of the changed tree reads, whatever mix of
// pastes happened before.
TEST(TextRange, IndexAgreesWithAFreshWalkAfterRandomPastes) {
    const QStringList fragments = {"<b>x</b>",    "",        "zz",      "<span style='a'>Y y</span>", "<i></i>", "<br>",
                                   "<p>para</p>", "a </p>b", "&nbsp;n", "<font color=red>f</font> "};
    const QStringList words = {"a", "b", " ", "sql", "x", "ab", "y", "q"};
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QRandomGenerator rng(seed);
        Document d = doc("<p>sql ab <b>s</b>ql a<i>b</i></p>text at body <u>level</u><div>x y<br>q sql "
                         "ab</div><ul><li>a<li>b sql</ul><p class=a2>code  a\n b</p>");
        for (int step = 0; step < 30; ++step) {
            TextRange r = d.bodyRange();
            r.moveStart(int(rng.bounded(d.bodyRange().end() + 1)));
            if (!r.findText(words[int(rng.bounded(words.size()))]))
                continue;
            if (rng.bounded(3) == 0)
                r.moveEnd(int(rng.bounded(8)));
            const QString f = fragments[int(rng.bounded(fragments.size()))];
            if (qEnvironmentVariableIsSet("DEX_TRACE"))
                qDebug() << r.start() << r.end() << f << d.bodyText();
            r.pasteHTML(f);
        }
        const QString incremental = d.bodyText();
        d.reindex();
        ASSERT_EQ(incremental, d.bodyText()) << "seed " << seed;
    }
}

// Pastes beside empty cells and blocks, each checked against a fresh walk of the changed tree.
TEST(TextRange, IndexAgreesWithAFreshWalkBesideEmptyCells) {
    struct Case {
        const char* html;
        const char* word;
    };
    const Case cases[] = {
        {"<table><tr><td>ab</td><td></td></tr></table>", "ab"},
        {"<table><tr><td></td><td>ab</td></tr></table>", "ab"},
        {"<table><tr><td>ab</td><td></td><td></td></tr><tr><td></td></tr></table>x", "ab"},
        {"<table><tr><td>ab</td><td><p></p></td></tr></table>", "ab"},
        {"<p>ab</p><p></p><table><tr><td></td></tr></table>", "ab"},
    };
    for (const Case& c : cases) {
        Document d = doc(c.html);
        TextRange r = d.bodyRange();
        ASSERT_TRUE(r.findText(QString::fromUtf8(c.word))) << c.html;
        r.pasteHTML(QStringLiteral("<span style='background:RED'>ab</span>"));
        const QString incremental = d.bodyText();
        d.reindex();
        EXPECT_EQ(incremental, d.bodyText()) << c.html;
    }
}

// A blank a paste leaves before a cell's tab: dropped where a block ends in between (a bare cell
// after a paragraph, as a parser leaves one from a broken table), kept inside a row.
TEST(TextRange, IndexAgreesWithAFreshWalkOnABlankBeforeACell) {
    struct Case {
        const char* html;
        const char* word;
        int widenBack; // characters the start is moved back by after the find
        const char* fragment;
        const char* text; // the body text after the paste
    };
    const Case cases[] = {
        {"<p>ab</p><td></td>", "b", 0, "<b> </b>", "a\t"},
        {"<p>ab</p><td></td>", "\t", 1, "<b>\t</b>", "a\t"},
        {"<p><span>a<i>b</i>c</span></p><td>d</td>", "bc", 0, "<i> </i>", "a\td"},
        {"<div><p>ab</p></div><td>d</td>", "b", 0, "<b>\t</b>", "a\td"},
        {"<table><tr><td>ab</td><td>c</td></tr></table>", "b", 0, "<b> </b>", "a \tc"},
    };
    for (const Case& c : cases) {
        Document d = doc(c.html);
        TextRange r = d.bodyRange();
        ASSERT_TRUE(r.findText(QString::fromUtf8(c.word))) << c.html;
        r.moveStart(-c.widenBack);
        r.pasteHTML(QString::fromUtf8(c.fragment));
        const QString incremental = d.bodyText();
        EXPECT_EQ(incremental, QString::fromUtf8(c.text)) << c.html;
        d.reindex();
        EXPECT_EQ(incremental, d.bodyText()) << c.html;
    }
}

// A block the paste leaves open just before a cell: the cell's tab takes the place of its break,
// unless the block began a row.
TEST(TextRange, IndexAgreesWithAFreshWalkOnABlockLeftOpenBeforeACell) {
    struct Case {
        const char* html;
        const char* word;
        int widenBack, widen; // characters the start and the end are moved by after the find
        const char* fragment;
        const char* text; // the body text after the paste
    };
    const Case cases[] = {
        {"<a>=a<p></p></a><td></td>", "a", 1, 1, "<b>a</b>", "a\t"},
        {"<a>=a<p></p></a><td>c</td>", "a", 1, 0, "<b>a</b>", "a\tc"},
        {"<span>ab</span><td>c</td>", "b", 0, 0, "<div>x</div>", "a\r\nx\tc"},
        {"<span>ab</span><td>c</td>", "b", 0, 0, "<table><tr><td>x</td></tr></table>", "a\r\nx\r\nc"},
        {"<span>a<i>b</i></span><td>c</td>", "ab", 0, 0, "<table><tr><td>x</td></tr></table>", "x\r\nc"},
        // The paste empties what stood before a run of breaks: none of them follows any text now.
        {"<p>&gt;</p><td></td><p>x</p>", "\t", 1, 1, "<b>\t</b>", "x"},
        {"<p>ab</p><td></td><td></td><p>x</p>", "ab", 0, 0, "", "x"},
    };
    for (const Case& c : cases) {
        Document d = doc(c.html);
        TextRange r = d.bodyRange();
        ASSERT_TRUE(r.findText(QString::fromUtf8(c.word))) << c.html;
        r.moveStart(-c.widenBack);
        r.moveEnd(c.widen);
        r.pasteHTML(QString::fromUtf8(c.fragment));
        const QString incremental = d.bodyText();
        d.reindex();
        EXPECT_EQ(incremental, d.bodyText()) << c.html << " with " << c.fragment;
        EXPECT_EQ(d.bodyText(), QString::fromUtf8(c.text)) << c.html << " with " << c.fragment;
    }
}

// A line of preformatted text that ends in its own break stands for the break of the block after
// it; a paste that takes that break away must bring the block's break back.
TEST(TextRange, IndexAgreesWithAFreshWalkWhenAPasteTakesAPreformattedBreak) {
    struct Case {
        const char* html;
        const char* word;
        int widen; // characters the range is widened by after the find
        const char* fragment;
    };
    const Case cases[] = {
        {"<p class=a2>x\n</p><p>y</p>", "x", 1, "<b>z</b>"},
        {"<p class=a2><span>x</span>\n</p><p>y</p>", "x", 1, "<b>z</b>"},
        {"<p class=a2>x\n</p><p>y</p>", "x", 1, ""},
        {"<pre>x\n</pre><table><tr><td>y</td></tr></table>", "x", 1, "z"},
        {"<table><tr><td><pre>x\n</pre></td><td>y</td></tr></table>", "x", 1, "z"},
        {"<pre>a<b>x\n</b></pre>y", "x", 1, "z"},
    };
    for (const Case& c : cases) {
        Document d = doc(c.html);
        TextRange r = d.bodyRange();
        ASSERT_TRUE(r.findText(QString::fromUtf8(c.word))) << c.html;
        r.moveEnd(c.widen);
        r.pasteHTML(QString::fromUtf8(c.fragment));
        const QString incremental = d.bodyText();
        d.reindex();
        EXPECT_EQ(incremental, d.bodyText()) << c.html;
    }
}

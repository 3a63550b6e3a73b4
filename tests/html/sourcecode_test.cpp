/*
 * Checks extractSourceCode, which keeps the paragraphs that open with the exact text <p class=a2>
 * or <p class=a3>, line by line. Each kept line is prefixed with CRLF, and a block ends on the
 * line that holds </p> or else runs to the end of the text. When nothing matches, found is false
 * and the text is empty. readSourceCode is checked on a file written in GBK, whose characters must
 * come back as written, and on a path never written, which throws FileError.
 */
#include "html/sourcecode.h"
#include "platform/fileerror.h"
#include "platform/gbk.h"

#include "qstringprint.h"

#include <gtest/gtest.h>
#include <support/tempdir.h>

TEST(SourceCode, CollectsParagraphsLineByLine) {
    struct Case {
        const char* name;
        const char* document;
        const char* text;
        bool found;
    };
    // In the fourth case the line that opens the second block is also the first block's next line,
    // so that line is kept twice.
    const Case cases[] = {
        {"block over several lines", "<p>intro</p>\r\n<p class=a2>Dim x\r\n  x = 1\r\nEnd Sub</p>\r\n<p>after</p>",
         "\r\n<p class=a2>Dim x\r\n  x = 1\r\nEnd Sub</p>", true},
        {"closed on its first line", "<p class=a3>one line</p>\r\n<p>not this</p>", "\r\n<p class=a3>one line</p>",
         true},
        {"other classes", "<p class=a1>x</p>\r\n<p class=a4>y</p>\r\n<P class=a2>upper case</P>", "", false},
        {"continuing line that opens the next block", "<p class=a2>a\r\n<p class=a2>b\r\nc</p>",
         "\r\n<p class=a2>a\r\n<p class=a2>b\r\n<p class=a2>b\r\nc</p>", true},
        {"a quoted class is another text", "<p class=\"a2\">quoted</p>", "", false},
        {"lines ended by LF alone", "<p class=a2>x\n y</p>\nz", "\r\n<p class=a2>x\r\n y</p>", true},
        {"unclosed block runs to the end", "<p class=a2>x\r\ny", "\r\n<p class=a2>x\r\ny", true},
    };
    for (const Case& c : cases) {
        const html::SourceCode s = html::extractSourceCode(QString::fromUtf8(c.document));
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(s.found, c.found) << c.name;
    }
}

TEST(SourceCode, ReadsGbkFiles) {
    testsupport::TempDir dir;
    const QString path = dir.write(
        QStringLiteral("1.htm"),
        platform::gbk::encode(QStringLiteral("<html>\r\n<p class=a2>' 注释 镕\r\nx = \"喆\"</p>\r\n</html>\r\n")));
    const html::SourceCode s = html::readSourceCode(path);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.text, QStringLiteral("\r\n<p class=a2>' 注释 镕\r\nx = \"喆\"</p>"));
    EXPECT_THROW(html::readSourceCode(dir.file(QStringLiteral("none.htm"))), platform::FileError);
}

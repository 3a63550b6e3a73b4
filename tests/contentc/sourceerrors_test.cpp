// Errors in the sources are reported with their file and line, all in one run, and write nothing.
#include "contentc/compiler.h"
#include "contentc/sourceerror.h"
#include "support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A minimal set that compiles: one catalogue entry points at document "life", which a.txt defines.
// Each case sets one file on top of it.
content::Sources validSources() {
    content::Sources s;
    s.set("centres/jszx.txt", "# 目录\n基础\n  页面\n    生命周期 -> life\n");
    s.set("documents/a.txt", "=== life\nkeywords: 页面 Page_Load\n\n第一段。\n\n```csharp\nint a = 1;\n```\n");
    return s;
}

struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* errorFile; // where the error is reported
    int line;
    const char* message; // a part of the message
};

const Case cases[] = {
    {"odd indentation", "centres/jszx.txt", "基础\n   页面 -> life\n", "centres/jszx.txt", 2, "indentation"},
    {"level jump", "centres/jszx.txt", "基础\n    页面 -> life\n", "centres/jszx.txt", 2, "levels below"},
    {"tab", "centres/jszx.txt", "基础\n\t页面 -> life\n", "centres/jszx.txt", 2, "tab"},
    {"missing document", "centres/jszx.txt", "基础\n  页面 -> life\n  其他 -> nothing\n", "centres/jszx.txt", 3,
     "no document \"nothing\""},
    {"document used twice", "centres/jszx.txt", "基础 -> life\n  页面 -> life\n", "centres/jszx.txt", 2,
     "already used"},
    {"segment width", "centres/jszx.txt", "[1] 基础 -> life\n", "centres/jszx.txt", 1, "2 digits"},
    {"segments not ascending", "centres/jszx.txt", "[12] 基础 -> life\n[12] 其他\n", "centres/jszx.txt", 2,
     "greater than"},
    {"unknown table", "centres/abcd.txt", "基础\n", "centres/abcd.txt", 0, "no centre table"},
    {"unused document", "documents/b.txt", "=== spare\n\n文字。\n", "documents/b.txt", 1, "in no catalogue"},
    {"unknown header", "documents/a.txt", "=== life\nkeyword: x\nexplain: y\ncolour: red\n\n文字。\n",
     "documents/a.txt", 4, "unknown header"},
    {"keyword without explain", "documents/a.txt", "=== life\nkeyword: x\n\n文字。\n", "documents/a.txt", 1,
     "go together"},
    {"open code block", "documents/a.txt", "=== life\n\n文字。\n\n```csharp\nint a;\n", "documents/a.txt", 5,
     "not closed"},
    {"text before the first document", "documents/a.txt", "stray\n=== life\n\n文字。\n", "documents/a.txt", 1,
     "before the first"},
    {"nycd without a named file", "documents/a.txt", "=== life\nnycd: Demo\n\n```csharp\nint a;\n```\n",
     "documents/a.txt", 2, "file=NAME"},
    {"bad folder", "documents/a.txt", "=== life\nfolder: 9800990069\n\n文字。\n", "documents/a.txt", 2,
     "reader's own files"},
    {"report page without marker", "pages/p.txt", "=== report\n\n没有标记。\n", "pages/p.txt", 1, "@@REPORT@@"},
    {"unknown page", "pages/p.txt", "=== front\n\n文字。\n", "pages/p.txt", 1, "no page"},
    {"record without category", "personal/catalogue.txt", "10 数据\n1010010001 标题 | a.cs | 关键字\n",
     "personal/catalogue.txt", 2, "no category"},
    {"record without its file", "personal/catalogue.txt", "10 数据\n101001 连接\n1010010001 标题 | a.cs | k\n",
     "personal/catalogue.txt", 0, "no file personal/files/a.cs"},
    {"stray source file", "notes.txt", "x", "notes.txt", 0, "not a content source"},
};

class SourceErrors : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(SourceErrors, NameTheirFileAndLine) {
    const Case& c = GetParam();
    content::Sources sources = validSources();
    // set replaces a file at the same path, so cases for centres/jszx.txt or documents/a.txt take
    // the place of the valid text, while other paths add a file.
    sources.set(c.file, QString::fromUtf8(c.text));
    testsupport::TempDir dir;
    const QString out = dir.file("app");
    try {
        // FAIL() returns from the test, so the checks after the try block run only when compile
        // threw.
        content::Compiler::compile(sources, out, jet::Passwords::defaults());
        FAIL() << "no error reported";
    } catch (const content::SourceError& e) {
        bool found = false;
        for (const content::Diagnostic& d : e.diagnostics())
            found |= d.file == c.errorFile && d.line == c.line && d.message.contains(QString::fromUtf8(c.message));
        EXPECT_TRUE(found) << "got:\n" << e.what();
    }
    // The output folder must not exist and the temporary folder must stay empty, so no partial
    // output or leftover file survives a failed compile.
    EXPECT_FALSE(QDir(out).exists()) << "nothing is written";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
}

// Test names may hold only letters, digits and underscores; every other byte becomes '_', so "odd
// indentation" gives "odd_indentation". The cast to unsigned char keeps isalnum defined for the
// UTF-8 bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, SourceErrors, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(SourceErrorsTogether, EveryErrorOfOneRunIsReported) {
    content::Sources sources = validSources();
    sources.set("centres/slzx.txt", "实例\n   缩进错误\n  找不到 -> nowhere\n");
    sources.set("documents/pictures.txt", "=== pic\n\nwidget 按钮\n");
    sources.set("centres/jmzx.txt", "界面\n  图 -> pic\n");
    try {
        // compile is expected to throw before writing, so this output path is never created.
        content::Compiler::compile(sources, QDir::tempPath() + "/never-written", jet::Passwords::defaults());
        FAIL() << "no error reported";
    } catch (const content::SourceError& e) {
        QStringList where;
        for (const content::Diagnostic& d : e.diagnostics())
            where.append(d.file + ":" + QString::number(d.line));
        EXPECT_TRUE(where.contains("centres/slzx.txt:2")) << e.what();
        EXPECT_TRUE(where.contains("centres/slzx.txt:3")) << e.what();
        EXPECT_TRUE(where.contains("documents/pictures.txt:3")) << e.what();
    }
}

TEST(SourceErrorsTogether, PictureThatDoesNotFitNamesItsElement) {
    content::Sources sources = validSources();
    QString picture = "=== pic\nsize: 300x200\n\n";
    for (int i = 0; i < 12; ++i)
        picture += "field 项目 | " + QString::number(i) + "\n";
    sources.set("documents/pictures.txt", picture);
    sources.set("centres/jmzx.txt", "界面\n  图 -> pic\n");
    try {
        content::Compiler::compile(sources, QDir::tempPath() + "/never-written", jet::Passwords::defaults());
        FAIL() << "no error reported";
    } catch (const content::SourceError& e) {
        // Exactly one diagnostic is expected, naming the element that does not fit.
        ASSERT_EQ(e.diagnostics().size(), 1) << e.what();
        EXPECT_EQ(e.diagnostics()[0].file, "documents/pictures.txt");
        EXPECT_GT(e.diagnostics()[0].line, 4);
        EXPECT_TRUE(e.diagnostics()[0].message.contains("does not fit"));
    }
}

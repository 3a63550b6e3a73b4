// The reference import over small archives of our own in the documentation package's format: a few
// types with crefs and overloads, compiler errors, clauses, and broken entries.
#include "contentc/codehighlighter.h"
#include "contentc/compiler.h"
#include "contentc/referenceimporter.h"
#include "contentc/sourcecompiler.h"
#include "platform/gbk.h"
#include "referencearchives.h"
#include "store/layout.h"
#include "store/termkey.h"
#include "storehelpers.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using namespace storetest;
namespace layout = store::layout;

namespace {

// The three archives of the fixture in a folder of their own.
using Archives = ReferenceArchives;

struct Imported {
    content::StoreModel model = content::SourceCompiler::compile(content::Sources());
    QMap<QString, QByteArray> files;
    QList<content::ImportProblem> problems;
    content::ReferenceImporter::Counts counts;

    content::CodeHighlighter highlighter;

    explicit Imported(const QString& folder) {
        content::ReferenceImporter importer(folder, &highlighter);
        importer.import(model, [&](const content::StoreFile& f) { files.insert(f.path, f.bytes); });
        problems = importer.problems();
        counts = importer.counts();
    }
    const content::CentreRow* row(const QString& title) const {
        for (const content::CentreRow& r : model.findTable(QStringLiteral("jszx"))->rows)
            if (r.name == title)
                return &r;
        return nullptr;
    }
    QString page(const content::CentreRow& r) const {
        return platform::gbk::decode(
            files.value(QStringLiteral("orvane/") + r.link + QLatin1Char('/') + layout::documentFileName(r.xxbh)));
    }
    QString page(const QString& title) const {
        const content::CentreRow* r = row(title);
        return r ? page(*r) : QString();
    }
    // The numbers the links of a page lead to, in order.
    static QStringList linkedNumbers(const QString& html) {
        static const QRegularExpression href(QStringLiteral("<a href=\"\\.\\./(\\d{10})/(\\d+)\\.htm(?:#\\w+)?\">"));
        QStringList numbers;
        for (auto it = href.globalMatch(html); it.hasNext();)
            numbers.append(it.next().captured(2));
        return numbers;
    }
};

} // namespace

TEST(ReferenceImport, BuildsTheClassLibraryBranchNamespaceTypeGroupMember) {
    Archives archives;
    Imported in(archives.path());
    const QString branch = content::ReferenceImporter::classLibraryNumber();
    struct Case {
        const char* title;
        int level;
        const char* parentTitle;
    };
    const Case cases[] = {
        {".NET 类库参考", 1, nullptr},          {"Demo.Web", 2, ".NET 类库参考"},
        {"Demo.Data", 2, ".NET 类库参考"},      {"Widget 类", 3, "Demo.Web"},
        {"Mode 枚举", 3, "Demo.Web"},           {"Store<T> 类", 3, "Demo.Data"},
        {"Widget 构造函数", 4, "Widget 类"},    {"Widget 属性", 4, "Widget 类"},
        {"Widget 方法", 4, "Widget 类"},        {"Widget 事件", 4, "Widget 类"},
        {"Widget 字段", 4, "Widget 类"},        {"Mode 成员", 4, "Mode 枚举"},
        {"Widget.Draw 方法", 5, "Widget 方法"}, {"Widget.Title 属性", 5, "Widget 属性"},
        {"Mode.Fast 成员", 5, "Mode 成员"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const content::CentreRow* r = in.row(QString::fromUtf8(c.title));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->xxbh.startsWith(branch));
        EXPECT_EQ(layout::levelOf(r->xxbh), c.level);
        EXPECT_EQ(r->eee, QStringLiteral("1"));
        EXPECT_EQ(r->link.size(), 10);
        EXPECT_TRUE(in.files.contains(QStringLiteral("orvane/") + r->link + QLatin1Char('/') + r->xxbh + ".htm"));
        if (c.parentTitle) {
            const content::CentreRow* parent = in.row(QString::fromUtf8(c.parentTitle));
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(r->xxbh.left(r->xxbh.size() - 4), parent->xxbh);
        }
    }
    // Two overloads of Draw and two constructors: one page each.
    int drawPages = 0;
    for (const content::CentreRow& r : in.model.findTable("jszx")->rows)
        drawPages += r.name.startsWith(QStringLiteral("Widget.Draw"));
    EXPECT_EQ(drawPages, 1);
    const QString draw = in.page(QStringLiteral("Widget.Draw 方法"));
    EXPECT_TRUE(draw.contains(QStringLiteral("Draw ()")));
    EXPECT_TRUE(draw.contains(QStringLiteral("Draw (Int32)")));
    const QString ctors = in.page(QStringLiteral("Widget 构造函数"));
    EXPECT_TRUE(ctors.contains(QStringLiteral("Makes an empty widget.")));
    EXPECT_TRUE(ctors.contains(QStringLiteral("Makes a widget with a title.")));
    EXPECT_EQ(in.counts.types, 7);
    EXPECT_EQ(in.counts.namespaces, 2);
    // The rows stay in number order, after the demo's chapters.
    const auto& rows = in.model.findTable("jszx")->rows;
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].xxbh, rows[i].xxbh);
}

TEST(ReferenceImport, CrefsToImportedThingsAreLinksAndAbsentOnesText) {
    Archives archives;
    Imported in(archives.path());
    const content::CentreRow* widget = in.row(QStringLiteral("Widget 类"));
    const content::CentreRow* gadget = in.row(QStringLiteral("Gadget 类"));
    const content::CentreRow* draw = in.row(QStringLiteral("Widget.Draw 方法"));
    const content::CentreRow* title = in.row(QStringLiteral("Widget.Title 属性"));
    const content::CentreRow* fast = in.row(QStringLiteral("Mode.Fast 成员"));
    ASSERT_TRUE(widget && gadget && draw && title && fast);
    const QString page = in.page(*widget);
    const QStringList links = Imported::linkedNumbers(page);
    // Summary (Gadget), remarks (Draw with its parameters, the enum field), base class: all links.
    EXPECT_TRUE(links.contains(gadget->xxbh));
    EXPECT_TRUE(links.contains(draw->xxbh));
    EXPECT_TRUE(links.contains(fast->xxbh));
    // Every link leads to a page that exists, in the folder the link names.
    static const QRegularExpression href(QStringLiteral("<a href=\"\\.\\./(\\d{10})/(\\d+)\\.htm(?:#\\w+)?\">"));
    for (auto it = href.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        EXPECT_TRUE(in.files.contains("orvane/" + m.captured(1) + "/" + m.captured(2) + ".htm"))
            << m.captured(0).toStdString();
    }
    // An absent type is named as text; no page links to itself.
    EXPECT_TRUE(page.contains(QStringLiteral("and Absent.")));
    EXPECT_FALSE(page.contains(QStringLiteral(">Absent</a>")));
    EXPECT_FALSE(links.contains(widget->xxbh));
    // Crefs across pages: a member of another type and a generic type's own member.
    EXPECT_TRUE(Imported::linkedNumbers(in.page(QStringLiteral("Gadget.Render 方法"))).contains(draw->xxbh));
    EXPECT_TRUE(Imported::linkedNumbers(in.page(QStringLiteral("Store<T> 类"))).contains(widget->xxbh));
    EXPECT_TRUE(Imported::linkedNumbers(in.page(QStringLiteral("Widget.Draw 方法"))).contains(title->xxbh));
    // paramref is the parameter's name, in italics.
    EXPECT_TRUE(in.page(*draw).contains(QStringLiteral("<p>Draws the widget <i>times</i> times.</p>")));
}

TEST(ReferenceImport, PagesReadInADevelopersOrder) {
    Archives archives;
    Imported in(archives.path());
    const QString draw = in.page(QStringLiteral("Widget.Draw 方法"));
    // Within the overload with a parameter: summary, signature, parameters, return value, exceptions,
    // remarks, example; see also and the footer close the page.
    const QString overload = draw.mid(draw.indexOf(QStringLiteral("Draw (Int32)")));
    const QStringList order = {
        "Draws the widget", "语法", "参数", "How often to draw.", "返回值", "异常", "备注", "示例", "另请参阅", "来源"};
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype next = overload.indexOf(part, at);
        EXPECT_GT(next, at - 1) << part.toStdString();
        at = std::max(at, next);
    }
    // The signature and the example are coloured code paragraphs.
    EXPECT_TRUE(draw.contains(QStringLiteral("<p class=a2><span class=k>public</span> <span class=t>bool</span>")));
    EXPECT_TRUE(draw.contains(QStringLiteral("<span class=s>&quot;drawn&quot;</span>")));
    // The footer names the archive, the type and the licence with its attribution.
    EXPECT_TRUE(draw.contains(QStringLiteral("netdocs.zip（Demo.Web.Widget）")));
    EXPECT_TRUE(in.page(QStringLiteral("Widget 类")).contains(QStringLiteral("CC BY 4.0（署名：Example Org")));
    // The type page: summary before the signature, member tables with one-line summaries.
    const QString type = in.page(QStringLiteral("Widget 类"));
    EXPECT_LT(type.indexOf(QStringLiteral("Shows a widget")), type.indexOf(QStringLiteral("<h2>语法</h2>")));
    EXPECT_TRUE(type.contains(QStringLiteral(">Title</a></td><td> The widget's title.</td>")));
    EXPECT_TRUE(type.contains(QStringLiteral("<p class=a4><b>注意：</b>Widgets are not thread safe.")));
    // The header row of a table list keeps its cells, though the archive wraps them in an item.
    EXPECT_TRUE(type.contains(QStringLiteral("<tr><th>Mode </th> <th>Meaning </th> </tr>"))) << type.toStdString();
    // The page is GBK HTML the reader's document model reads, with the shared style sheet beside it.
    const content::CentreRow* row = in.row(QStringLiteral("Widget 类"));
    EXPECT_TRUE(in.files.contains("orvane/" + row->link + "/reference.css"));
    EXPECT_EQ(row->cc, QStringLiteral("1"));
}

// Pages of the fixture read as a developer reads them, against what the archive says: every case
// one fault of the import that a page shows.
TEST(ReferenceImport, PagesSayWhatTheSourceSays) {
    Archives archives;
    Imported in(archives.path());
    struct Case {
        const char* page;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {
        // A cref in a member table's summary cell is a link, to the overload it names.
        {"Gadget 类", "widgets draw with <a href=\"../", "widgets draw with .</td>"},
        {"Widget 方法", ".htm#o2\">Draw(Int32)</a> replaces it, as <a href=\"../", "T:Demo.Web.Gadget"},
        {"Gadget 类", "such as <a href=\"../", "T:Demo.Web.Widget"},
        // Constructed types exactly as the source gives them, each part linked where it can be.
        {"Sequence.Pick 方法", "<td>Func&lt;TSource,Boolean&gt;</td>", "Func&lt;T,TResult&gt;"},
        {"Sequence.Pick 方法", "<td>this <a href=\"../", "IBag&lt;T&gt;"},
        {"Sequence.Pick 方法", "类型：<a href=\"../", "IBag&lt;…&gt;"},
        {"Store<T> 类", "实现的接口：<a href=\"../", "IBag&lt;…&gt;"},
        // Overload headings keep their generic arguments, with an anchor each and a list at the top.
        {"Sequence.Pick 方法",
         "<h2><a name=\"o2\"></a>Pick (IBag&lt;TSource&gt;, Func&lt;TSource,Int32,Boolean&gt;)</h2>", "‹…&gt;"},
        {"Widget.Draw 方法", "<tr><td><a href=\"#o2\">Draw (Int32)</a></td>", "Draw (Int32)</h2>\r\n<h2>"},
        // A method's type parameters keep their descriptions.
        {"Sequence.Pick 方法", "<p><i>TSource</i>　The type of the items of <i>source</i>.</p>", "To be added"},
        // "Overload:" and a cref to one overload read as names and lead to the overloads.
        {"Sequence 类", ">Pick</a> filters, <a href=\"../", "Overload:"},
        {"Sequence 类", ".htm#o2\">Pick(IBag&lt;TSource&gt;, Func&lt;TSource,Int32,Boolean&gt;)</a> with the index",
         "Pick``1"},
        // The root page says what each namespace holds.
        {".NET 类库参考", "namespace holds the widgets of the demo.", "<td>Demo.Web</td><td> </td>"},
        // [Obsolete]: a banner with its message, a mark in the tables and the title.
        {"Widget.Paint 方法（已过时）", "<b>已过时：</b>此方法带有 [Obsolete] 特性：Use Draw instead", "To be added"},
        {"Widget 类", ">Paint</a>（已过时）</td>", "Paint</a></td>"},
        // [Flags] and each member's value.
        {"Mode 枚举", "[Flags]", "<th>名称</th><th>说明</th>"},
        {"Mode 枚举", ">Slow</a></td><td> 1</td>", ">Slow</a></td><td> </td>"},
        // The type page: inheritance, derived, implementing and nested types, inherited and extension
        // methods, versions.
        {"Widget 类", "Gadget</a> → <b>Widget</b></p>", "<p>基类："},
        {"Gadget 类", "派生类型：<a href=\"../", "<p>派生类型：</p>"},
        {"IBag<T> 接口", "实现此接口的类型：<a href=\"../", "<p>实现此接口的类型：</p>"},
        {"Widget 类", "<h2>嵌套类型</h2>", "嵌套于"},
        {"Widget.Part 类", "嵌套于：<a href=\"../", "<h2>嵌套类型</h2>"},
        {"Widget 类", "</a>：<b>方法</b> <a href=\"../", "<th>声明类型</th>"},
        {"Widget 类", ">Render</a></p>", ">Draw</a></p>"},
        {"Store<T> 类", "<h2>扩展方法</h2>", "<h2>继承的成员</h2>"},
        {"IBag<T> 接口", ">Pick</a></td><td> <a href=\"../", "To be added"},
        {"Widget 类", "程序集 Demo.Web 的版本：2.0.0.0", "始于"},
        {"Widget.Paint 方法（已过时）", "程序集版本：1.0.0.0<br>始于：.NET 1.1", "</i></td><td>To be added"},
        // What the sources cannot give is said.
        {"C# 语言规范", "C# 1.x 版的标准", "\x01"},
        {"C# 编译器错误", "只提供示例程序", "\x01"},
    };
    for (const Case& c : cases) {
        const QString page = in.page(QString::fromUtf8(c.page));
        SCOPED_TRACE(std::string(c.page) + " / " + c.shown);
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.shown))) << page.toStdString();
        EXPECT_FALSE(page.contains(QString::fromUtf8(c.notShown)));
    }
    // An explicit generic-interface member keeps its arguments in the title; an enumeration's
    // members are numbered in the order of their values.
    EXPECT_NE(in.row(QStringLiteral("Store<T>.Demo.Data.IBag<T>.Count 属性")), nullptr);
    ASSERT_TRUE(in.row(QStringLiteral("Mode.Slow 成员")) && in.row(QStringLiteral("Mode.Fast 成员")));
    EXPECT_LT(in.row(QStringLiteral("Mode.Slow 成员"))->xxbh, in.row(QStringLiteral("Mode.Fast 成员"))->xxbh);
    // Every link to a place on a page finds that place there.
    static const QRegularExpression anchored(QStringLiteral("<a href=\"\\.\\./(\\d{10})/(\\d+)\\.htm#(\\w+)\">"));
    int anchors = 0;
    for (auto f = in.files.constBegin(); f != in.files.constEnd(); ++f) {
        const QString html = platform::gbk::decode(f.value());
        for (auto it = anchored.globalMatch(html); it.hasNext(); ++anchors) {
            const auto m = it.next();
            const QString target =
                platform::gbk::decode(in.files.value("orvane/" + m.captured(1) + "/" + m.captured(2) + ".htm"));
            EXPECT_TRUE(target.contains("<a name=\"" + m.captured(3) + "\">")) << m.captured(0).toStdString();
        }
    }
    EXPECT_GT(anchors, 3);
}

TEST(ReferenceTermKey, NamesADeveloperTypesMeetTheirKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"List<T>", "list`1"},
        {"List`1", "list`1"},
        {" list < int > ", "list`1"},
        {"Dictionary<string, List<int>>", "dictionary`2"},
        {"Dictionary<TKey,TValue>+KeyCollection", "dictionary`2.keycollection"},
        {"System.Web.UI.WebControls.GridView", "system.web.ui.webcontrols.gridview"},
        {"DateTime  operator -", "datetime operator -"},
        {"Enumerable.Where``1", "enumerable.where`1"},
        {"GridView . DataBind", "gridview.databind"},
    };
    for (const auto& [typed, key] : cases)
        EXPECT_EQ(store::termKey(QString::fromUtf8(typed)), QString::fromUtf8(key)) << typed;
}

// The names a developer types lead to the page meant: each is an index term (the suggestions offer
// it) and a row of the technology centre's term table, the page's own name ranked before others.
TEST(ReferenceImport, DevelopersNamesLeadToTheirPages) {
    Archives archives;
    Imported in(archives.path());
    const auto& terms = in.model.findTable(QStringLiteral("jszx"))->terms;
    const auto lookup = [&](const QString& typed) -> std::pair<QString, int> {
        const content::TermRow* best = nullptr;
        for (const content::TermRow& t : terms)
            if (t.key == store::termKey(typed) && (!best || t.rank < best->rank))
                best = &t;
        if (!best)
            return {QString(), -1};
        for (const content::CentreRow& r : in.model.findTable(QStringLiteral("jszx"))->rows)
            if (r.xxbh == best->xxbh)
                return {r.name, best->rank};
        return {QString(), -1};
    };
    struct Case {
        const char* typed;
        const char* title;
        int rank;
    };
    const Case cases[] = {
        {"Widget", "Widget 类", 0},
        {"Demo.Web.Widget", "Widget 类", 1},
        {"Store<T>", "Store<T> 类", 0},
        {"Store`1", "Store<T> 类", 0},
        {"Store<int>", "Store<T> 类", 0},
        {"Store", "Store<T> 类", 1},
        {"Demo.Data.Store`1", "Store<T> 类", 1},
        {"Widget.Draw", "Widget.Draw 方法", 0},
        {"Demo.Web.Widget.Draw", "Widget.Draw 方法", 1},
        {"Widget.Render", "Gadget.Render 方法", 2},
        {"Gadget operator -", "Gadget.op_Subtraction 方法", 1},
        {"Part", "Widget.Part 类", 1},
        {"Demo.Web", "Demo.Web", 0},
    };
    for (const Case& c : cases) {
        const auto [title, rank] = lookup(QString::fromUtf8(c.typed));
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.typed;
        EXPECT_EQ(rank, c.rank) << c.typed;
        EXPECT_TRUE(in.model.indexTerms.contains(QString::fromUtf8(c.typed)) || QByteArray(c.typed) == "Store<int>" ||
                    QByteArray(c.typed) == "Store")
            << c.typed;
    }
    // Members every type has from Object are not repeated for each type.
    EXPECT_FALSE(in.model.indexTerms.contains(QStringLiteral("Widget.ToString")));
}

TEST(ReferenceImport, EveryKindOfSearchFindsTheReference) {
    Archives archives;
    Imported in(archives.path());
    for (const char* term : {"Widget", "Widget.Draw", "Widget.Title", "Demo.Web", "Store<T>", "CS0165"})
        EXPECT_TRUE(in.model.indexTerms.contains(QString::fromUtf8(term))) << term;
    const content::CentreRow* draw = in.row(QStringLiteral("Widget.Draw 方法"));
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->mark.contains(QStringLiteral("How often to draw.")));
    EXPECT_EQ(draw->jbmc, QStringLiteral("Widget.Draw"));
    EXPECT_FALSE(draw->jbnr.isEmpty());
    // The type's mark is its own text, not its members' summaries again.
    EXPECT_FALSE(in.row(QStringLiteral("Widget 类"))->mark.contains(QStringLiteral("The largest count.")));
}

TEST(ReferenceImport, CompilerErrorsAndClausesHaveBranchesOfTheirOwn) {
    Archives archives;
    Imported in(archives.path());
    const content::CentreRow* error = in.row(QStringLiteral("CS0165：Use of unassigned local variable `v'"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->xxbh.startsWith(content::ReferenceImporter::compilerErrorsNumber()));
    EXPECT_EQ(layout::levelOf(error->xxbh), 3);
    const QString page = in.page(*error);
    EXPECT_TRUE(page.contains(QStringLiteral("示例 2")));
    EXPECT_TRUE(page.contains(QStringLiteral("<span class=k>class</span>")));
    EXPECT_NE(in.row(QStringLiteral("CS0100–CS0199")), nullptr);

    const content::CentreRow* types = in.row(QStringLiteral("8.2 Types"));
    const content::CentreRow* predefined = in.row(QStringLiteral("8.2.1 Predefined types"));
    const content::CentreRow* deep = in.row(QStringLiteral("8.2.1.1 Deep clause"));
    ASSERT_TRUE(types && predefined && deep);
    EXPECT_TRUE(deep->xxbh.startsWith(predefined->xxbh));
    EXPECT_EQ(layout::levelOf(deep->xxbh), 5);
    // A clause below the catalogue's depth is reached from its parent's page; grammar symbols and
    // clause numbers link to their clauses.
    EXPECT_TRUE(Imported::linkedNumbers(in.page(*predefined)).contains(deep->xxbh));
    EXPECT_TRUE(Imported::linkedNumbers(in.page(*types)).contains(predefined->xxbh));
    EXPECT_TRUE(Imported::linkedNumbers(in.page(QStringLiteral("1 Scope"))).contains(types->xxbh));
    EXPECT_TRUE(in.page(*predefined).contains(QStringLiteral("−1 and a dash–here")));
    // A table's lines are the rows of one table, the first its heading, the text after it a paragraph.
    const QString withTable = in.page(*predefined);
    const qsizetype table = withTable.indexOf(QStringLiteral("<table"));
    const qsizetype tableEnd = withTable.indexOf(QStringLiteral("</table>"));
    ASSERT_TRUE(table > 0 && tableEnd > table) << withTable.toStdString();
    const QString rowsHtml = withTable.mid(table, tableEnd - table);
    EXPECT_EQ(rowsHtml.count(QStringLiteral("<tr>")), 3);
    EXPECT_FALSE(rowsHtml.contains(QStringLiteral("<p")));
    const qsizetype heading = rowsHtml.indexOf(QStringLiteral("<th>Reserved word Aliased type"));
    const qsizetype sbyte = rowsHtml.indexOf(QStringLiteral("<td><code>sbyte</code> System.SByte"));
    const qsizetype byte = rowsHtml.indexOf(QStringLiteral("<td><code>byte</code> System.Byte"));
    EXPECT_TRUE(heading > 0 && sbyte > heading && byte > sbyte) << rowsHtml.toStdString();
    const qsizetype after = withTable.indexOf(QStringLiteral("<p>"), tableEnd);
    EXPECT_TRUE(after > tableEnd && withTable.indexOf(QStringLiteral("The aliases are exact.")) > after);
    EXPECT_TRUE(in.page(*types).contains(QStringLiteral("<p class=a2><span class=t>int</span> i = ")));
}

TEST(ReferenceImport, BrokenEntriesAndMissingArchivesAreNamedAndTheRestIsImported) {
    Archives archives(false, {QStringLiteral("3")});
    Imported in(archives.path());
    QStringList named;
    for (const content::ImportProblem& p : in.problems)
        named.append(p.archive + QLatin1Char(':') + p.entry);
    // The unclosed XML, the entry whose checksum fails, the error that is no XML, the missing archive.
    EXPECT_TRUE(named.contains(QStringLiteral("netdocs.zip:4"))) << named.join(' ').toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("netdocs.zip:3"))) << named.join(' ').toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("cs-errors.zip:CS9999")));
    EXPECT_TRUE(named.contains(QStringLiteral("ecma334.zip:")));
    EXPECT_EQ(in.problems.size(), 4);
    EXPECT_NE(in.row(QStringLiteral("Widget 类")), nullptr);
    EXPECT_NE(in.row(QStringLiteral("CS1002：; expected")), nullptr);
    // The damaged enum is absent, so a cref to it is text now.
    EXPECT_EQ(in.row(QStringLiteral("Mode 枚举")), nullptr);
    EXPECT_FALSE(in.page(QStringLiteral("Widget 类")).contains(QStringLiteral(">Mode.Fast</a>")));
}

TEST(ReferenceImport, ADamagedArchiveIsNamedAndTheOthersImported) {
    Archives archives;
    QFile broken(archives.path() + QStringLiteral("/cs-errors.zip"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("PK\x03\x04 not really a zip");
    broken.close();
    Imported in(archives.path());
    ASSERT_FALSE(in.problems.isEmpty());
    EXPECT_EQ(in.problems.first().archive, QStringLiteral("cs-errors.zip"));
    EXPECT_NE(in.row(QStringLiteral("Widget 类")), nullptr);
    EXPECT_NE(in.row(QStringLiteral("8.2 Types")), nullptr);
}

// Through the content compiler into a store, read back the way the reader reads it.
TEST(ReferenceImport, TheCompilerWritesTheReferenceIntoTheStore) {
    Archives archives;
    testsupport::TempDir out;
    const auto result = content::Compiler::compileWithReference(QStringLiteral(DEX_CONTENT_DIR), archives.path(),
                                                                out.path(), {}, jet::Passwords::defaults(), false);
    EXPECT_EQ(result.problems.size(), 2); // the two broken entries of the fixture
    const auto found =
        rows(out.file(layout::mainDatabase), pw.main, "select xxbh, link from jszx where name = 'Widget.Draw 方法'");
    ASSERT_EQ(found.size(), 1);
    const QString number = found[0]["xxbh"];
    EXPECT_TRUE(QFileInfo::exists(out.file("orvane/" + found[0]["link"] + "/" + number + ".htm")));
    // The demo's own chapters are still there.
    EXPECT_EQ(rows(out.file(layout::mainDatabase), pw.main, "select xxbh from jszx where xxbh = '10121011'").size(), 1);
    // Content search (full-text index), title search and the index terms.
    const QString search = out.file(layout::searchDatabase("jszx"));
    const auto indexed = rows(search, pw.main,
                              "select xxbh from jszx where rowid in (select rowid from jszx_fts where jszx_fts match "
                              "'mark : (\"oft\" AND \"fte\" AND \"ten\")')");
    bool drawFound = false;
    for (const auto& r : indexed)
        drawFound = drawFound || r["xxbh"] == number;
    EXPECT_TRUE(drawFound);
    EXPECT_FALSE(rows(search, pw.main, "select xxbh from jszx where mark like '%How often to draw%'").isEmpty());
    EXPECT_FALSE(
        rows(out.file(layout::letterIndexDatabase('W')), pw.index, "select sy from suoyin where sy = 'Widget.Draw'")
            .isEmpty());
    // The term table beside the centre: a typed name's key leads to its number.
    const auto widget = rows(out.file(layout::mainDatabase), pw.main, "select xxbh from jszx where name = 'Widget 类'");
    const auto term = rows(out.file(layout::mainDatabase), pw.main,
                           "select xxbh, rank from jszx_terms where termkey = 'demo.web.widget'");
    ASSERT_EQ(widget.size(), 1);
    ASSERT_EQ(term.size(), 1);
    EXPECT_EQ(term[0]["xxbh"], widget[0]["xxbh"]);
    EXPECT_EQ(term[0]["rank"], QStringLiteral("1"));
    // Every centre has its table, empty where nothing was imported.
    EXPECT_TRUE(rows(out.file(layout::mainDatabase), pw.main, "select termkey from slzx_terms").isEmpty());
}

// The store of the plain build, imported from the installed package: the reference a reader opens.
TEST(RealReference, TheBuildsStoreHoldsTheWholeReference) {
#ifndef DEX_REFERENCE_IMPORTED
    GTEST_SKIP() << "this build does not import the documentation package";
#else
    const QString app = qEnvironmentVariable("DEX_APP_DIR");
    const QString db = app + "/" + layout::mainDatabase;
    const auto types = rows(db, pw.main, "select xxbh, link from jszx where name = 'GridView 类'");
    ASSERT_EQ(types.size(), 1);
    const auto members = rows(db, pw.main, "select xxbh, link from jszx where name = 'GridView.DataBind 方法'");
    ASSERT_EQ(members.size(), 1);
    EXPECT_TRUE(members[0]["xxbh"].startsWith(types[0]["xxbh"]));
    QFile page(app + "/orvane/" + members[0]["link"] + "/" + members[0]["xxbh"] + ".htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The member page links to its type.
    EXPECT_TRUE(platform::gbk::decode(page.readAll())
                    .contains("../" + types[0]["link"] + "/" + types[0]["xxbh"] + ".htm\">GridView"));
    EXPECT_GE(rows(db, pw.main, "select count(*) as n from jszx where xxbh like '10121031%'")[0]["n"].toInt(), 60000);
    EXPECT_EQ(rows(db, pw.main, "select xxbh from jszx where name like 'CS0165：%'").size(), 1);
    EXPECT_EQ(rows(db, pw.main, "select xxbh from jszx where name = '8.2.1 Predefined types'").size(), 1);
    EXPECT_FALSE(rows(app + "/" + layout::letterIndexDatabase('G'), pw.index,
                      "select sy from suoyin where sy = 'GridView.DataBind'")
                     .isEmpty());
#endif
}

// Links from the demo's pages into the imported reference: which names in text and code become
// links, and where they lead.
#include "contentc/codehighlighter.h"
#include "contentc/compiler.h"
#include "contentc/markup.h"
#include "contentc/referenceimporter.h"
#include "contentc/referencelinks.h"
#include "contentc/sourcecompiler.h"
#include "platform/gbk.h"
#include "referencearchives.h"
#include "sourcelines.h"
#include "store/layout.h"
#include "storehelpers.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace storetest;
namespace layout = store::layout;

namespace {

// A type of the documentation format with members given as "Kind Name" ("Property IsPostBack").
QByteArray typeWithMembers(const QString& fullName, const QStringList& members) {
    // Every member gets the same signature "public void Name ();" whatever its kind, so only the
    // MemberType element tells a property from a method.
    QByteArray list;
    for (const QString& m : members) {
        // section(' ', 0, 0) takes the text before the first space and section(' ', 1) everything
        // after it, so "Property IsPostBack" gives kind "Property" and name "IsPostBack"; a string
        // with no space gives an empty name.
        const QByteArray kind = m.section(' ', 0, 0).toUtf8();
        const QByteArray name = m.section(' ', 1).toUtf8();
        list += "<Member MemberName=\"" + name + "\"><MemberSignature Language=\"C#\" Value=\"public void " + name +
                " ();\" /><MemberType>" + kind + "</MemberType><Docs><summary>" + name + ".</summary></Docs></Member>";
    }
    QByteArray entry = ReferenceArchives::typeEntry(fullName, "A type.");
    // This relies on typeEntry writing an empty "<Members />" element; QByteArray::replace does
    // nothing when that text is absent, which would leave a type with no members.
    entry.replace("<Members />", "<Members>" + list + "</Members>");
    return entry;
}

// The fixture's archives with a few of the names ASP.NET pages use; Label is in two namespaces.
class LinkArchives : public ReferenceArchives {
public:
    // Failure throws instead of using a gtest assertion because this object is also built inside
    // the static initialiser in targets(), outside any test body. The two Label types share a
    // short name, which the case about a name in two namespaces depends on.
    LinkArchives() {
        if (!addEntries(path() + "/netdocs.zip",
                        {{"p", typeWithMembers("System.Web.UI.Page", {"Property IsPostBack", "Method DataBind"})},
                         {"l", typeWithMembers("System.Web.UI.WebControls.Label", {"Property Text"})},
                         {"f", typeWithMembers("System.Windows.Forms.Label", {"Property Text", "Method Show"})},
                         {"d", typeWithMembers("System.Data.DataTable", {"Property Rows"})}}))
            throw std::runtime_error("cannot add to the fixture");
    }
};

// The link targets of the fixture as the import registers them.
const QHash<QString, content::LinkTarget>& targets() {
    // The lambda runs on the first call only, so the import happens once per test process; the
    // archives go out of scope when it returns, and only the copied targets hash is kept.
    static const QHash<QString, content::LinkTarget> imported = [] {
        LinkArchives archives;
        content::StoreModel model = content::StoreModel::withEmptyTables();
        content::ReferenceImporter importer(archives.path());
        // Generated files are thrown away; only the registered link targets are needed here.
        importer.import(model, [](const content::StoreFile&) {});
        return importer.targets();
    }();
    return imported;
}

// "text→key" for every link of a rendered page, in order (key: the link target's key, or the href
// when it leads nowhere known).
QStringList linksOf(const QString& html) {
    // Inverts the targets, mapping each href (computed for the same page path that render gives
    // PageLinks) back to its key so anchors can be compared by key; if two targets produced the
    // same href, the one met later in hash order wins.
    QHash<QString, QString> keyOf;
    for (auto it = targets().cbegin(); it != targets().cend(); ++it)
        keyOf.insert(content::ReferenceLinks::href("orvane/1012161200", it.value()), it.key());
    // The lazy text capture stops at the first "</a>", so this assumes anchors are never nested.
    static const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">(.*?)</a>"));
    QStringList found;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // An href with no known target falls back to itself, so a stray link appears in the
        // comparison instead of vanishing.
        found.append(m.captured(2) + "→" + keyOf.value(m.captured(1), m.captured(1)));
    }
    return found;
}

QString render(const QString& body, const content::ReferenceLinks* links) {
    static content::CodeHighlighter highlighter;
    content::Diagnostics diagnostics;
    content::CodeOptions code;
    code.highlighter = &highlighter;
    // Without links, a PageLinks is still built around a default ReferenceLinks but a null pointer
    // is passed, so the unlinked page goes through the same render call. The page path must stay
    // equal to the one linksOf uses, or no href would map back to a key.
    const content::PageLinks page{links ? *links : content::ReferenceLinks(), "orvane/1012161200"};
    const QString html =
        content::Markup::render("标题", lines(body), "t.txt", diagnostics, code, links ? &page : nullptr).html;
    // Every case must render cleanly both with and without links.
    EXPECT_TRUE(diagnostics.empty());
    return html;
}

} // namespace

TEST(ReferenceLinks, NamesInTextAndCodeBecomeLinks) {
    const content::ReferenceLinks links(targets());
    struct Case {
        const char* what;
        QString body;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"a type, once a paragraph",
         "先建 DataTable，再把 DataTable 绑定。\n\n另一段的 DataTable。",
         {"DataTable→T:System.Data.DataTable", "DataTable→T:System.Data.DataTable"}},
        {"inside a word, or a name that goes on", "DataTables、MyDataTable、DataTable1 与 Page_Load 都不是。", {}},
        {"Type.Member and a full name",
         "在 Page_Load 中看 Page.IsPostBack；System.Data.DataTable.Rows 与 Page 也是。",
         {"Page.IsPostBack→P:System.Web.UI.Page.IsPostBack", "System.Data.DataTable.Rows→P:System.Data.DataTable.Rows",
          "Page→T:System.Web.UI.Page"}},
        {"a type followed by none of its members is not that type",
         "Page.Nothing 与 DataTable.Rows.Count",
         {"DataTable.Rows→P:System.Data.DataTable.Rows"}},
        {"a name after a member access is not a type", "this.Page、dt.DataTable 与 e.Page.IsPostBack", {}},
        {"a short name in two namespaces means the web one",
         "Label 与 Label.Text，以及 Label.Show",
         {"Label→T:System.Web.UI.WebControls.Label", "Label.Text→P:System.Web.UI.WebControls.Label.Text",
          "Label.Show→M:System.Windows.Forms.Label.Show"}},
        {"names not in the reference", "SqlConnection、ASP.NET、Web.config 与 Gadget2 不在参考中。", {}},
        {"generic types, inline code and bold",
         "`Page.IsPostBack` 与 **Widget**、Store<Widget>",
         {"Page.IsPostBack→P:System.Web.UI.Page.IsPostBack", "Widget→T:Demo.Web.Widget", "Store→T:Demo.Data.Store`1"}},
        {"lists, notes and cells link; headings do not",
         "## DataTable 的用法\n\n- DataTable 一\n- DataTable 二\n\n> 注意 Page\n\n| 类 | 说明 |\n|---|---|\n| Widget | "
         "Widget |",
         {"DataTable→T:System.Data.DataTable", "DataTable→T:System.Data.DataTable", "Page→T:System.Web.UI.Page",
          "Widget→T:Demo.Web.Widget", "Widget→T:Demo.Web.Widget"}},
        {"code: not in strings or comments, once a block",
         "```csharp\n"
         "// DataTable 缓存在 Page 里\n"
         "string s = \"DataTable\";\n"
         "DataTable table = new DataTable();\n"
         "if (!Page.IsPostBack && IsPostBack) table.Rows.Clear();\n"
         "var w = new List<Widget>(); /* Widget */\n"
         "```\n"
         "\n"
         "```csharp\n"
         "DataTable again;\n"
         "```",
         {"DataTable→T:System.Data.DataTable", "Page.IsPostBack→P:System.Web.UI.Page.IsPostBack",
          "Widget→T:Demo.Web.Widget", "DataTable→T:System.Data.DataTable"}},
        {"code: not what it declares, calls or indexes",
         "```csharp\n"
         "public string Page { get; }\n"
         "int n = Widget(3) + Label[\"x\"] + new Widget(3).Limit;\n"
         "DataTable[] all = new DataTable[2];\n"
         "```",
         {"Widget→T:Demo.Web.Widget", "DataTable→T:System.Data.DataTable"}},
        {"page markup: the tag's control, not its attributes or quoted values",
         "```aspx\n<asp:Label ID=\"Label1\" runat=\"server\" Text=\"Label\" />\n<%-- Widget --%>\n"
         "<asp:Widget Page=\"x\" />\n```",
         {"Label→T:System.Web.UI.WebControls.Label", "Widget→T:Demo.Web.Widget"}},
        {"inline code: not in its strings; an attribute is not a type",
         "`Eval(\"DataTable\")` 取出 DataTable 的列；去掉 Page 指令中的 Widget=\"true\"。",
         {"DataTable→T:System.Data.DataTable", "Page→T:System.Web.UI.Page"}},
        {"languages without .NET names or colours are left alone",
         "```sql\nselect Page from DataTable\n```\n\n```javascript\nvar w = new Widget();\n```\n\n"
         "```output\nDataTable 已加载\n```",
         {}},
    };
    // Each case is checked twice: the links found, in page order, and that the linked page differs
    // from the plain one only by anchors.
    for (const Case& c : cases) {
        const QString linked = render(c.body, &links);
        EXPECT_EQ(linksOf(linked).join(" | ").toStdString(), c.expected.join(" | ").toStdString()) << c.what;
        // Links add markup only: without it the page is the same.
        QString plain = linked;
        // Removing the opening and closing anchor tags must give exactly the unlinked render,
        // showing linking changes no text, escaping or other markup.
        plain.remove(QRegularExpression("<a href=\"[^\"]*\">|</a>"));
        EXPECT_EQ(plain, render(c.body, nullptr)) << c.what;
    }
}

TEST(ReferenceLinks, LinksAreRelativeToThePage) {
    const content::LinkTarget target{"1012103110011001", "1012103100", "DataTable"};
    // Page in the same parent folder as the target: up one level, then into the target's folder.
    EXPECT_EQ(content::ReferenceLinks::href("orvane/1012161200", target), "../1012103100/1012103110011001.htm");
    // Page outside "orvane": up one level, then down through orvane into the target's folder.
    EXPECT_EQ(content::ReferenceLinks::href("9098787891", target), "../orvane/1012103100/1012103110011001.htm");
    // Page in the target's own folder: the file name alone.
    EXPECT_EQ(content::ReferenceLinks::href("orvane/1012103100", target), "1012103110011001.htm");
}

// Through the compiler: a page's link leads to a page of the store that the catalogue holds, from a
// document and from the home page; a page that names nothing is the page of a store without the
// reference, byte for byte.
TEST(ReferenceLinks, TheCompiledStoreLinksToItsOwnPages) {
    content::Sources sources;
    sources.set("centres/slzx.txt", "入门\n  回发 -> postback\n  概述 -> overview\n");
    // The overview document names DataTable only inside a code comment, so it should gain no link
    // and stay identical to the store built without the reference.
    sources.set("documents/a.txt", "=== postback\n\n用 Page.IsPostBack 判断回发。\n\n=== overview\n\n"
                                   "本章讲页面的生命周期。\n\n```csharp\nint n = 1; // DataTable\n```\n");
    sources.set("pages/home.txt", "=== home\n\n从 DataTable 开始。\n");
    LinkArchives archives;
    testsupport::TempDir withReference;
    testsupport::TempDir without;
    // The same sources are compiled twice, with and without the reference archives, so that pages
    // can be compared byte for byte.
    content::Compiler::compileWithReference(sources, archives.path(), withReference.path(), {},
                                            jet::Passwords::defaults());
    content::Compiler::compile(sources, without.path(), jet::Passwords::defaults());

    // pages[0] is taken as postback and pages[1] as overview, so this depends on the record
    // numbers following catalogue order.
    const auto pages = rows(withReference.file(layout::mainDatabase), pw.main,
                            "select xxbh, link, name from slzx where eee = '1' order by xxbh");
    ASSERT_EQ(pages.size(), 2);
    const auto read = [](const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, which the following assertion on the
        // overview page catches.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString postback = "orvane/" + pages[0]["link"] + "/" + pages[0]["xxbh"] + ".htm";
    const QString overview = "orvane/" + pages[1]["link"] + "/" + pages[1]["xxbh"] + ".htm";
    ASSERT_FALSE(read(withReference.file(overview)).isEmpty());
    EXPECT_EQ(read(withReference.file(overview)), read(without.file(overview)));

    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]+)\">([^<]+)</a>"));
    for (const auto& [page, name, title] :
         {std::tuple{postback, QString("Page.IsPostBack"), QString("Page.IsPostBack 属性")},
          std::tuple{QString(layout::homeDocument), QString("DataTable"), QString("DataTable 类")}}) {
        // Pages are stored in GBK and must be decoded before matching; only the first anchor of
        // each page is checked.
        const QString html = platform::gbk::decode(read(withReference.file(page)));
        const auto m = href.match(html);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(page);
        EXPECT_EQ(m.captured(2), name);
        // The href is relative to the page's own folder, so it is joined to that folder and
        // cleaned to get a real path in the store.
        const QString target = QDir::cleanPath(QFileInfo(withReference.file(page)).path() + "/" + m.captured(1));
        EXPECT_TRUE(QFileInfo(target).isFile()) << qPrintable(target);
        // The target file's base name is a record number; looking it up in jszx proves the
        // catalogue holds that page and gives its title.
        const QString number = QFileInfo(target).completeBaseName();
        const auto row = rows(withReference.file(layout::mainDatabase), pw.main,
                              "select name from jszx where xxbh = '" + number + "'");
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row[0]["name"], title);
        EXPECT_TRUE(platform::gbk::decode(read(target)).contains(name));
    }
}

// The reading tools on the 1 MB reference document (12,000 occurrences of "sql"): the highlighting
// pass after a routing and the viewer step that collects the document's source code; and the opening
// of a 1 MB document of coloured code.
#include "contentc/codehighlighter.h"
#include "contentc/markup.h"
#include "html/document.h"
#include "html/marking.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "reader/browsing.h"
#include "reader/highlighting.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/program.h"
#include "reader/viewer.h"
#include "sampledocument.h"
#include "store/layout.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

using namespace reader;

namespace {

const QString documentFolder = store::layout::contentFolder + "/1012101100";

// An application folder holding the reference document; the roots point at it.
struct Store {
    QTemporaryDir dir;
    QString documentPath;
    Store() {
        QDir().mkpath(QFileInfo(dir.path() + "/" + store::layout::sourceCodePage).path());
        QDir().mkpath(dir.path() + "/" + documentFolder);
        QFile f(dir.path() + "/" + documentFolder + "/101210111001.htm");
        if (f.open(QIODevice::WriteOnly))
            f.write(sampleDocument(1));
        Program::instance().setRoots(dir.path());
        documentPath =
            store::layout::programPath(Program::instance().documentRoot, documentFolder + "/101210111001.htm");
    }
};

Store& store() {
    static Store s;
    return s;
}

// About 1 MB (GBK) of coloured C# in the content's own format: code blocks of 30 lines, each after
// a heading and a paragraph, as the content compiler writes them.
QByteArray codeDocument() {
    const QStringList block = {
        "using System;",
        "using System.Data.SqlClient;",
        "",
        "public partial class NewsList : System.Web.UI.Page",
        "{",
        "    private const int PageSize = 20; // 每页条数",
        "",
        "    protected void Page_Load(object sender, EventArgs e)",
        "    {",
        "        if (!IsPostBack)",
        "        {",
        "            BindNews(1);",
        "        }",
        "    }",
        "",
        "    /* 按页读取新闻，页码从 1 开始 */",
        "    private void BindNews(int page)",
        "    {",
        "        string sql = \"select top 20 Id, Title from News order by Id desc\";",
        "        using (SqlConnection conn = new SqlConnection(ConnectionString))",
        "        using (SqlCommand cmd = new SqlCommand(sql, conn))",
        "        {",
        "            conn.Open();",
        "            gvNews.DataSource = cmd.ExecuteReader();",
        "            gvNews.DataBind();",
        "        }",
        "        lblPage.Text = \"第 \" + page + \" 页\";",
        "    }",
        "}",
    };
    QList<content::SourceLine> body;
    int n = 0;
    const auto add = [&](const QString& line) { body.append({++n, line}); };
    for (int section = 0; section < 660; ++section) {
        add(QStringLiteral("## 第%1节 分页显示新闻").arg(section));
        add({});
        add(QStringLiteral("下面的代码按页读取新闻列表，并把页码显示在标签中。"));
        add({});
        add(QStringLiteral("```csharp"));
        for (const QString& line : block)
            add(line);
        add(QStringLiteral("```"));
        add({});
    }
    content::CodeHighlighter highlighter;
    content::CodeOptions options;
    options.highlighter = &highlighter;
    content::Diagnostics diagnostics;
    return platform::gbk::encode(
        content::Markup::render(QStringLiteral("分页"), body, QStringLiteral("bench"), diagnostics, options).html);
}

// The reader opening a large coloured code document: the browser loads and shows it, the viewer
// collects its code, and the first screen is painted.
void BM_open_code_document_1MB(benchmark::State& state) {
    Store& s = store();
    const QByteArray bytes = codeDocument();
    QFile f(s.dir.path() + "/" + documentFolder + "/101210111002.htm");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    f.close();
    MainWindow w;
    w.resize(1280, 800);
    w.show();
    for (QTimer* t : {w.ui.pollTimer, w.ui.autoRunTimer, w.ui.highlightTimer, w.ui.clipboardGuardTimer})
        t->stop();
    w.st.documentButtonSet = 1;
    w.st.documentPath =
        store::layout::programPath(Program::instance().documentRoot, documentFolder + "/101210111002.htm");
    for (auto _ : state) {
        browse(w.ui.documentBrowser, w.st.documentPath);
        QCoreApplication::processEvents(); // document complete
        w.viewer().extractSourceCode();
        w.ui.documentBrowser->grab();
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["source"] = w.st.hasSourceCode;
}
BENCHMARK(BM_open_code_document_1MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The marking alone, as the pass does it on the shown document.
void BM_marking_12000_hits_1MB(benchmark::State& state) {
    const QByteArray bytes = sampleDocument(1);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const html::Document doc = html::Document::fromBytes(bytes);
        state.ResumeTiming();
        hits = html::highlightWords(doc, "sql", "", "").count;
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_marking_12000_hits_1MB)->Unit(benchmark::kMillisecond);

// One tick of the highlighting timer in the reader window: marking and the one render.
void BM_highlight_tick_1MB(benchmark::State& state) {
    Store& s = store();
    MainWindow w;
    w.resize(1280, 800);
    w.show();
    for (QTimer* t : {w.ui.pollTimer, w.ui.autoRunTimer, w.ui.highlightTimer, w.ui.clipboardGuardTimer})
        t->stop();
    w.st.highlightWords = QStringList{"sql", "", ""};
    for (auto _ : state) {
        state.PauseTiming();
        browse(w.ui.documentBrowser, s.documentPath);
        QCoreApplication::processEvents(); // document complete
        look::setTag(w.ui.highlightTimer, "yes");
        state.ResumeTiming();
        w.highlighting().tick();
    }
    if (!w.ui.searchCountLabel->text().startsWith("   共找到 1"))
        state.SkipWithError("the pass counted nothing");
}
BENCHMARK(BM_highlight_tick_1MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The viewer step after a routing: read the document, collect its code, write the scratch page.
void BM_visibleweb_1MB(benchmark::State& state) {
    Store& s = store();
    MainWindow w;
    w.st.documentButtonSet = 1;
    w.st.documentPath = s.documentPath;
    for (auto _ : state)
        w.viewer().extractSourceCode();
    state.counters["source"] = w.st.hasSourceCode;
}
BENCHMARK(BM_visibleweb_1MB)->Unit(benchmark::kMillisecond);

// The largest document the browser shows (larger ones get a notice): routed into the view, its
// source collected and the highlighting pass run, as one routing does. It must show within 10 s.
void BM_show_and_highlight_largest_document(benchmark::State& state) {
    store(); // sets the roots
    const QString path =
        store::layout::programPath(Program::instance().documentRoot, documentFolder + "/101210111002.htm");
    {
        QFile f(platform::hostPath(path));
        const int megabytes = int(widgets::WebBrowser::largestDocument >> 20);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(sampleDocument(megabytes).left(widgets::WebBrowser::largestDocument)) < 0)
            state.SkipWithError("cannot write the document");
    }
    MainWindow w;
    w.resize(1280, 800);
    w.show();
    for (QTimer* t : {w.ui.pollTimer, w.ui.autoRunTimer, w.ui.highlightTimer, w.ui.clipboardGuardTimer})
        t->stop();
    w.st.highlightWords = QStringList{"sql", "", ""};
    w.st.documentButtonSet = 1;
    for (auto _ : state) {
        browse(w.ui.documentBrowser, path);
        QCoreApplication::processEvents(); // document complete
        w.st.documentPath = path;
        w.viewer().extractSourceCode();
        look::setTag(w.ui.highlightTimer, "yes");
        w.highlighting().tick();
    }
    if (w.ui.documentBrowser->refused())
        state.SkipWithError("the browser refused the document");
}
BENCHMARK(BM_show_and_highlight_largest_document)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::goal("BM_marking_12000_hits_1MB", 150);
    // The browser's render goal.
    benchsupport::goal("BM_open_code_document_1MB/iterations:5", 600);
    // The marking plus one render of the document, whose goal is the browser's 600 ms.
    benchsupport::goal("BM_highlight_tick_1MB/iterations:5", 750);
    benchsupport::goal("BM_visibleweb_1MB", 20);
    benchsupport::goal("BM_show_and_highlight_largest_document/iterations:1", 10000);
    return benchsupport::run(argc, argv);
}

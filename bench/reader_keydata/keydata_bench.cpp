// The key-data extraction and the search-history listing: one extraction step on a large document,
// the result tree of a keyword with thousands of matches on a 100,000-record store, and the
// history listing of 10,000 rows.
#include "contentc/compiler.h"
#include "html/document.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/drivetable.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/search/historylisting.h"
#include "reader/search/keydata.h"
#include "reader/search/reportlines.h"
#include "reader/search/resultgroups.h"
#include "reader/startupscreen.h"
#include "scalegen/scalegenerator.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <random>
#include <support/benchstores.h>
#include <support/benchtable.h>
#include <thread>

using namespace reader;

namespace {

using benchstores::spreadStore;
using benchstores::store;

// The demo store in a folder of its own: this bench writes a large document and history rows into it.
QString demoStore() {
    return benchstores::demoStore("keydata-demo");
}

struct Reader {
    StartupScreen* screen = nullptr;
    MainWindow* w = nullptr;

    explicit Reader(const QString& folder) {
        qputenv("DEXLORE_DRIVES", ("C=" + folder).toUtf8());
        platform::DriveTable::reload();
        QDir::setCurrent(folder);
        screen = new StartupScreen("C:\\");
        screen->show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && !(screen->mainWindow() && screen->mainWindow()->isVisible()))
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        w = screen->mainWindow();
        if (w) {
            w->st.moduleGroup = "2";
            w->modules().switchModule(1);
        }
    }
    ~Reader() {
        if (screen) {
            delete screen->mainWindow();
            delete screen;
        }
        QApplication::processEvents();
    }
};

// A record of the demo store whose document becomes 1 MB with the keyword 1,000 times in it; the
// keyword is the record's title, so the extraction finds the record.
struct LargeDocument {
    QString number;
    QString keyword;
    QString path; // program path
};

LargeDocument writeLargeDocument(const QString& folder) {
    jet::Connection c;
    c.open(Program::instance().mainConnectionString());
    jet::Recordset rs;
    rs.open(
        "select xxbh,name,link from jszx where eee is not null and len(link) > 4 and name = 'SqlDataReader 读取数据'",
        c);
    LargeDocument d{rs.field("xxbh"), rs.field("name"),
                    store::layout::programPath("C:", store::layout::contentFolder) + "\\" + rs.field("link") + "\\" +
                        rs.field("xxbh") + ".htm"};
    const QString path = folder + "/" + store::layout::contentFolder + "/" + rs.field("link") + "/" + d.number + ".htm";
    QString body;
    const QString filler =
        QString("在实际项目中经常需要读取数据，下面的示例演示了如何使用连接对象和命令对象。").repeated(12);
    for (int i = 0; i < 1000; ++i)
        body += "<p class=a1>" + filler + d.keyword + filler.left(40) + "</p>\r\n";
    const QString html = "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=gb2312\">"
                         "<title>t</title></head><body>" +
                         body + "</body></html>";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(platform::gbk::encode(html));
    return d;
}

void BM_extraction_step_1mb_1000_hits(benchmark::State& state) {
    const QString folder = demoStore();
    Reader r(folder);
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    const LargeDocument doc = writeLargeDocument(folder);
    MainWindow* w = r.w;
    // One node a tick: the step is what is timed.
    w->keyData().setSliceMs(0);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->keyData().stopRun();
        w->ui.keyDataKeyword->setText(doc.keyword);
        w->keyData().run();
        const int node = w->ui.catalogueTree->findKey("n" + doc.number);
        for (int n = 1; n < node; ++n)
            w->keyData().tick();
        const int before = w->st.reportHitCount;
        state.ResumeTiming();
        // Route, wait for the document to complete, find and mark every passage.
        w->keyData().tick();
        state.PauseTiming();
        hits = w->st.reportHitCount - before;
        state.ResumeTiming();
    }
    w->keyData().stopRun();
    state.counters["hits"] = hits;
    if (hits != 1000)
        state.SkipWithError("the step did not find every hit");
}
BENCHMARK(BM_extraction_step_1mb_1000_hits)->Unit(benchmark::kMillisecond)->Iterations(10);

// The parts of the step: loading the document, and finding and marking its passages.
void BM_load_1mb_document(benchmark::State& state) {
    const QString folder = demoStore();
    Reader r(folder);
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    const LargeDocument doc = writeLargeDocument(folder);
    const QString path = doc.path;
    for (auto _ : state)
        benchmark::DoNotOptimize(html::Document::load(path));
}
BENCHMARK(BM_load_1mb_document)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_passages_1mb_1000_hits(benchmark::State& state) {
    const QString folder = demoStore();
    Reader r(folder);
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    const LargeDocument doc = writeLargeDocument(folder);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const html::Document d = html::Document::load(doc.path);
        state.ResumeTiming();
        QStringList lines;
        hits = reportlines::collectPassages(d, doc.keyword, [&](const QString& p) { lines << p; });
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_passages_1mb_1000_hits)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_result_tree_100k(benchmark::State& state) {
    Reader r(spreadStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    MainWindow* w = r.w;
    const QString keyword = qEnvironmentVariable("DEX_BENCH_KEYWORD", "的页面。");
    for (auto _ : state) {
        w->ui.catalogueTree->clearNodes();
        resultgroups::addGroups(w->ui.catalogueTree, w->keyData().matchGroups(keyword));
    }
    state.counters["matches"] =
        w->ui.catalogueTree->nodeCount() - int(resultgroups::groupsOf(w->ui.catalogueTree).size());
}
BENCHMARK(BM_result_tree_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_history_listing_10000(benchmark::State& state) {
    const QString folder = demoStore();
    Reader r(folder);
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    MainWindow* w = r.w;
    {
        jet::Connection h;
        h.open(jet::connectionString(HistoryListing::historyDatabase(), jet::Passwords::instance().index));
        h.execute("delete from howsearch");
        h.beginTrans();
        static const QStringList words = {
            "GridView",        "数据绑定",       "Session 与 Cookie", "存储过程",
            "web.config 配置", "分页控件的用法", "SqlDataAdapter",    "母版页与主题的完整示例"};
        for (int i = 0; i < 10000; ++i) {
            const QString name = words[i % words.size()] + QString::number(i);
            const QString date =
                QString("2026-%1-%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
            h.execute("insert into howsearch (name,datehow,timehow,readhow) values ('" + name + "','" + date +
                      "','12:00:00'," + QString::number(i % 50) + ")");
        }
        h.commitTrans();
    }
    w->st.moduleGroup = "0";
    w->modules().switchModule(1);
    for (auto _ : state) {
        w->historyListing().combo299free();
        QApplication::processEvents();
    }
    state.counters["lines"] = w->ui.historyList->count();
}
BENCHMARK(BM_history_listing_10000)->Unit(benchmark::kMillisecond)->Iterations(20);

// A store with its documents, for the whole extraction.
QString documentStore() {
    return store("scale100k-documents", [](const QString& out) { scalegen::generate(scalegen::Options{}, out); });
}

// "继续查询" to the finished report on the page, as the window runs it: "Session" over the 100,000-record store
// with its documents (about 43,600 nodes), every record read, its passages collected and the report shown.
// Beside the time: the longest turn of the event loop, and the longest time the bar stood still on screen (in
// pixels, as the user sees it), until the report is on the page whole.
void BM_extraction_report_session_100k(benchmark::State& state) {
    Reader r(documentStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    MainWindow* w = r.w;
    w->keyData().openPanel();
    int nodes = 0, hits = 0, lines = 0;
    double longest = 0, stillBar = 0, cpu = 0, extraction = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        w->ui.keyDataKeyword->setText("Session");
        w->keyData().run();
        nodes = w->ui.catalogueTree->nodeCount();
        QElapsedTimer sinceMove;
        sinceMove.start();
        int bar = w->ui.busyBar->width();
        const auto busy = [&] { return w->keyData().running() || w->keyData().showing(); };
        QElapsedTimer total;
        total.start();
        while (busy()) {
            if (!w->keyData().running() && extraction == 0)
                extraction = total.nsecsElapsed() / 1e9;
            QElapsedTimer t;
            t.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, t.nsecsElapsed() / 1e6);
            if (w->ui.busyBar->width() != bar || !busy()) {
                stillBar = std::max(stillBar, sinceMove.nsecsElapsed() / 1e6);
                bar = w->ui.busyBar->width();
                sinceMove.restart();
            }
        }
        hits = w->st.reportHitCount;
        cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    lines = w->ui.documentBrowser->document()->blockCount();
    state.counters["nodes"] = nodes;
    // The processor time beside the wall time: on a shared machine the wall time also holds the waits.
    state.counters["cpu_s"] = cpu;
    state.counters["passages"] = hits;
    state.counters["page_blocks"] = lines;
    // From "继续查询" to the last record read; the rest of the time puts the report onto the page.
    state.counters["extraction_s"] = extraction;
    state.counters["longest_turn_ms"] = longest;
    state.counters["bar_still_max_ms"] = stillBar;
}
BENCHMARK(BM_extraction_report_session_100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The double click on the bar while "Session" runs over the 100,000 store: from the click's arrival, at a
// moment the run does not choose (another thread posts it), to the run stopped and the window free. Timed per
// click; beside it the longest turn after the click and the time until what was found is on the page whole.
void BM_extraction_cancel_100k(benchmark::State& state) {
    Reader r(documentStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    MainWindow* w = r.w;
    w->keyData().openPanel();
    std::mt19937 random(7);
    double longestAfter = 0, shownMax = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->ui.keyDataKeyword->setText("Session");
        w->keyData().run();
        std::atomic<qint64> posted{0};
        QElapsedTimer clock;
        clock.start();
        const int after = 1000 + int(random() % 1000);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            QMouseEvent* click = new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            posted = clock.nsecsElapsed();
            QCoreApplication::postEvent(w->ui.busyBar, click);
        });
        while (posted == 0 && w->keyData().running())
            QApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
        while (w->keyData().running())
            QApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime((clock.nsecsElapsed() - posted) / 1e9);
        state.PauseTiming();
        user.join();
        while (w->keyData().showing()) {
            QElapsedTimer t;
            t.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            longestAfter = std::max(longestAfter, t.nsecsElapsed() / 1e6);
        }
        shownMax = std::max(shownMax, (clock.nsecsElapsed() - posted) / 1e6);
        state.ResumeTiming();
    }
    state.counters["longest_turn_after_ms"] = longestAfter;
    state.counters["shown_max_ms"] = shownMax;
}
BENCHMARK(BM_extraction_cancel_100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::goal("BM_extraction_step_1mb_1000_hits/iterations:10", 100);
    benchsupport::goal("BM_result_tree_100k/iterations:5", 150);
    benchsupport::goal("BM_extraction_report_session_100k/iterations:1", 60000);
    benchsupport::goal("BM_history_listing_10000/iterations:20", 50);
    benchsupport::goal("BM_extraction_cancel_100k/iterations:5/manual_time", 500);
    return benchsupport::run(argc, argv);
}

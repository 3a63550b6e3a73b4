// The reader's start-up, module switch, catalogue build and routing, on the demo store and on
// synthetic 100,000-record stores (generated once into the build's bench-data folder).
#include "contentc/compiler.h"
#include "platform/drivetable.h"
#include "platform/paths.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/startupscreen.h"
#include "reader/treebuilders.h"
#include "jet/recordset.h"
#include "scalegen/scalegenerator.h"
#include "widgets/cataloguetree.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

using namespace reader;

namespace {

const QString dataFolder = QStringLiteral(DEX_BENCH_DATA);

// A store in a folder of the bench data, made once.
QString store(const QString& name, const std::function<void(const QString&)>& make) {
    const QString folder = dataFolder + "/" + name;
    if (!QFileInfo::exists(folder + "/orvane/9800990069/ovjs.mdb")) {
        QDir().mkpath(folder);
        make(folder);
    }
    return folder;
}

QString demoStore() {
    return store("demo", [](const QString& out) {
        content::Compiler::compileFolder(QStringLiteral(DEX_SOURCE_DIR) + "/content", out);
    });
}

QString spreadStore() {
    return store("scale100k", [](const QString& out) {
        scalegen::Options o;
        o.documents = false;
        scalegen::generate(o, out);
    });
}

QString technologyStore() {
    return store("jszx100k", [](const QString& out) {
        scalegen::Options o;
        o.documents = false;
        o.onlyTable = "jszx";
        scalegen::generate(o, out);
    });
}

// Maps C: to the store's folder so that the reader's paths reach it.
void useStore(const QString& folder) {
    qputenv("DEXLORE_DRIVES", ("C=" + folder).toUtf8());
    platform::DriveTable::reload();
    QDir::setCurrent(folder);
}

MainWindow* startReader(const QString& folder, StartupScreen*& screen) {
    useStore(folder);
    screen = new StartupScreen("C:\\");
    screen->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && !(screen->mainWindow() && screen->mainWindow()->isVisible()))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return screen->mainWindow();
}

void stopReader(StartupScreen* screen) {
    if (screen) {
        delete screen->mainWindow();
        delete screen;
    }
    QApplication::processEvents();
}

void startup(benchmark::State& state, const QString& folder) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        StartupScreen* screen = nullptr;
        MainWindow* w = startReader(folder, screen);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (!w)
            state.SkipWithError("the reader did not start");
        state.SetIterationTime(seconds);
        stopReader(screen);
    }
}

void BM_startup_demo(benchmark::State& state) { startup(state, demoStore()); }
BENCHMARK(BM_startup_demo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_startup_100k(benchmark::State& state) { startup(state, spreadStore()); }
BENCHMARK(BM_startup_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_switch_to_technology_centre_100k(benchmark::State& state) {
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(technologyStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w->st.moduleGroup = "1";
        w->modules().switchModule(0);
        w->st.moduleGroup = "0";
        QApplication::processEvents();
        state.ResumeTiming();
        w->modules().switchModule(1);
        QApplication::processEvents();
        if (w->ui.TreeView1->nodeCount() < 90000)
            state.SkipWithError("the catalogue was not built");
    }
    stopReader(screen);
}
BENCHMARK(BM_switch_to_technology_centre_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_build_catalogue_100k(benchmark::State& state) {
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(technologyStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    const QString sql =
        "select  name  ,xxbh,link  from " + Program::instance().mainTableReference("jszx") + "  order by xxbh ";
    for (auto _ : state) {
        state.PauseTiming();
        w->mainRecords->close();
        w->mainRecords->open(sql, Program::instance().connection());
        state.ResumeTiming();
        w->trees().tree_changeres();
        QApplication::processEvents();
    }
    state.counters["nodes"] = w->ui.TreeView1->nodeCount();
    stopReader(screen);
}
BENCHMARK(BM_build_catalogue_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_gototree_demo(benchmark::State& state) {
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(demoStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    jet::Recordset rs;
    rs.open("select xxbh from jszx where len(link) > 4 and cc is not null order by xxbh", Program::instance().connection());
    QStringList numbers;
    for (; !rs.eof(); rs.moveNext())
        numbers << rs.field("xxbh");
    rs.close();
    int i = 0;
    for (auto _ : state) {
        w->router().gototree(numbers[i++ % numbers.size()]);
        // Rendered: the browser has painted the new document.
        w->ui.WebBrowser1->viewport()->repaint();
    }
    stopReader(screen);
}
BENCHMARK(BM_gototree_demo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::goal("BM_startup_demo/iterations:3/manual_time", 500);
    benchsupport::goal("BM_startup_100k/iterations:3/manual_time", 500);
    benchsupport::goal("BM_switch_to_technology_centre_100k/iterations:5", 150);
    benchsupport::goal("BM_build_catalogue_100k/iterations:5", 150);
    benchsupport::goal("BM_gototree_demo/min_time:1.000", 30);
    return benchsupport::run(argc, argv);
}

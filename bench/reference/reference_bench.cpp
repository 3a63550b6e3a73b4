// The reader over the real reference (the documentation package's archives imported with the demo
// content): the import itself and the size of its store, the switch to the technology centre, the
// suggestions and the title search for "GridView", opening the GridView page, and resident memory
// after 50 pages. The store is imported once into the build's bench-data folder.
#include "contentc/compiler.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/drivetable.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/resultfeed.h"
#include "reader/search/searchcentre.h"
#include "reader/search/titlesearch.h"
#include "reader/startupscreen.h"
#include "referencecheck.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <support/benchtable.h>

using namespace reader;

namespace {

const QString dataFolder = QStringLiteral(DEX_BENCH_DATA);
const QString referenceDir = QStringLiteral(DEX_REFERENCE_DIR);
double importSeconds = -1;
double storeMb = -1;
double storeDiskMb = -1;
double residentMb = -1;

QString sourceFolder() {
    return QStringLiteral(DEX_SOURCE_DIR) + "/content";
}

void measureStore(const QString& folder) {
    qint64 bytes = 0, blocks = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
        blocks += (it.fileInfo().size() + 4095) / 4096;
    }
    storeMb = bytes / 1048576.0;
    storeDiskMb = blocks * 4096 / 1048576.0;
}

QString referenceStore() {
    const QString folder = dataFolder + "/reference";
    if (!QFileInfo::exists(folder + "/" + store::layout::mainDatabase)) {
        QDir().mkpath(folder);
        content::Compiler::compileWithReference(sourceFolder(), referenceDir, folder);
    }
    return folder;
}

void useStore(const QString& folder) {
    qputenv("DEXLORE_DRIVES", ("C=" + folder).toUtf8());
    platform::DriveTable::reload();
    QDir::setCurrent(folder);
}

struct Reader {
    StartupScreen* screen = nullptr;
    MainWindow* w = nullptr;
    explicit Reader(const QString& folder) {
        useStore(folder);
        screen = new StartupScreen("C:\\");
        screen->show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && !(screen->mainWindow() && screen->mainWindow()->isVisible()))
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        w = screen->mainWindow();
    }
    ~Reader() {
        delete screen->mainWindow();
        delete screen;
        QApplication::processEvents();
    }
};

QString numberOf(const QString& title) {
    jet::Recordset rs;
    rs.open("select xxbh from jszx where name = '" + jet::quote(title) + "'", Program::instance().connection());
    const QString n = rs.recordCount() ? rs.field("xxbh") : QString();
    rs.close();
    return n;
}

// The whole import into a fresh folder, written as the build writes it.
void BM_import_reference(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir out(dataFolder + "/import-XXXXXX");
        QElapsedTimer t;
        t.start();
        const auto result = content::Compiler::compileWithReference(sourceFolder(), referenceDir, out.path());
        importSeconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(importSeconds);
        state.counters["types"] = result.counts.types;
        measureStore(out.path());
    }
}
BENCHMARK(BM_import_reference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_switch_to_technology_centre_reference(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        r.w->st.moduleGroup = "1";
        r.w->modules().switchModule(0);
        r.w->st.moduleGroup = "0";
        QApplication::processEvents();
        state.ResumeTiming();
        r.w->modules().switchModule(1);
        QApplication::processEvents();
    }
    state.counters["nodes"] = r.w->ui.catalogueTree->nodeCount();
}
BENCHMARK(BM_switch_to_technology_centre_reference)->Unit(benchmark::kMillisecond)->Iterations(5);

// The largest namespace of the class library opened in the catalogue built by branch: its types and
// their member groups read and shown.
void BM_open_largest_namespace_branch(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    jet::Recordset rs;
    rs.open("select left(xxbh, 12) as ns, count(*) as n from jszx where xxbh like '10121031%' and len(xxbh) <= 20 "
            "group by left(xxbh, 12) order by count(*) desc",
            Program::instance().connection());
    const QString number = rs.field("ns");
    rs.close();
    widgets::CatalogueTree* tree = r.w->ui.catalogueTree;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.w->st.moduleGroup = "1";
        r.w->modules().switchModule(0);
        r.w->st.moduleGroup = "0";
        r.w->modules().switchModule(1);
        QApplication::processEvents();
        const int node = tree->findKey("l" + number) ? tree->findKey("l" + number) : tree->findKey("m" + number);
        state.ResumeTiming();
        tree->setNodeExpanded(node, true);
        tree->viewport()->repaint();
        shown = int(tree->node(node).children.size());
    }
    state.counters["types"] = shown;
    state.counters["nodes"] = tree->nodeCount();
}
BENCHMARK(BM_open_largest_namespace_branch)->Unit(benchmark::kMillisecond)->Iterations(5);

// "GridView" typed one letter at a time: each keystroke's query and suggestion list.
void BM_suggestion_keystroke_GridView(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    r.w->st.moduleGroup = "0";
    r.w->modules().switchModule(1);
    r.w->st.indexSuggestions = true;
    r.w->st.sideView = 2;
    const QString word = "GridView";
    int i = 0;
    int shown = 0;
    for (auto _ : state) {
        r.w->ui.searchBox->setEditText(word.left(i++ % word.size() + 1));
        r.w->ui.indexList->viewport()->repaint();
        shown = r.w->ui.indexList->count();
    }
    state.counters["suggestions"] = shown;
}
BENCHMARK(BM_suggestion_keystroke_GridView)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_title_search_GridView(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    r.w->st.moduleGroup = "0";
    r.w->modules().switchModule(1);
    r.w->st.rangeMode = "a";
    r.w->st.fieldMode = "m"; // titles only
    r.w->ui.searchBox->setEditText("GridView");
    for (auto _ : state) {
        r.w->titleSearch().search();
        r.w->ui.resultList->viewport()->repaint();
    }
    state.counters["entries"] = r.w->ui.resultList->count();
}
BENCHMARK(BM_title_search_GridView)->Unit(benchmark::kMillisecond)->Iterations(20);

// What a developer types, searched as the search box does by default: the entry made current once the
// list is read to its end, and where it lies in the list.
struct CurrentEntry {
    QString typed, expected, current;
    int row = -1, entries = 0;
    double ms = 0;
};
QList<CurrentEntry> currentEntries;

void BM_title_search_current_entries(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    r.w->st.moduleGroup = "0";
    r.w->modules().switchModule(1);
    const std::pair<const char*, const char*> words[] = {{"GridView", "GridView 类"},
                                                         {"DataTable", "DataTable 类"},
                                                         {"String", "String 类"},
                                                         {"Page", "Page 类"},
                                                         {"List<T>", "List<T> 类"}};
    for (auto _ : state) {
        currentEntries.clear();
        for (const auto& [typed, expected] : words) {
            CurrentEntry e{QString::fromUtf8(typed), QString::fromUtf8(expected), {}, -1, 0, 0};
            r.w->ui.searchBox->setEditText(e.typed);
            QElapsedTimer t;
            t.start();
            r.w->titleSearch().search();
            r.w->ui.resultList->viewport()->repaint();
            e.ms = t.nsecsElapsed() / 1e6;
            while (r.w->searchCentre().feed().filling())
                QApplication::processEvents();
            QListWidget* list = r.w->ui.resultList;
            if (QListWidgetItem* item = list->currentItem()) {
                const QVariant own = item->data(Qt::UserRole);
                e.current = own.isValid() ? own.toString() : item->text();
                e.row = list->currentRow();
            }
            e.entries = list->count();
            currentEntries << e;
        }
    }
}
BENCHMARK(BM_title_search_current_entries)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest page of the import, routed and painted.
void BM_open_GridView_page(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    const QString gridView = numberOf("GridView 类");
    const QString other = numberOf("Control 类");
    for (auto _ : state) {
        state.PauseTiming();
        r.w->router().openRecord(other);
        QApplication::processEvents();
        state.ResumeTiming();
        r.w->router().openRecord(gridView);
        r.w->ui.documentBrowser->viewport()->repaint();
    }
}
BENCHMARK(BM_open_GridView_page)->Unit(benchmark::kMillisecond)->Iterations(10);

double residentNowMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The technology centre shown and 50 pages of the class library read in a row, GridView among them.
void BM_read_50_pages(benchmark::State& state) {
    Reader r(referenceStore());
    if (!r.w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    r.w->modules().switchModule(1);
    jet::Recordset rs;
    rs.open("select xxbh from jszx where xxbh like '1012103111%' and len(link) > 4 order by xxbh",
            Program::instance().connection());
    QStringList numbers;
    for (int k = 0; !rs.eof(); rs.moveNext(), ++k)
        if (k % 97 == 0 && numbers.size() < 49)
            numbers << rs.field("xxbh");
    rs.close();
    numbers << numberOf("GridView 类");
    for (auto _ : state) {
        for (const QString& n : numbers) {
            r.w->router().openRecord(n);
            r.w->ui.documentBrowser->viewport()->repaint();
            QApplication::processEvents();
        }
    }
    residentMb = residentNowMb();
}
BENCHMARK(BM_read_50_pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Pictures of the window with the GridView type page and the GridView.DataBind member page, for a look
// at what the import makes of them: bench_reference --screenshots STORE_DIR OUT_DIR.
int screenshots(const QString& store, const QString& out) {
    Reader r(store);
    if (!r.w)
        return 1;
    r.w->resize(1440, 900);
    r.w->st.moduleGroup = "0";
    r.w->modules().switchModule(1);
    const QStringList titles = {"GridView 类",
                                "GridView.DataBind 方法",
                                "GridView.Sort 方法",
                                "CS0165：Use of unassigned local variable `v'",
                                "8.2.1 Predefined types",
                                "14.2.1 Operator precedence and associativity"};
    int i = 0;
    for (const QString& title : titles) {
        r.w->st.currentTitle = title;
        r.w->router().openRecord(numberOf(title));
        for (int k = 0; k < 20; ++k)
            QApplication::processEvents();
        r.w->grab().save(out + QStringLiteral("/reference-%1.png").arg(++i));
    }
    return 0;
}

int main(int argc, char** argv) {
    // The reader's single-instance lock lies in the runtime folder: without one of our own it is the
    // shared /tmp one, and a reader running elsewhere on the machine keeps ours from starting.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dataFolder + "/runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    if (argc == 4 && QByteArray(argv[1]) == "--screenshots") {
        QApplication app(argc, argv);
        return screenshots(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFileInfo::exists(referenceDir + "/netdocs.zip")) {
        std::fprintf(stderr, "bench_reference: %s/netdocs.zip is missing (install monodoc-manual)\n",
                     qPrintable(referenceDir));
        return 0;
    }
    benchsupport::goal("BM_import_reference/iterations:1/manual_time", 120000);
    benchsupport::goal("BM_switch_to_technology_centre_reference/iterations:5", 150);
    benchsupport::goal("BM_suggestion_keystroke_GridView/iterations:200", 5);
    benchsupport::goal("BM_title_search_GridView/iterations:20", 100);
    benchsupport::goal("BM_open_GridView_page/iterations:10", 300);
    const int code = benchsupport::run(argc, argv);
    if (storeMb >= 0)
        std::printf("| reference_store_size | %.0f MB (%.0f MB in 4 KB blocks) | <= 500 MB | - |\n", storeMb,
                    storeDiskMb);
    for (const CurrentEntry& e : std::as_const(currentEntries))
        std::printf("| reference_current_entry_%s | %s (entry %d of %d; search %.0f ms) | %s | %s |\n",
                    qPrintable(e.typed), e.current.isEmpty() ? "none" : qPrintable(e.current), e.row + 1, e.entries,
                    e.ms, qPrintable(e.expected), e.current == e.expected ? "ok" : "WRONG");
    if (residentMb >= 0)
        std::printf("| reference_resident_after_50_pages | %.0f MB | <= 300 MB | - |\n", residentMb);
    // The whole-store check: each fault the pages can show, counted over the store the reader opened.
    if (QFileInfo::exists(dataFolder + "/reference/" + store::layout::mainDatabase)) {
        try {
            for (const ReferenceFigure& f : checkReferenceStore(dataFolder + "/reference", referenceDir))
                std::printf("| reference_%s | %lld | %s | %s |\n", qPrintable(f.name), f.value, f.fault ? "0" : "-",
                            f.note.isEmpty() ? "-" : qPrintable(f.note));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_reference: the store check failed: %s\n", e.what());
        }
    }
    return code;
}

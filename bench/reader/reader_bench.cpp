// The reader's start-up, module switch, catalogue build and routing, on the demo store and on
// synthetic 100,000-record stores (generated once into the build's bench-data folder).
#include "contentc/compiler.h"
#include "jet/connection.h"
#include "jet/recordset.h"
#include "platform/drivetable.h"
#include "platform/paths.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/keywordsearch.h"
#include "reader/search/resultfeed.h"
#include "reader/search/searchcentre.h"
#include "reader/search/titlesearch.h"
#include "reader/settingsfiles.h"
#include "reader/startupscreen.h"
#include "reader/treebuilders.h"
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <support/benchstores.h>
#include <support/benchtable.h>

using namespace reader;

namespace {

using benchstores::demoStore;
using benchstores::spreadStore;
using benchstores::store;

// Builds the store through benchstores::store with the generator limited to the jszx table and
// without documents. The catalogue and module benchmarks use it.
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
    // Points drive C at the folder and reloads the table so that "C:\\" paths land there. The
    // current directory is also set, which is where relative paths resolve.
    qputenv("DEXLORE_DRIVES", ("C=" + folder).toUtf8());
    platform::DriveTable::reload();
    QDir::setCurrent(folder);
}

// Shows the start-up screen and spins the event loop in 5 ms slices until its main window exists
// and is visible, or until 20 seconds pass. It returns that window or null, and stopReader later
// deletes both objects.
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
    // The main window is deleted before the screen that hands it out; processEvents then drains
    // the events the teardown left behind.
    if (screen) {
        delete screen->mainWindow();
        delete screen;
    }
    QApplication::processEvents();
}

// Each start is timed with its own timer and reported as manual time, so the teardown in
// stopReader stays outside the measure.
void startup(benchmark::State& state, const QString& folder) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        StartupScreen* screen = nullptr;
        MainWindow* w = startReader(folder, screen);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (!w)
            state.SkipWithError("the reader did not start");
        // The time is recorded even when the start failed, so such a round reports about the
        // 20-second limit.
        state.SetIterationTime(seconds);
        stopReader(screen);
    }
}

void BM_startup_demo(benchmark::State& state) {
    startup(state, demoStore());
}
BENCHMARK(BM_startup_demo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_startup_100k(benchmark::State& state) {
    startup(state, spreadStore());
}
BENCHMARK(BM_startup_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The demo store with a search history of 20,000 distinct lines, put back before each start (the
// reader rewrites it at exit).
void BM_startup_demo_history_20000(benchmark::State& state) {
    // The history benchmark compiles its own copy of the content, separate from the demo store,
    // because every round overwrites this store's history file.
    const QString folder = store("demohistory", [](const QString& out) {
        content::Compiler::compileFolder(QStringLiteral(DEX_SOURCE_DIR) + "/content", out);
    });
    QStringList lines;
    // The lines differ only in their number, so all 20,000 are distinct.
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("历史搜索 %1 GridView").arg(i);
    // The history is encoded once, outside the loop, in the bytes SettingsFiles writes, and only
    // written to disk in each round.
    const QByteArray bytes = SettingsFiles::historyBytes(lines);
    for (auto _ : state) {
        QFile f(folder + "/" + store::layout::searchBoxHistoryFile);
        // A failed open or a short write ends the loop with an error, so no start is timed on a
        // partial history.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the history");
            break;
        }
        f.close();
        QElapsedTimer t;
        t.start();
        StartupScreen* screen = nullptr;
        MainWindow* w = startReader(folder, screen);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        // Unlike startup(), a failed start breaks out of the loop, because the counter below reads
        // from the window.
        if (!w) {
            state.SkipWithError("the reader did not start");
            break;
        }
        // The search box's entry count shows how many history lines the reader loaded.
        state.counters["entries"] = w->ui.searchBox->count();
        stopReader(screen);
    }
}
BENCHMARK(BM_startup_demo_history_20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_switch_to_technology_centre_100k(benchmark::State& state) {
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(technologyStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    for (auto _ : state) {
        // With timing paused, each round sets group "1" and switches to module 0, then sets group
        // "0". The timed switchModule(1) therefore always starts from the other module.
        state.PauseTiming();
        w->st.moduleGroup = "1";
        w->modules().switchModule(0);
        w->st.moduleGroup = "0";
        // Draining events before the timing resumes keeps the untimed switch's queued work out of
        // the measure.
        QApplication::processEvents();
        state.ResumeTiming();
        w->modules().switchModule(1);
        // This processEvents sits inside the timing, so the work the switch queued for the event
        // loop is counted.
        QApplication::processEvents();
        // A catalogue this large is built by branch: the top levels are there, the rest opens later.
        if (w->ui.catalogueTree->nodeCount() == 0)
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
    // The reader's title query, with the table reference taken from the program instance, so the
    // rebuilt catalogue reads the same records as the reader.
    const QString sql =
        "select  name  ,xxbh,link  from " + Program::instance().mainTableReference("jszx") + "  order by xxbh ";
    for (auto _ : state) {
        state.PauseTiming();
        // Reopening the main record set outside the timing leaves only buildCentreCatalogue and
        // its queued events in the measure.
        w->mainRecords->close();
        w->mainRecords->open(sql, Program::instance().connection());
        state.ResumeTiming();
        w->trees().buildCentreCatalogue();
        QApplication::processEvents();
    }
    // Counts the nodes the tree holds after the last build.
    state.counters["nodes"] = w->ui.catalogueTree->nodeCount();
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
    // The record numbers are read once, before the loop, so the query's cost stays out of the
    // routing measure.
    rs.open("select xxbh from jszx where len(link) > 4 and cc is not null order by xxbh",
            Program::instance().connection());
    QStringList numbers;
    for (; !rs.eof(); rs.moveNext())
        numbers << rs.field("xxbh");
    rs.close();
    int i = 0;
    for (auto _ : state) {
        // The index wraps round the list, so rounds beyond its length revisit records from the
        // start, as many as MinTime calls for.
        w->router().openRecord(numbers[i++ % numbers.size()]);
        // Rendered: the browser has painted the new document.
        w->ui.documentBrowser->viewport()->repaint();
    }
    stopReader(screen);
}
BENCHMARK(BM_gototree_demo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A 100,000-record store with the full-text index in its search databases.
QString searchStore() {
    // Keeps the generator's defaults except documents, so the search databases are built with
    // their full-text index.
    return store("search100k", [](const QString& out) {
        scalegen::Options o;
        o.documents = false;
        scalegen::generate(o, out);
    });
}

QList<const keywordsql::Centre*> allCentres() {
    QList<const keywordsql::Centre*> out;
    for (const keywordsql::Centre& c : keywordsql::centres())
        out << &c;
    return out;
}

// Runs `step` on the reader started on the search store, after `prepare`; `count` is reported.
void inSearchWindow(benchmark::State& state, const std::function<void(MainWindow*)>& prepare,
                    const std::function<int(MainWindow*)>& step, const char* count) {
    // Starts the reader once for all iterations and runs prepare before the loop, so only step is
    // timed. A step that returns zero marks the run with an error; the last count is reported
    // under the given name.
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(searchStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    prepare(w);
    int n = 0;
    for (auto _ : state) {
        n = step(w);
        if (n == 0)
            state.SkipWithError("nothing found");
    }
    state.counters[count] = n;
    stopReader(screen);
}

// Title and content of all six centres for one keyword, through the index or through LIKE alone.
void contentSearch(benchmark::State& state, const QString& keyword, bool withIndex) {
    jet::Connection db;
    const keywordsql::Query q{{keyword}, {}, false};
    // The benchmark's own connection opens in prepare, after the reader has started, using the
    // program's main connection string.
    inSearchWindow(
        state, [&](MainWindow*) { db.open(Program::instance().mainConnectionString()); },
        [&](MainWindow*) {
            // Each round queries every centre in turn, with or without the index as withIndex
            // says, and counts every row read. moveFirst places the record set at its start before
            // the walk.
            int hits = 0;
            for (const keywordsql::Centre* c : allCentres()) {
                jet::Recordset rs;
                rs.open(KeywordSearch::sql(q, *c, withIndex), db);
                for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                    benchmark::DoNotOptimize(rs.field(0));
                    ++hits;
                }
            }
            return hits;
        },
        "hits");
}

void BM_content_search_cjk3_index_100k(benchmark::State& state) {
    contentSearch(state, "甲子金", true);
}
// Fixed iterations: every repetition runs as often, as the median table needs.
BENCHMARK(BM_content_search_cjk3_index_100k)->Unit(benchmark::kMillisecond)->Iterations(50);
void BM_content_search_cjk3_like_100k(benchmark::State& state) {
    contentSearch(state, "甲子金", false);
}
BENCHMARK(BM_content_search_cjk3_like_100k)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_content_search_ascii_index_100k(benchmark::State& state) {
    contentSearch(state, "KalomiHandler", true);
}
BENCHMARK(BM_content_search_ascii_index_100k)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_content_search_ascii_like_100k(benchmark::State& state) {
    contentSearch(state, "KalomiHandler", false);
}
BENCHMARK(BM_content_search_ascii_like_100k)->Unit(benchmark::kMillisecond)->Iterations(5);
// A word of the common vocabulary, in nearly every mark: the answer itself is large.
void BM_content_search_common_word_index_100k(benchmark::State& state) {
    contentSearch(state, "触发器", true);
}
BENCHMARK(BM_content_search_common_word_index_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The "搜索" button in the window: all centres, titles and content, the list filled, the search counted.
void BM_title_search_all_centres_window_100k(benchmark::State& state) {
    inSearchWindow(
        state,
        [](MainWindow* w) {
            // Module, range, field and location settings and the keyword are set once, before the
            // loop, so every timed search runs with the same state.
            w->st.moduleGroup = "0";
            w->modules().switchModule(1);
            w->st.rangeMode = "a";
            w->st.fieldMode = "a";
            w->st.locationMode = "v";
            w->ui.searchBox->setEditText("甲子金");
        },
        [](MainWindow* w) {
            // search() fills the result list, and its length is what the round returns.
            w->titleSearch().search();
            return w->ui.resultList->count();
        },
        "entries");
}
BENCHMARK(BM_title_search_all_centres_window_100k)->Unit(benchmark::kMillisecond)->Iterations(30);

// One keystroke in the search box: the index database's query and the suggestion list refilled.
void BM_suggestion_keystroke_100k(benchmark::State& state) {
    // The six texts cycle one per iteration. Over 200 iterations, four of them come round 34 times
    // and two 33 times.
    const QStringList texts = {"s", "se", "d", "da", "c", "co"};
    int i = 0;
    inSearchWindow(
        state,
        [](MainWindow* w) {
            w->st.moduleGroup = "0";
            w->modules().switchModule(1);
            // Suggestions are switched on and the side view set so that each setEditText refills
            // the index list. The repaint adds the drawing of the refilled list.
            w->st.indexSuggestions = true;
            w->st.sideView = 2;
        },
        [&](MainWindow* w) {
            w->ui.searchBox->setEditText(texts[i++ % texts.size()]);
            w->ui.indexList->viewport()->repaint();
            return w->ui.indexList->count();
        },
        "suggestions");
}
BENCHMARK(BM_suggestion_keystroke_100k)->Unit(benchmark::kMillisecond)->Iterations(200);

// Three keywords joined by 与 over all six centres: the query frame's "查询" in the window.
void BM_three_keyword_and_query_window_100k(benchmark::State& state) {
    inSearchWindow(
        state,
        [](MainWindow* w) {
            w->st.moduleGroup = "2";
            w->modules().switchModule(1);
            w->st.fieldMode = "a";
            // The three keyword fields are filled once; each round runs the query on them and
            // returns the length of the result list.
            w->ui.firstKeyword->setText("甲子金");
            w->ui.secondKeyword->setText("GridView");
            w->ui.thirdKeyword->setText("数据绑定");
        },
        [](MainWindow* w) {
            w->searchCentre().query();
            return w->ui.resultList->count();
        },
        "entries");
}
BENCHMARK(BM_three_keyword_and_query_window_100k)->Unit(benchmark::kMillisecond)->Iterations(20);

// Enter in the search box to the first screen of results painted, in the window as the user starts it (all
// centres, titles and content, the centre shown with each entry). The rest of the list is read afterwards,
// outside the timing; "entries" counts the whole list, "first" what showed at once.
void enterToFirstScreen(benchmark::State& state, const QString& keyword) {
    // first and total are declared outside the lambdas so the timed step can set both; total is
    // reported as the extra entries counter after the run.
    int first = 0, total = 0;
    inSearchWindow(
        state,
        [&](MainWindow* w) {
            w->st.moduleGroup = "0";
            w->modules().switchModule(1);
            w->st.rangeMode = "a";
            w->st.fieldMode = "a";
            w->st.locationMode = "v";
            w->ui.searchBox->setEditText(keyword);
            // The index list is hidden so it is not drawn during the timed Enter.
            w->ui.indexList->hide();
        },
        [&](MainWindow* w) {
            // A Return key press sent to the combo box's line edit takes the same path as a user's
            // Enter, instead of calling the search directly.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w->ui.searchBox->lineEdit(), &enter);
            // The forced repaint ends the timed part at the first painted screen; the count taken
            // here is what was already in the list.
            w->ui.resultList->viewport()->repaint();
            first = w->ui.resultList->count();
            state.PauseTiming();
            // finish() reads the rest of the feed with the clock paused, so total counts the whole
            // list.
            w->searchCentre().feed().finish();
            total = w->ui.resultList->count();
            state.ResumeTiming();
            return first;
        },
        "first");
    state.counters["entries"] = total;
}

void BM_enter_to_first_screen_session_100k(benchmark::State& state) {
    enterToFirstScreen(state, "Session");
}
BENCHMARK(BM_enter_to_first_screen_session_100k)->Unit(benchmark::kMillisecond)->Iterations(10);
// Two characters: too short for the index, every title and mark is scanned.
void BM_enter_to_first_screen_two_characters_100k(benchmark::State& state) {
    enterToFirstScreen(state, "数据");
}
BENCHMARK(BM_enter_to_first_screen_two_characters_100k)->Unit(benchmark::kMillisecond)->Iterations(10);

// While the rest of a 43,000-hit list is read, the longest the window waits for its next event.
void BM_session_fill_longest_stall_100k(benchmark::State& state) {
    StartupScreen* screen = nullptr;
    MainWindow* w = startReader(searchStore(), screen);
    if (!w) {
        state.SkipWithError("the reader did not start");
        return;
    }
    w->st.moduleGroup = "0";
    w->modules().switchModule(1);
    w->st.rangeMode = "a";
    w->st.fieldMode = "a";
    w->st.locationMode = "v";
    w->ui.searchBox->setEditText("Session");
    w->ui.indexList->hide();
    int slices = 0;
    // Each round starts the search, then spins the event loop one pass at a time while the feed is
    // still filling. The longest single pass becomes the iteration's manual time, so the figure is
    // the worst stall, not the total fill time.
    for (auto _ : state) {
        w->titleSearch().search();
        double longest = 0;
        slices = 0;
        while (w->searchCentre().feed().filling()) {
            QElapsedTimer t;
            t.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, t.nsecsElapsed() / 1e9);
            ++slices;
        }
        state.SetIterationTime(longest);
    }
    // slices counts the passes of the last round only, because it is reset at the start of every
    // round.
    state.counters["slices"] = slices;
    stopReader(screen);
}
BENCHMARK(BM_session_fill_longest_stall_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The platform has to be set before the QApplication below is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // These names carry the suffixes Google Benchmark adds for Iterations, MinTime and
    // UseManualTime, so they have to change with those settings.
    benchsupport::goal("BM_startup_demo/iterations:3/manual_time", 500);
    benchsupport::goal("BM_startup_100k/iterations:3/manual_time", 500);
    benchsupport::goal("BM_startup_demo_history_20000/iterations:3/manual_time", 500);
    benchsupport::goal("BM_switch_to_technology_centre_100k/iterations:5", 150);
    benchsupport::goal("BM_build_catalogue_100k/iterations:5", 150);
    benchsupport::goal("BM_gototree_demo/min_time:1.000", 30);
    benchsupport::goal("BM_content_search_cjk3_index_100k/iterations:50", 10);
    benchsupport::goal("BM_content_search_ascii_index_100k/iterations:20", 10);
    // The indexed search may take at most a tenth of the time of the LIKE search for the same
    // keyword.
    benchsupport::anchor("BM_content_search_cjk3_index_100k/iterations:50",
                         "BM_content_search_cjk3_like_100k/iterations:5", 0.1);
    benchsupport::anchor("BM_content_search_ascii_index_100k/iterations:20",
                         "BM_content_search_ascii_like_100k/iterations:5", 0.1);
    benchsupport::goal("BM_title_search_all_centres_window_100k/iterations:30", 10);
    benchsupport::goal("BM_suggestion_keystroke_100k/iterations:200", 2);
    benchsupport::goal("BM_three_keyword_and_query_window_100k/iterations:20", 20);
    benchsupport::goal("BM_enter_to_first_screen_session_100k/iterations:10", 100);
    benchsupport::goal("BM_enter_to_first_screen_two_characters_100k/iterations:10", 100);
    benchsupport::goal("BM_session_fill_longest_stall_100k/iterations:5/manual_time", 50);
    return benchsupport::run(argc, argv);
}

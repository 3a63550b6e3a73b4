// The reading tools on the 1 MB reference document (12,000 occurrences of "sql"): the highlighting
// pass after a routing and the viewer step that collects the document's source code.
#include "html/document.h"
#include "html/marking.h"
#include "reader/browsing.h"
#include "reader/highlighting.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/program.h"
#include "reader/viewer.h"
#include "sampledocument.h"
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

// An application folder holding the reference document; the roots point at it.
struct Store {
    QTemporaryDir dir;
    QString documentPath;
    Store() {
        QDir().mkpath(dir.path() + "/orvane/5617890123");
        QDir().mkpath(dir.path() + "/orvane/1012101100");
        QFile f(dir.path() + "/orvane/1012101100/101210111001.htm");
        if (f.open(QIODevice::WriteOnly))
            f.write(sampleDocument(1));
        Program::instance().setRoots(dir.path());
        documentPath = Program::instance().documentRoot + "\\orvane\\1012101100\\101210111001.htm";
    }
};

Store& store() {
    static Store s;
    return s;
}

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
    for (QTimer* t : {w.ui.Timer1, w.ui.Timer2, w.ui.Timer3, w.ui.Timer4})
        t->stop();
    w.st.highlightWords = QStringList{"sql", "", ""};
    for (auto _ : state) {
        state.PauseTiming();
        browse(w.ui.WebBrowser1, s.documentPath);
        QCoreApplication::processEvents(); // document complete
        look::setTag(w.ui.Timer3, "yes");
        state.ResumeTiming();
        w.highlighting().tick();
    }
    if (!w.ui.Label7->text().startsWith("   共找到 1"))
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
        w.viewer().visibleweb();
    state.counters["source"] = w.st.hasSourceCode;
}
BENCHMARK(BM_visibleweb_1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::goal("BM_marking_12000_hits_1MB", 150);
    // The marking plus one render of the document, whose goal is the browser's 600 ms.
    benchsupport::goal("BM_highlight_tick_1MB/iterations:5", 750);
    benchsupport::goal("BM_visibleweb_1MB", 20);
    return benchsupport::run(argc, argv);
}

// Showing the large reference document in the browser widget, offscreen.
#include "sampledocument.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

#include <QFile>

// Writes the one-megabyte sample under a numbered .htm name inside the temporary folder. The path
// is returned whether or not the file could be opened for writing.
static QString writeSample(const QTemporaryDir& dir) {
    const QString path = dir.path() + QStringLiteral("/0000000001.htm");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(sampleDocument(1));
    return path;
}

// The browser is sized and shown once, outside the loop. Each iteration times a full navigation
// plus the grab that paints the first screen; processEvents drains what that paint queued before
// the next round.
static void BM_navigate_render_1MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    widgets::WebBrowser browser;
    browser.resize(1000, 700);
    browser.show();
    for (auto _ : state) {
        if (!browser.navigate(path))
            state.SkipWithError("navigate failed");
        browser.grab(); // paints the first screen
        QCoreApplication::processEvents();
    }
    // The character count comes from the document the browser loaded last, after the final
    // iteration.
    state.counters["characters"] = browser.document()->characterCount();
}
BENCHMARK(BM_navigate_render_1MB)->Unit(benchmark::kMillisecond);

static void BM_render_after_marks_1MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    widgets::WebBrowser browser;
    browser.resize(1000, 700);
    browser.show();
    // Navigation and scrolling happen once, before the loop, so only the re-layout and repaint at
    // the scrolled position are timed.
    browser.navigate(path);
    browser.scrollBy(0, 50000);
    for (auto _ : state) {
        browser.render(); // a full layout to keep the scroll position
        browser.grab();
    }
}
BENCHMARK(BM_render_after_marks_1MB)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The platform has to be chosen before the QApplication is constructed, so this line stays
    // first and the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::goal("BM_navigate_render_1MB", 600);
    return benchsupport::run(argc, argv);
}

// Resident memory of the reader: the peak of one highlighting pass that marks 160,000 hits in a
// 2 MB document, and the growth over a run that opens 200 documents in a row. Each measure runs
// in a process of its own (this program started again with the measure's name), so that one
// does not inherit the other's heap. Prints table rows like the other benchmarks:
// | measure | median | goal | ratio to anchor |
// The anchor is the resident size the measure starts from (the window with its document shown).
#include "jet/connection.h"
#include "jet/recordset.h"
#include "platform/gbk.h"
#include "reader/browsing.h"
#include "reader/highlighting.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/program.h"
#include "reader/router.h"
#include "scalegen/scalegenerator.h"
#include "store/layout.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace reader;

namespace {

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts the peak over from the present resident set.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void quiet(MainWindow& w) {
    for (QTimer* t : {w.ui.pollTimer, w.ui.autoRunTimer, w.ui.highlightTimer, w.ui.clipboardGuardTimer})
        t->stop();
}

constexpr int letterHits = 160000;

// A 2 MB document (GBK) whose body holds the letter "a" 160,000 times: short runs of Chinese and
// the letter, some of it bold, with a paragraph of code now and then.
QByteArray letterDocument() {
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=gb2312\"><title>x</title></head><body>\r\n");
    int hits = 0;
    for (int paragraph = 0; hits < letterHits; ++paragraph) {
        if (paragraph % 10 == 9) {
            html += QStringLiteral("<p class=a2>Dim cn As New SqlConnection(s)\r\ncn.Open()\r\n' 注释</p>\r\n");
            ++hits;
            continue;
        }
        html += QStringLiteral("<p class=a1>");
        for (int i = 0; i < 10 && hits < letterHits; ++i, ++hits)
            html += (i % 3 == 0) ? QStringLiteral("<b>a</b>数据 ") : QStringLiteral("连接 a 串 ");
        html += QStringLiteral("</p>\r\n");
    }
    html += QStringLiteral("</body></html>\r\n");
    return platform::gbk::encode(html);
}

struct Figure {
    double value = -1; // -1: the run went wrong
    double start = 0;  // resident size the measure started from
};

// Peak resident memory of the window's highlighting pass (快速描红) over the letter document.
Figure markingPeak() {
    QTemporaryDir dir;
    const QString folder = store::layout::contentFolder + "/1012101100";
    QDir().mkpath(dir.path() + "/" + folder);
    QFile f(dir.path() + "/" + folder + "/101210111001.htm");
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(letterDocument());
    f.close();
    Program::instance().setRoots(dir.path());
    MainWindow w;
    w.show();
    quiet(w);
    browse(w.ui.documentBrowser,
           store::layout::programPath(Program::instance().documentRoot, folder + "/101210111001.htm"));
    QCoreApplication::processEvents();
    quiet(w);
    w.st.highlightWords = QStringList{"a", "", ""};
    look::setTag(w.ui.highlightTimer, "yes");
    const double start = statusMb("VmRSS:");
    resetPeak();
    w.highlighting().tick();
    QCoreApplication::processEvents();
    const double peak = statusMb("VmHWM:");
    if (w.ui.searchCountLabel->text() != QStringLiteral("   共找到 %1 个a").arg(letterHits))
        return {};
    return {peak, start};
}

// A store of 600 records in one centre, each with a document of its own; made once.
QString documentStore() {
    const QString folder = QStringLiteral(DEX_BENCH_DATA) + "/reader-memory-600";
    if (!QFileInfo::exists(folder + "/" + store::layout::mainDatabase)) {
        QDir().mkpath(folder);
        scalegen::Options o;
        o.records = 600;
        o.onlyTable = QStringLiteral("slzx");
        scalegen::generate(o, folder);
    }
    return folder;
}

// Resident memory after document 20 and after document 200 of a run through 200 documents, each
// routed as a click on the catalogue routes it, shown, and marked by the highlighting pass: the
// difference.
Figure routingGrowth() {
    Program& p = Program::instance();
    p.setRoots(documentStore());
    QStringList numbers;
    {
        jet::Recordset rs;
        rs.open(QStringLiteral("select xxbh from slzx where len(link) > 4 order by xxbh"), p.mainConnection());
        for (; !rs.eof(); rs.moveNext())
            numbers << rs.field(QStringLiteral("xxbh"));
    }
    if (numbers.size() < 200)
        return {};
    MainWindow w;
    w.st.contentFolder = store::layout::programPath(p.documentRoot, store::layout::contentFolder);
    w.show();
    w.st.highlightWords = QStringList{QStringLiteral("数据"), QStringLiteral("asp"), QString()};
    double after20 = 0;
    QString previous;
    for (int i = 0; i < 200; ++i) {
        w.st.currentTitle = QStringLiteral("第 %1 篇").arg(i);
        w.router().route(numbers[i]);
        QCoreApplication::processEvents();
        // Each routing must have shown a document of its own.
        const QString shown = w.ui.documentBrowser->locationPath();
        if (shown == previous || !shown.endsWith(numbers[i] + ".htm"))
            return {};
        previous = shown;
        look::setTag(w.ui.highlightTimer, "yes");
        w.highlighting().tick();
        QCoreApplication::processEvents();
        quiet(w);
        if (i == 19)
            after20 = statusMb("VmRSS:");
    }
    return {statusMb("VmRSS:") - after20, after20};
}

struct Measure {
    const char* name;
    Figure (*run)();
    const char* goal;
};

const Measure measures[] = {
    {"peak_resident_marking_160000_hits_2MB", markingPeak, "<= 300 MB"},
    {"resident_growth_documents_20_to_200", routingGrowth, "<= 20 MB"},
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Started again for one measure: print its figure only.
    if (args.size() == 3 && args[1] == QLatin1String("--measure")) {
        for (const Measure& m : measures)
            if (args[2] == QLatin1String(m.name)) {
                const Figure f = m.run();
                std::printf("%.1f %.1f\n", f.value, f.start);
            }
        return 0;
    }
    QString filter = QStringLiteral(".");
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--benchmark_filter=")))
            filter = a.mid(int(qstrlen("--benchmark_filter=")));
    const QRegularExpression wanted(filter);
    for (const Measure& m : measures) {
        if (!wanted.match(QLatin1String(m.name)).hasMatch())
            continue;
        // Three runs, the median.
        QList<Figure> figures;
        for (int i = 0; i < 3; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), m.name});
            child.waitForFinished(600000);
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            figures << Figure{out.value(0).toDouble(), out.value(1).toDouble()};
        }
        std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.value < b.value; });
        const Figure median = figures[1];
        if (figures.front().value < 0)
            std::printf("| %s | failed | %s | - |\n", m.name, m.goal);
        else
            std::printf("| %s | %.1f MB | %s | from %.1f MB |\n", m.name, median.value, m.goal, median.start);
        std::fflush(stdout);
    }
    return 0;
}

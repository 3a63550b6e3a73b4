#pragma once

#include "../highlighting.h"
#include "keydatasql.h"
#include "reportcache.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

class MainWindow;
class ReadingBrowser;

// The key-data extraction: the panel keyDataPanel (Frame20), the result tree grouped by centre, and the report
// built a slice of tree nodes per keyDataTimer (Timer5) tick, each record read in a reading browser of its own while
// the main browser holds the report page.
class KeyData {
public:
    explicit KeyData(MainWindow& w);
    ~KeyData();

    void connectControls();

    // "自动提取关键数据": the panel in place of the query view.
    void openPanel();
    // "返回查询中心".
    void backToCentre();
    // "继续查询" and Enter in the keyword box.
    void run();
    // Adds one centre's title and content match groups to the result tree.
    void setzncx(const keydatasql::Source& source, const QString& keyword);
    // keyDataTimer (Timer5): the nodes of the tree a slice of time holds, then the finished report.
    void tick();
    // "内部结果中查询": keeps the tree's records that also hold the keyword in the box.
    void refine();

    // How long a tick reads on, and a turn of a report going onto the page twice that. 0: one node a
    // tick on the timer's own interval, for tests that drive the ticks themselves.
    void setSliceMs(int ms);

    // The busy indicator's cancel: the run stops and shows what it has found so far.
    void cancelled();
    // A module switch: the run stops and leaves the browser to the switch.
    void stopRun();
    // True from the start of a run until it ends or stops.
    bool running() const { return active_; }
    // True while a report goes onto the page a part at a time (after its run, or restored).
    bool showing() const { return showing_; }
    // One turn of that: the lines a slice of time holds, the bar, and the end.
    void showTick();

    // Shows a report: the report page in the main browser, rendered, the placeholder and the
    // progress frame hidden; the result tree rebuilt from the report's own when asked. cacheRow: the
    // row of reportCache it comes from, which a cut of its showing cuts too when it is the latest.
    void showReport(const Report& report, bool rebuildTree, int cacheRow = -1);
    // The report the tree and reportLines hold now.
    Report currentReport() const;
    // The report the panel shows (finished, restored, or what a cancelled run found).
    const Report& shownReport() const { return shown_; }

    // The match groups of every ticked source, as setzncx finds them (also for the intelligent
    // retrieval). between runs before and after each source.
    QList<resultgroups::Group> matchGroups(const QString& keyword, const std::function<void()>& between = {});
    // The records of a source table whose title (or content) holds the keyword.
    QList<resultgroups::Record> matches(const keydatasql::Source& source, const QString& keyword, bool titles);
    // The connection the search databases are read through (the shared one stays on the content).
    jet::Connection& searchConnection();
    // The shared connection, reopened on the main content database when it is elsewhere.
    static jet::Connection& contentConnection();

    static QString reportPage();
    static QString placeholderPicture();

private:
    void resetReport();
    void addLine(const QString& line);
    void showProgress();
    void showProgress(int done, int total);
    void advanceProgress(int twips);
    void coverMainBrowser(bool cover);
    void readRecord(const QString& number);
    void recordComplete();
    void finish();
    void restoreSaved(int index);
    void startShowing();
    void stopShowing();
    void shownWhole();
    void keepShownLines(int count);
    Highlighting::ReportWatch reportWatch();

    MainWindow& w_;
    std::unique_ptr<ReadingBrowser> reader_;
    std::unique_ptr<jet::Connection> search_;
    Report shown_; // the report the panel shows, with the tree it goes with
    int nextNode_ = 0;
    bool pending_ = false;
    bool active_ = false;
    int sliceMs_ = 40; // a slice of the extraction; the cancel waits for no more
    bool showing_ = false;
    int shownRow_ = -1;          // the cache row of the report shown, -1 for one found by a cancelled run
    QElapsedTimer runCancelled_; // since a cancel stopped a run
    int barStart_ = 100;         // the bar's width when the stepping began
};

} // namespace reader

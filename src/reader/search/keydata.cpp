#include "keydata.h"

#include "../browsing.h"
#include "../failures.h"
#include "../highlighting.h"
#include "../look.h"
#include "../mainwindow.h"
#include "../program.h"
#include "../router.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "keywordsql.h"
#include "readingbrowser.h"
#include "reportlines.h"
#include "retrievalpanels.h"
#include "searchindex.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;

namespace {
constexpr int barLimit = 20000;       // twips the progress bar never grows beyond
constexpr int readingInterval = 2000; // the interval of keyDataTimer (Timer5), for the automatic reading it also steps
const QString oneCharacter = QStringLiteral("输入的查询内容应大于两个字节！！！");
const QString noMatch = QStringLiteral("没有检索到您需要的数据!!");

QStringList savedEntries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void letEventsRun() {
    // Repaints and document-complete notifications, not the user's clicks: a click cannot start
    // a second run in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

KeyData::KeyData(MainWindow& w) : w_(w), reader_(std::make_unique<ReadingBrowser>()) {}
KeyData::~KeyData() = default;

QString KeyData::reportPage() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::reportPage);
}

QString KeyData::placeholderPicture() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::welcomePicture);
}

jet::Connection& KeyData::searchConnection() {
    if (!search_)
        search_ = std::make_unique<jet::Connection>();
    if (!search_->isOpen())
        search_->open(jet::connectionString(keydatasql::searchFolder(Program::instance().dataRoot) +
                                                keydatasql::sources().front().file,
                                            jet::Passwords::instance().main));
    return *search_;
}

jet::Connection& KeyData::contentConnection() {
    jet::Connection& c = Program::instance().connection();
    const QString main = Program::instance().mainConnectionString();
    if (c.isOpen() && c.connectionString() != main)
        c.close();
    if (!c.isOpen())
        c.open(main);
    return c;
}

QList<resultgroups::Record> KeyData::matches(const keydatasql::Source& source, const QString& keyword, bool titles) {
    const QString root = Program::instance().dataRoot;
    const QString password = jet::Passwords::instance().main;
    const QString table = keydatasql::sourceTable(root, source, password);
    const auto sql = [&](const QString& index, const QString& name) {
        return titles ? keydatasql::titleMatches(table, keyword, index, name)
                      : keydatasql::contentMatches(table, keyword, index, name);
    };
    jet::Recordset rs;
    const bool indexed =
        keywordsql::indexable(keyword) &&
        searchindex::inStep(searchConnection(), keydatasql::searchFolder(root) + source.file, password, source.table);
    try {
        rs.open(indexed ? sql(keydatasql::sourceIndex(root, source, password), keywordsql::indexTable(source.table))
                        : sql({}, {}),
                searchConnection());
    } catch (const jet::Error&) {
        if (!indexed)
            throw;
        logCaught();
        // A store made without the index.
        rs.open(sql({}, {}), searchConnection());
    }
    QList<resultgroups::Record> out;
    out.reserve(rs.recordCount());
    const QStringList names = rs.fieldNames();
    const int number = int(names.indexOf(QStringLiteral("xxbh")));
    const int name = int(names.indexOf(QStringLiteral("name")));
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.field(number), rs.field(name)});
    return out;
}

QList<resultgroups::Group> KeyData::matchGroups(const QString& keyword, const std::function<void()>& between) {
    QList<resultgroups::Group> groups;
    for (const keydatasql::Source& s : keydatasql::sources()) {
        if (!retrievalpanels::rangeChecked(w_, s.rangeBox))
            continue;
        if (between)
            between();
        for (const bool titles : {true, false}) {
            const resultgroups::Group g = resultgroups::matchGroup(titles ? s.titleKey : s.contentKey, s.centre, titles,
                                                                   keyword, matches(s, keyword, titles));
            if (!g.children.isEmpty())
                groups.append(g);
        }
        if (between)
            between();
    }
    return groups;
}

void KeyData::setzncx(const keydatasql::Source& source, const QString& keyword) {
    QList<resultgroups::Group> groups;
    for (const bool titles : {true, false}) {
        const resultgroups::Group g =
            resultgroups::matchGroup(titles ? source.titleKey : source.contentKey, source.centre, titles, keyword,
                                     matches(source, keyword, titles));
        if (!g.children.isEmpty())
            groups.append(g);
    }
    resultgroups::addGroups(w_.ui.catalogueTree, groups);
}

void KeyData::openPanel() {
    Controls& ui = w_.ui;
    retrievalpanels::open(w_, ui.keyDataPanel);
    // The panel comes back with the tree of its report (the other retrievals use the tree too).
    if (!active_ && !shown_.isEmpty()) {
        tryStep([&] {
            ui.catalogueTree->clearNodes();
            resultgroups::addGroups(ui.catalogueTree, shown_.tree);
        });
    }
    if (active_ || !shown_.isEmpty())
        retrievalpanels::showTree(w_, ui.keyDataPanel);
    tryStep([&] { ui.keyDataKeyword->setFocus(); });
}

void KeyData::backToCentre() {
    // Leaving the panel ends a run: the other retrievals share its tree.
    cancelled();
    retrievalpanels::back(w_, w_.ui.keyDataPanel);
}

void KeyData::resetReport() {
    State& st = w_.st;
    st.reportLines = QVector<QString>(8001);
    st.reportLineCount = 0;
    st.reportHitCount = 0;
    st.reportComplete = false;
}

void KeyData::addLine(const QString& line) {
    State& st = w_.st;
    ++st.reportLineCount;
    // One empty entry always follows the last line: it ends the report.
    if (st.reportLines.size() < st.reportLineCount + 2)
        st.reportLines.resize(std::max<qsizetype>(st.reportLines.size() * 2, st.reportLineCount + 2));
    st.reportLines[st.reportLineCount] = line;
}

void KeyData::showProgress() {
    Controls& ui = w_.ui;
    tryStep([&] {
        G::set(ui.busyFrame, G::left(ui.contentFrame) + G::left(ui.leftPane) + G::width(ui.leftPane) / 2,
               G::height(ui.mainWindow) / 2, std::max(600, G::width(ui.rightPane) - 500), G::height(ui.busyFrame));
        G::setWidth(ui.busyBar, 100);
        ui.busyFrame->show();
        ui.busyFrame->raise();
    });
}

void KeyData::advanceProgress(int twips) {
    Controls& ui = w_.ui;
    tryStep([&] {
        if (G::width(ui.busyBar) < barLimit)
            G::setWidth(ui.busyBar, std::min(barLimit, G::width(ui.busyBar) + twips));
    });
}

void KeyData::coverMainBrowser(bool cover) {
    Controls& ui = w_.ui;
    tryStep([&] {
        if (cover) {
            G::set(ui.sourceBrowser, G::left(ui.documentBrowser), G::top(ui.documentBrowser),
                   G::width(ui.documentBrowser), G::height(ui.documentBrowser));
            browse(ui.sourceBrowser, placeholderPicture());
            ui.sourceBrowser->show();
            ui.sourceBrowser->raise();
            setBrowserVisible(ui.documentBrowser, false);
        } else {
            ui.sourceBrowser->hide();
            setBrowserVisible(ui.documentBrowser, true);
        }
    });
}

void KeyData::run() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // The run that is building goes on undisturbed; a report still going onto the page gives way.
    if (active_)
        return;
    const QString keyword = ui.keyDataKeyword->text();
    if (keyword.isEmpty())
        return;
    if (keyword.size() < 2) {
        widgets::Dialogs::message(oneCharacter, {}, widgets::Dialogs::Buttons::Ok, &w_);
        return;
    }
    stopShowing();
    letEventsRun();
    look::setTag(ui.highlightTimer, "no");
    st.extractionKeyword = keyword;

    const int saved = reportcache::find(savedEntries(ui.savedReportsList), keyword);
    if (saved >= 0) {
        restoreSaved(saved);
        return;
    }

    resetReport();
    st.extractionRunning = true;
    active_ = true;
    showProgress();
    ui.catalogueTree->clearNodes();
    retrievalpanels::showTree(w_, ui.keyDataPanel);
    st.highlightWords[0] = keyword;
    try {
        const QList<resultgroups::Group> groups = matchGroups(keyword, [&] {
            letEventsRun();
            advanceProgress(50);
        });
        resultgroups::addGroups(ui.catalogueTree, groups);
    } catch (const std::exception&) {
        logCaught();
        // A search database that cannot be read gives no groups from it.
    }
    look::setTag(ui.currentReportOption, QString());
    if (!active_) // stopped while the databases were read
        return;

    if (ui.catalogueTree->nodeCount() == 0) {
        active_ = false;
        st.extractionRunning = false;
        ui.busyFrame->hide();
        widgets::Dialogs::message(noMatch, {}, widgets::Dialogs::Buttons::Ok, &w_);
        return;
    }
    ui.catalogueTree->selectNode(1);
    st.reportLineCount = 0;
    const int room = G::width(ui.busyFrame) - G::width(ui.busyBar);
    st.progressStep = room > 0 ? std::max(1, room / ui.catalogueTree->nodeCount()) : 1;
    nextNode_ = 1;
    // One slice after another, with the window's events between them.
    ui.keyDataTimer->setInterval(sliceMs_ > 0 ? 0 : readingInterval);
    pending_ = false;

    browse(ui.documentBrowser, reportPage());
    retrievalpanels::open(w_, ui.keyDataPanel);
    retrievalpanels::showTree(w_, ui.keyDataPanel);
    coverMainBrowser(true);
    barStart_ = G::width(ui.busyBar);
    ui.keyDataTimer->start();
}

void KeyData::readRecord(const QString& number) {
    State& st = w_.st;
    const QString table = Router::tableFor(number);
    if (table.isEmpty())
        return;
    // The record's folder comes from the content database; nothing is started and the reading
    // history is left alone.
    jet::Connection& c = contentConnection();
    jet::Recordset rs;
    // Only the folder: the whole row carries the record's marks, kilobytes a record.
    rs.open("select link from " + table + "  where   xxbh='" + jet::quote(number) + "'", c);
    if (rs.recordCount() < 1)
        return;
    const QString link = rs.field("link");
    rs.close();
    if (link.size() <= 4 || !Router::safeName(link))
        return;
    const QString path = st.contentFolder + "\\" + link + "\\" + store::layout::documentFileName(number);
    reader_->navigate(path);
    pending_ = true;
}

void KeyData::recordComplete() {
    if (!pending_)
        return;
    pending_ = false;
    State& st = w_.st;
    reportlines::collectPassages(reader_->htmlDocument(), st.extractionKeyword, [&](const QString& text) {
        addLine(reportlines::passage(text));
        ++st.reportHitCount;
    });
}

void KeyData::tick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (st.workBrowserIsSource)
        return;
    if (!active_) {
        ui.keyDataTimer->stop();
        return;
    }
    tryStep([&] { ui.searchCountStrip->hide(); });
    // A record whose document-complete has not come yet is read now, before the next heading.
    tryStep([&] { recordComplete(); });
    widgets::CatalogueTree* tree = ui.catalogueTree;
    // As many nodes as a slice of time holds: the window's events, the cancel among them, run between
    // slices, so the run goes as fast as the machine reads without freezing the window.
    QElapsedTimer slice;
    slice.start();
    do {
        if (nextNode_ < 1 || nextNode_ > tree->nodeCount()) {
            finish();
            return;
        }
        const int n = nextNode_++;
        const QString key = tree->node(n).key;
        st.currentKey = key;
        if (key.size() < 9) {
            addLine(reportlines::groupHeading(tree->node(n).text));
        } else {
            st.currentKey = resultgroups::nodeNumber(key);
            addLine(reportlines::recordHeading(tree->node(n).text));
            tryStep([&] { readRecord(st.currentKey); });
            // The reading browser loads at once: its passages follow the heading without waiting a turn.
            tryStep([&] { recordComplete(); });
        }
    } while (slice.elapsed() < sliceMs_);
    tryStep([&] { tree->selectNode(nextNode_ - 1); });
    showProgress(nextNode_ - 1, tree->nodeCount());
}

void KeyData::showProgress(int done, int total) {
    Controls& ui = w_.ui;
    // The bar goes on from where it stood when the stepping began by the share of nodes done, so that
    // a long run moves it visibly from its first nodes on.
    tryStep([&] {
        const int start = barStart_;
        const int room = std::max(0, std::min(barLimit, G::width(ui.busyFrame)) - start);
        const int width = start + int(qint64(room) * done / std::max(1, total));
        if (width > G::width(ui.busyBar))
            G::setWidth(ui.busyBar, std::min(barLimit, width));
    });
}

void KeyData::finish() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.keyDataTimer->stop();
    ui.keyDataTimer->setInterval(readingInterval);
    active_ = false;
    st.extractionRunning = false;
    st.reportLines.resize(st.reportLineCount + 2);
    st.reportLines[st.reportLineCount + 1].clear();
    st.reportComplete = true;
    st.reportCache[reportcache::latestRow] = currentReport();
    tryStep([&] { ui.busyFrame->hide(); });
    showReport(st.reportCache[reportcache::latestRow], false, reportcache::latestRow);
}

Report KeyData::currentReport() const {
    const State& st = w_.st;
    return Report{st.extractionKeyword, st.reportHitCount, st.reportLines, resultgroups::groupsOf(w_.ui.catalogueTree)};
}

void KeyData::showReport(const Report& report, bool rebuildTree, int cacheRow) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    stopShowing();
    shownRow_ = cacheRow;
    // Not what a cancelled run found: a double click cuts it at once.
    runCancelled_.invalidate();
    st.extractionKeyword = report.keyword;
    st.reportHitCount = report.hits;
    st.reportLines = report.lines;
    st.reportLineCount = std::max<qint32>(0, qint32(report.lines.size()) - 2);
    shown_ = report;
    tryStep([&] { ui.busyFrame->hide(); });
    if (rebuildTree) {
        tryStep([&] {
            ui.catalogueTree->clearNodes();
            resultgroups::addGroups(ui.catalogueTree, report.tree);
        });
    }
    // A fresh report page: its marker is where the report goes.
    tryStep([&] { browse(ui.documentBrowser, reportPage()); });
    coverMainBrowser(false);
    w_.highlighting().beginReport(report.keyword, report.hits, report.lines, reportWatch());
    if (w_.highlighting().reportShowing())
        startShowing();
    else
        shownWhole();
}

Highlighting::ReportWatch KeyData::reportWatch() {
    Highlighting::ReportWatch watch;
    watch.stepped = [this] {
        const Highlighting& h = w_.highlighting();
        if (showing_ && w_.ui.busyFrame->isVisible())
            showProgress(h.reportLinesShown(), std::max(1, h.reportLinesTotal()));
    };
    // Over by itself, or given up for another page or report: not by stopShowing, which has seen to it.
    watch.ended = [this] {
        if (!showing_)
            return;
        showing_ = false;
        shownWhole();
    };
    return watch;
}

void KeyData::startShowing() {
    Controls& ui = w_.ui;
    // A long report goes onto the page a part a turn, with the bar starting again for it.
    showProgress();
    barStart_ = G::width(ui.busyBar);
    tryStep([&] { ui.refineResults->setEnabled(false); });
    showing_ = true;
    if (ui.keyDataPanel->isVisible())
        retrievalpanels::showTree(w_, ui.keyDataPanel);
}

void KeyData::setSliceMs(int ms) {
    sliceMs_ = ms;
    w_.highlighting().setReportSliceMilliseconds(std::max(ms, 1) * 2);
}

void KeyData::showTick() {
    if (showing_)
        w_.highlighting().stepReport();
}

void KeyData::stopShowing() {
    showing_ = false;
    w_.highlighting().abandonReport();
}

void KeyData::shownWhole() {
    Controls& ui = w_.ui;
    tryStep([&] { ui.busyFrame->hide(); });
    tryStep([&] { ui.refineResults->setEnabled(ui.catalogueTree->nodeCount() > 0); });
    if (ui.keyDataPanel->isVisible())
        retrievalpanels::showTree(w_, ui.keyDataPanel);
}

void KeyData::keepShownLines(int count) {
    State& st = w_.st;
    // The report the user stopped is what the page holds: that is what is saved and shown again, under
    // the heading it was shown with.
    st.reportLines.resize(count + 2);
    st.reportLines[count + 1].clear();
    st.reportLineCount = count;
    shown_.lines = st.reportLines;
    if (shownRow_ == reportcache::latestRow)
        st.reportCache[reportcache::latestRow].lines = st.reportLines;
}

void KeyData::restoreSaved(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    look::setTag(ui.currentReportOption, QString::number(index));
    const Report report = st.reportCache.value(index);
    st.reportCache[reportcache::latestRow] = report;
    st.extractionRunning = false;
    st.reportComplete = true;
    retrievalpanels::open(w_, ui.keyDataPanel);
    showReport(report, true, reportcache::latestRow);
    retrievalpanels::showTree(w_, ui.keyDataPanel);
}

void KeyData::cancelled() {
    Controls& ui = w_.ui;
    if (!active_) {
        // The rest of the click or double click that stopped a run (a release, the second click, the bar's
        // frame hearing it too) leaves what the run found going onto the page.
        if (runCancelled_.isValid() && runCancelled_.elapsed() <= QApplication::doubleClickInterval())
            return;
        // While a report goes onto the page: it ends at the lines shown, and the window is free at once.
        if (showing()) {
            const int shownLines = w_.highlighting().reportLinesShown();
            if (w_.highlighting().truncateReport())
                keepShownLines(shownLines);
            tryStep([&] { ui.busyFrame->hide(); });
        }
        return;
    }
    State& st = w_.st;
    active_ = false;
    pending_ = false;
    runCancelled_.start();
    reader_->stop();
    tryStep([&] { ui.keyDataTimer->stop(); });
    tryStep([&] { ui.keyDataTimer->setInterval(readingInterval); });
    st.extractionRunning = false;
    // What was found so far is shown, but it is not a finished report: it cannot be saved.
    st.reportLines.resize(st.reportLineCount + 2);
    st.reportLines[st.reportLineCount + 1].clear();
    tryStep([&] { browse(ui.documentBrowser, reportPage()); });
    coverMainBrowser(false);
    shown_ = currentReport();
    shownRow_ = -1;
    st.reportComplete = false;
    tryStep([&] { ui.busyFrame->hide(); });
    w_.highlighting().beginReport(st.extractionKeyword, st.reportHitCount, st.reportLines, reportWatch());
    // The bar stays away: the user asked to stop waiting, and the page fills behind it.
    if (w_.highlighting().reportShowing()) {
        startShowing();
        tryStep([&] { ui.busyFrame->hide(); });
    }
}

void KeyData::stopRun() {
    if (showing()) {
        stopShowing();
        tryStep([&] { w_.ui.busyFrame->hide(); });
    }
    if (!active_)
        return;
    Controls& ui = w_.ui;
    active_ = false;
    pending_ = false;
    reader_->stop();
    tryStep([&] { ui.keyDataTimer->stop(); });
    tryStep([&] { ui.keyDataTimer->setInterval(readingInterval); });
    tryStep([&] { ui.busyFrame->hide(); });
    coverMainBrowser(false);
    w_.st.extractionRunning = false;
    w_.st.reportComplete = false;
}

void KeyData::refine() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (active_ || ui.catalogueTree->nodeCount() == 0)
        return;
    const QString keyword = ui.keyDataKeyword->text().trimmed();
    if (keyword.isEmpty())
        return;
    if (keyword.size() < 2) {
        widgets::Dialogs::message(oneCharacter, {}, widgets::Dialogs::Buttons::Ok, &w_);
        return;
    }
    QSet<QString> keep;
    for (const keydatasql::Source& s : keydatasql::sources()) {
        const QString table = keydatasql::sourceTable(Program::instance().dataRoot, s, jet::Passwords::instance().main);
        jet::Recordset rs;
        rs.open(keydatasql::anyMatches(table, keyword), searchConnection());
        for (; !rs.eof(); rs.moveNext())
            keep.insert(rs.field(0));
    }
    const QList<resultgroups::Group> kept = resultgroups::refine(resultgroups::groupsOf(ui.catalogueTree), keep);
    if (kept.isEmpty()) {
        widgets::Dialogs::message(noMatch, {}, widgets::Dialogs::Buttons::Ok, &w_);
        return;
    }
    ui.catalogueTree->clearNodes();
    resultgroups::addGroups(ui.catalogueTree, kept);
    shown_.tree = kept;
    st.highlightWords[1] = keyword;
    retrievalpanels::showTree(w_, ui.keyDataPanel);
}

void KeyData::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.openKeyDataExtraction, &QPushButton::clicked, ui.mainWindow, guarded([this] { openPanel(); }));
    QObject::connect(ui.backFromKeyData, &QPushButton::clicked, ui.mainWindow, guarded([this] { backToCentre(); }));
    QObject::connect(ui.runExtraction, &QPushButton::clicked, ui.mainWindow, guarded([this] { run(); }));
    QObject::connect(ui.keyDataKeyword, &QLineEdit::returnPressed, ui.mainWindow, guarded([this] { run(); }));
    QObject::connect(ui.refineResults, &QPushButton::clicked, ui.mainWindow, guarded([this] { refine(); }));
    QObject::connect(ui.keyDataTimer, &QTimer::timeout, ui.mainWindow, guarded([this] { tick(); }));
    QObject::connect(reader_.get(), &ReadingBrowser::documentComplete, ui.mainWindow,
                     guarded([this] { recordComplete(); }));
}

} // namespace reader

/*
 * The Router turns an information number into a shown document. tableFor picks the number's table,
 * and openRecord reads the record through the shared connection and the window's main record set.
 * openRecord then records the visit, sets the document buttons, and either browses the page or
 * starts the lesson video, telling the notes when the record is on screen. Catalogue clicks
 * (treeClick, then nodeClick) and links inside documents (openLink) all end in route. The state
 * they share in w_.st includes currentCode, currentTitle, the history arrays, and shownCode and
 * shownLocation.
 */
#include "router.h"

#include "browsing.h"
#include "failures.h"
#include "jet/connection.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "notecoding.h"
#include "notes.h"
#include "program.h"
#include "readinghistory.h"
#include "search/resultgroups.h"
#include "store/layout.h"
#include "treebuilders.h"
#include "usersql.h"
#include "viewer.h"
#include "widgets/cataloguetree.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reader {

QString Router::tableFor(const QString& number) {
    // As the statements name them: jszx through the main database, the modules bare, the others after a blank.
    const QString table = usersql::centreTable(number);
    // jszx is named through the main database's external reference; every other table is used by
    // its bare name.
    if (table == "jszx")
        return Program::instance().mainTableReference(table);
    if (table.isEmpty() || table == "study" || table == "works")
        return table;
    return " " + table;
}

void Router::recordVisit(QString (&codes)[2][31], qint16& position, const QString& number, const QString& title) {
    // From position 29 onward, every entry moves down one column and column 0 is lost. The new
    // entry then goes to column 30. Example: position 29 moves columns 1 to 30 into 0 to 29 and
    // writes at 30; position 5 simply writes at 6.
    if (position >= 29) {
        for (int i = 1; i <= 30; ++i) {
            codes[0][i - 1] = codes[0][i];
            codes[1][i - 1] = codes[1][i];
        }
        position = 30;
    } else {
        ++position;
    }
    codes[0][position] = number;
    codes[1][position] = title;
}

void Router::keepShown(const QString& number) {
    // The browser's location at routing time is kept, so shownRecord can later tell whether the
    // user has browsed away.
    w_.st.shownCode = number;
    w_.st.shownLocation = w_.ui.documentBrowser->locationPath();
}

QString Router::shownRecord() const {
    const State& st = w_.st;
    // Empty once the browser's location path differs from the one kept at routing, e.g. after a
    // link the browser followed itself.
    if (st.shownCode.isEmpty() || w_.ui.documentBrowser->locationPath() != st.shownLocation)
        return {};
    return st.shownCode;
}

bool Router::safeName(const QString& name) {
    // Rejecting separators, the colon of a drive and the dot names keeps folder + name inside the
    // parent folder.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('\\') && !name.contains('/') &&
           !name.contains(':');
}

void Router::setDocumentButton(int index, const QString& value) {
    QPushButton* b = w_.ui.documentButtons[index];
    look::setTag(b, value);
    // The button keeps the field's value as its tag and is disabled when the record leaves that
    // field empty.
    b->setEnabled(!value.isEmpty());
}

void Router::openRecord(const QString& number) {
    State& st = w_.st;
    Controls& ui = w_.ui;
    Program& p = Program::instance();
    // These guards return before anything changes: an empty number, a number without a centre
    // table, or the notes refusing to let the user leave.
    if (number.isEmpty())
        return;
    const QString table = tableFor(number);
    if (table.isEmpty())
        return;
    if (!w_.notes().mayLeave(number))
        return;
    jet::Connection& c = p.connection();
    // Unlike connectionOn, this always closes the connection and opens it again on the main
    // database.
    if (c.isOpen())
        c.close();
    c.open(p.mainConnectionString());
    // The window's shared record set is closed before reuse and closed again once the routing is
    // done.
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    rs.open("select * from " + table + "  where   xxbh='" + jet::quote(number) + "'", c);
    // The visit is recorded before the record is looked up, so a number without a record still
    // enters the history. It is not recorded while back/forward routes a history column, so
    // stepping does not rewrite the history. The title is whatever the caller put in
    // st.currentTitle.
    if (!st.navigatingHistory)
        ReadingHistory::visit(st.historyCodes, st.historyPosition, st.historyCursor, number, st.currentTitle);
    if (rs.recordCount() >= 1) {
        // The prefix kept is the number's first six characters.
        st.currentPrefix = number.left(6);
        setDocumentButton(3, rs.field("bb"));
        setDocumentButton(2, rs.field("nycd"));
        setDocumentButton(1, rs.field("cc"));
        // The note is decoded with the record's xxbh; when decoding yields nothing, the note is
        // empty.
        const QString note = notecoding::decode(rs.field("bz"), rs.field("xxbh")).value_or(QString());
        const QString name = rs.field("name").trimmed();
        const QString link = rs.field("link");
        // A link of four characters or fewer shows no document and leaves documentPath as it was.
        if (link.size() > 4) {
            try {
                // The path is cleared first, so a link rejected by safeName leaves documentPath
                // empty.
                st.documentPath.clear();
                // The folder name comes from the database: it must not lead out of the content folder.
                if (safeName(link)) {
                    const QString folder = st.contentFolder + "\\" + link + "\\";
                    // For a lesson, the path and the shown record are set before the video starts;
                    // the browser keeps its page.
                    if (store::layout::isLessonEntry(number)) {
                        // The lesson plays in a program of its own; the shown document stays.
                        const QString lesson = folder + store::layout::lessonFileName(number);
                        st.documentPath = lesson;
                        keepShown(number);
                        w_.viewer().startVideo(lesson);
                    } else {
                        // A page, or the interface centre's picture.
                        const QString path = folder + store::layout::documentFileName(number);
                        // A page counts as shown only when browse succeeds, but documentPath takes
                        // the path either way.
                        if (browse(ui.documentBrowser, path))
                            keepShown(number);
                        st.documentPath = path;
                    }
                }
            } catch (...) {
                logCaught();
                // A document that cannot be shown leaves the viewer its fallback.
            }
        }
        // Source code is extracted for every found record, whether or not a document was shown.
        w_.viewer().extractSourceCode();
        // The notes hear of the record only while it is the one on screen, so a failed browse or
        // an unsafe link tells them nothing.
        if (shownRecord() == number) {
            w_.notes().recordShown(number, !note.isEmpty());
            w_.notes().opened(number, name, note);
        }
    }
    rs.close();
    // The auto-run timer restarts only in mode 0. The highlight timer restarts on every routing
    // that passes the guards, even when no record is found.
    if (st.autoRunMode == 0)
        ui.autoRunTimer->start();
    ui.highlightTimer->start();
}

void Router::route(const QString& number) {
    try {
        openRecord(number);
    } catch (...) {
        logCaught();
        // The routing stops; the previous document stays.
        w_.mainRecords->close();
    }
}

QString Router::linkNumber(const QString& path) {
    // The file name is taken after the last separator of either kind. Example:
    // "C:\docs\012345670001.htm" gives "012345670001" (12 digits, 8 + 4) when its centre is known.
    // "1234567.htm" fails the length rule.
    const QString file = path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    if (!file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return {};
    const QString number = file.chopped(4);
    if (number.size() < 8 || (number.size() - 8) % 4 != 0)
        return {};
    // isDigit also accepts non-ASCII digits, all of which lie above '9'; the second test keeps
    // only 0 to 9.
    for (QChar c : number)
        if (!c.isDigit() || c.unicode() > '9')
            return {};
    return tableFor(number).isEmpty() ? QString() : number;
}

void Router::selectInCatalogue(const QString& number) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    w_.trees().openBranchesTo(number);
    // The number's ancestors are tried by chopping four digits at a time down to eight, with "l"
    // before "m" at each length. Example: a 12-digit number tries l+12, m+12, l+8 and m+8.
    // findKey's 0 means no such node.
    for (QString n = number; n.size() >= 8; n.chop(4)) {
        for (const char* letter : {"l", "m"}) {
            if (const int node = tree->findKey(letter + n)) {
                tree->selectNode(node);
                w_.st.currentKey = tree->node(node).key;
                return;
            }
        }
    }
}

bool Router::openLink(const QString& path) {
    const QString number = linkNumber(path);
    if (number.isEmpty())
        return false;
    State& st = w_.st;
    Controls& ui = w_.ui;
    // A link stops the auto-run and scrolling just as a catalogue click does.
    ui.autoRunTimer->stop();
    st.scrollStep = 0;
    ui.searchCountStrip->hide();
    // The history keeps the title the catalogue would have given.
    QString title;
    // A failed title lookup is logged and routing goes on with an empty title.
    try {
        Program& p = Program::instance();
        jet::Connection& c = p.connection();
        if (c.isOpen())
            c.close();
        c.open(p.mainConnectionString());
        jet::Recordset rs;
        rs.open("select name from " + tableFor(number) + "  where   xxbh='" + jet::quote(number) + "'", c);
        if (rs.recordCount() >= 1)
            title = rs.field("name").trimmed();
        rs.close();
    } catch (...) {
        logCaught();
    }
    // The title must be set before route, because openRecord records the visit with
    // st.currentTitle.
    st.currentTitle = title;
    st.currentCode = number;
    route(number);
    selectInCatalogue(number);
    ui.restoreThumbnails->hide();
    if (ui.highlightModes[0]->isChecked())
        setBrowserVisible(ui.documentBrowser, true);
    // True even when the routing failed, so the browser never follows a store link itself.
    return true;
}

void Router::nodeClick(int node) {
    State& st = w_.st;
    Controls& ui = w_.ui;
    widgets::CatalogueTree* tree = ui.catalogueTree;
    Q_UNUSED(node)
    ui.autoRunTimer->stop();
    st.scrollStep = 0;
    // The node argument is unused; the tree's selection is read instead.
    const int selected = tree->selectedNode();
    if (selected <= 0)
        return;
    // Every click toggles the node's expansion, even when clicks do not open documents.
    tree->setNodeExpanded(selected, !tree->isNodeExpanded(selected));
    if (!st.clickOpens)
        return;
    ui.searchCountStrip->hide();
    const QString key = tree->node(selected).key;
    st.currentKey = key;
    // The key's first letter picks the action: l, m and n route a record; k opens an auxiliary
    // item; any other letter shows the tree's tooltip in the ticker.
    const QChar letter = key.isEmpty() ? QChar() : key.at(0);
    const bool quickMarking = ui.highlightModes[0]->isChecked();
    if (letter == 'l' || letter == 'm' || letter == 'n') {
        st.currentTitle = tree->node(selected).text;
        st.currentCode = resultgroups::nodeNumber(key);
        route(st.currentCode);
        ui.restoreThumbnails->hide();
        if (quickMarking)
            setBrowserVisible(ui.documentBrowser, true);
        return;
    }
    if (letter == 'k') {
        st.currentTitle = tree->node(selected).text;
        // An auxiliary item is read again only when its key differs from the one opened last; a
        // repeated click only hides the thumbnails and scrolls.
        if (key != st.lastOpenedKey) {
            st.lastOpenedKey = key;
            if (quickMarking)
                setBrowserVisible(ui.documentBrowser, false);
            // The auxiliary item's number is its key without the letter.
            st.currentCode = key.mid(1);
            jet::Recordset& rs = *w_.mainRecords;
            try {
                rs.close();
                // This query uses the shared connection as the last routing left it, without
                // reopening it.
                rs.open("select * from " + TreeBuilders::auxiliaryItemTable() + " where  xxbh ='" +
                            jet::quote(st.currentCode) + "'",
                        Program::instance().connection());
                if (rs.recordCount() >= 1) {
                    const QString file = rs.field("bz");
                    const QString path =
                        store::layout::programPath(Program::instance().dataRoot, store::layout::personalFolder) + "\\" +
                        file;
                    if (safeName(file)) {
                        // A jblb ending in '1' shows the file in the document browser. Any other
                        // value shows it in the work browser and puts the blank picture in the
                        // document browser.
                        if (rs.field("jblb").endsWith('1')) {
                            browse(ui.documentBrowser, path);
                            setBrowserVisible(ui.documentBrowser, true);
                        } else {
                            browse(ui.workBrowser, path);
                            browse(ui.documentBrowser, store::layout::programPath(Program::instance().documentRoot,
                                                                                  store::layout::blankPicture));
                        }
                    }
                }
                rs.close();
            } catch (...) {
                logCaught();
                rs.close();
            }
        }
        ui.restoreThumbnails->hide();
        if (quickMarking) {
            // The first call scrolls to the end and the second, just as far back, returns to the
            // top.
            w_.viewer().scrollBy(0, 2000000);
            w_.viewer().scrollBy(0, -2000000);
            setBrowserVisible(ui.documentBrowser, true);
        }
        return;
    }
    // The tooltip is padded with 46 blanks before it goes into the ticker, which tickerOn turns
    // on.
    ui.tickerLabel->setText(tree->toolTip() + QString(46, ' '));
    st.tickerOn = true;
}

void Router::treeClick() {
    State& st = w_.st;
    Controls& ui = w_.ui;
    look::setTag(ui.highlightTimer, "yes");
    ui.autoRunTimer->stop();
    // The auto-run mode goes back to 0 only while the auto-scroll box is checked. Either way the
    // run stops and its button caption is reset.
    if (ui.autoScrollBox->isChecked())
        st.autoRunMode = 0;
    ui.autoRunButton->setText("自动执行");
    st.autoRunning = false;
    if (ui.sourceCodeBox)
        ui.sourceCodeBox->hide();
    const int selected = ui.catalogueTree->selectedNode();
    if (selected > 0)
        st.currentKey = ui.catalogueTree->node(selected).key;
    // The highlighted module tile is restored on each tree click and on each mouse move over the
    // tree.
    w_.modules().restoreTile();
    // The thumbnail page has something to show only for a node with children.
    ui.thumbnailsButton->setEnabled(selected > 0 && !ui.catalogueTree->node(selected).children.isEmpty());
}

void Router::treeMouseMove() {
    w_.modules().restoreTile();
}

void Router::connectControls() {
    Controls& ui = w_.ui;
    // The click reaches the tree first, then the node: the tree click stops the run, the node click routes.
    QObject::connect(ui.catalogueTree, &widgets::CatalogueTree::nodeClicked, ui.mainWindow, [this](int node) {
        try {
            treeClick();
            nodeClick(node);
        } catch (...) {
            logCaught();
        }
    });
    // On an error the handler still reports the link as handled, so the browser does not follow it
    // after a failed routing.
    ui.documentBrowser->setLinkHandler([this](const QString& path) {
        try {
            return openLink(path);
        } catch (...) {
            logCaught();
            return true;
        }
    });
    // The two boxes only mirror their state into flags; nodeClick reads clickOpens on the next
    // click.
    QObject::connect(ui.clickRunsBox, &QCheckBox::toggled, ui.mainWindow, [this](bool on) { w_.st.clickOpens = on; });
    QObject::connect(ui.manualExpandBox, &QCheckBox::toggled, ui.mainWindow,
                     [this](bool on) { w_.st.manualExpand = on; });
}

} // namespace reader

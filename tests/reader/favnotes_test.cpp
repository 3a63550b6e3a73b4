/*
 * Drives the reader's main window through its favourites and notes panels and checks each outcome
 * both on screen and in the databases themselves. Store reads and writes a store through the jet
 * layer beside the reader, Locker holds SQLite locks as another program would, and integrity runs
 * SQLite's own check. Before each test, init empties the favourites, clears every note and starts
 * a window under a DialogScript that records any dialog no test expected. cleanup closes all
 * windows and fails the test if such a dialog appeared. main either runs the suite or, with
 * FAVNOTES_WRITE_LOOP set, becomes the writeLoop child that the kill test starts and kills.
 */
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/drivetable.h"
#include "reader/favourites.h"
#include "reader/mainwindow.h"
#include "reader/notecoding.h"
#include "reader/notes.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/titlesearch.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

using namespace reader;
using widgets::DialogScript;
using Answer = widgets::Dialogs::Answer;

namespace {

const QString& mainDb = store::layout::mainDatabase;
const QString& favouritesDb = store::layout::favouritesDatabase;
// Dialog texts are compared whole, so these must match the reader's messages character for
// character.
const QString favouritesUnavailable = "收藏数据库无法打开或写入,收藏没有改变!!";
const QString notesUnavailable = "心得数据无法读取或写入,心得没有改变!!";
const QString namePrompt = "请输入要收藏的内容名称";

struct Record {
    QString number;
    QString title;
};

// The ways a note's panel or page goes away.
enum class Path { PageTop, Favourites, Copy, SwitchLayout, CloseButton, Catalogue, Back, Search, CloseWindow };

// Direct access to a database of a store, beside the reader: what is really on disk.
class Store {
public:
    // Slashes become backslashes, so the jet connection string always gets a Windows-style path
    // whatever separators the layout constants use.
    Store(const QString& appFolder, const QString& relative, const QString& password) {
        QString path = appFolder + "\\" + relative;
        path.replace('/', '\\');
        db_.open(jet::connectionString(path, password));
    }
    // Reads every row of the result and the listed fields of each, in order. A NULL field comes
    // back as the text "<null>", which is what bzOf yields for a row without a note.
    QList<QStringList> rows(const QString& sql, const QStringList& fields) {
        jet::Recordset rs;
        rs.open(sql, db_);
        QList<QStringList> out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (const QString& f : fields)
                row << (rs.isNull(f) ? QString("<null>") : rs.field(f));
            out << row;
        }
        return out;
    }
    QString value(const QString& sql, const QString& field) {
        const auto all = rows(sql, {field});
        return all.isEmpty() ? QString("<none>") : all.first().first();
    }
    void execute(const QString& sql) { db_.execute(sql); }

private:
    jet::Connection db_;
};

// A raw SQLite handle that holds a lock on a database as another program would.
class Locker {
public:
    // begin is the statement that opens the transaction, such as "begin exclusive" or "begin
    // immediate". ok() reports whether it succeeded, together with the write in the immediate
    // case. The transaction stays open, and so holds its lock, until the destructor runs.
    Locker(const QString& hostPath, const char* begin) {
        sqlite3_open_v2(hostPath.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        // A write lock is taken at the first write; an exclusive one at once.
        if (ok_ && QByteArray(begin).contains("immediate"))
            ok_ = sqlite3_exec(db_, "create table if not exists locker (x)", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() {
        // The rollback ends the transaction and undoes the locker table the immediate case
        // created, so the database is left as it was found.
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

QString integrity(const QString& hostPath) {
    sqlite3* db = nullptr;
    QString result = "<cannot open>";
    if (sqlite3_open_v2(hostPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

QString failures(const DialogScript& script) {
    // Puts one failure per line, for the messages of QVERIFY2.
    return script.failures().join("\n");
}

// The first n records of a centre table that have a document, in number order.
QList<Record> documents(const QString& appFolder, const QString& table, int n) {
    Store store(appFolder, mainDb, jet::Passwords::instance().main);
    QList<Record> out;
    // Only rows whose link holds more than four characters are taken, in number order. When the
    // table has fewer than n, fewer come back, so tests that need a count check the size
    // themselves.
    for (const QStringList& row :
         store.rows("select xxbh, name from " + table + " where len(link)>4 order by xxbh", {"xxbh", "name"})) {
        if (out.size() == n)
            break;
        out << Record{row[0], row[1]};
    }
    return out;
}

} // namespace

// Each private slot is one test run between init and cleanup. The helpers act as a user would,
// with mouse clicks, key clicks and input-method commits, and then process events so the window
// settles before the checks.
class FavNotesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;
    // Set by init and cleared in cleanup. favouritesAndNotesSurviveARestart points it at a second
    // window started on the same store.
    MainWindow* w = nullptr;
    // Answers any dialog a test did not script, so that it fails instead of waiting for a user.
    std::unique_ptr<DialogScript> unscripted;

    // Each call builds a new Store and opens a new connection, so what it reads is what lies on
    // disk at that moment. Both databases use the main password.
    Store mainStore() { return Store(fx->appFolder(), mainDb, jet::Passwords::instance().main); }
    Store favouritesStore() { return Store(fx->appFolder(), favouritesDb, jet::Passwords::instance().main); }
    QList<Record> docs(const QString& table, int n) { return documents(fx->appFolder(), table, n); }

    // Stops the window's four timers so none of them fires between an action and the checks after
    // it. route, clickListRow, chooseNote, click and clickNode call it after processing events.
    void quiet() {
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
    }
    // Opens a record by number through the router and lets the events it queued run before the
    // timers are stopped.
    void route(const QString& number) {
        w->router().route(number);
        QCoreApplication::processEvents();
        quiet();
    }
    // An index into the toolbar entries. In these tests 0 goes back, 2 copies, 3 opens the
    // favourites panel, 5 the notes panel, 6 goes to the page top and 7 switches layout.
    void toolbar(int entry) {
        QTest::mouseClick(w->ui.toolbarEntries[entry], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void clickListRow(int row) {
        QListWidget* list = w->ui.favouritesList;
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport at its
        // centre. In these tests this selects the row and opens its record.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::processEvents();
        quiet();
    }
    // Picks entry index of the notes list as a user does: open the list, click the entry.
    void chooseNote(int index) {
        QComboBox* combo = w->ui.notesList;
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The popup opens and closes through the event loop, so both states are polled with
        // QTRY_VERIFY rather than checked at once.
        QTRY_VERIFY(view->isVisible());
        const QRect rect = view->visualRect(combo->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(!view->isVisible());
        QCoreApplication::processEvents();
        quiet();
    }
    void click(QPushButton* button) {
        // A hidden or disabled button fails here, named by its object name, rather than at some
        // later check the click did not bring about.
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        quiet();
    }
    // Keeps the record on screen under name; expectations of the name box come from the caller.
    void addFavourite(const QString& name) {
        DialogScript script;
        script.expectInput(namePrompt, name);
        click(w->ui.addFavourite);
        QVERIFY2(script.ok(), qPrintable(failures(script)));
        // titles() must hold exactly one entry, so the name prompt was the only dialog the add
        // showed and no refusal followed it.
        QCOMPARE(script.titles(), QStringList{"OrvaneDexlore"});
    }
    // Saves text as the note (a null text: what is typed in the editor).
    void saveNote(const QString& text) {
        DialogScript script;
        script.expectMessage("已添加成功!!");
        // A null text leaves the editor as it is, which thePanelAlwaysNamesTheRecordOnScreen uses
        // after an input-method commit. An empty but non-null text would be written.
        if (!text.isNull())
            w->ui.noteText->setPlainText(text);
        click(w->ui.addNote);
        QVERIFY2(script.ok(), qPrintable(failures(script)));
    }
    // Through the panels: the first record kept as a favourite, a note on the second.
    void keepFirstAnnotateSecond(const QList<Record>& records, const QString& favourite, const QString& note) {
        // Needs at least two records: the first is kept as a favourite through the favourites
        // panel, and the second gets a note through the notes panel.
        route(records[0].number);
        toolbar(3);
        addFavourite(favourite);
        route(records[1].number);
        toolbar(5);
        saveNote(note);
    }
    // Types text as an input method commits it (key events carry no Chinese characters).
    static void type(QWidget* editor, const QString& text) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent delivers the commit synchronously, and every caller gives the editor focus
        // first.
        QCoreApplication::sendEvent(editor, &commit);
    }
    // Opens a record of the catalogue shown as a user does, with a click on its node.
    void clickNode(const QString& number) {
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // A record's catalogue key is "m" plus its number, and only a positive node counts as
        // found. ensureNodeVisible runs first so that visualRect gives a rectangle that can be
        // clicked.
        const int node = tree->findKey("m" + number);
        QVERIFY2(node > 0, qPrintable("no node for " + number));
        tree->ensureNodeVisible(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(tree->catalogueModel()->indexOf(node)).center());
        QCoreApplication::processEvents();
        quiet();
    }
    QStringList listTexts() const {
        QStringList out;
        for (int i = 0; i < w->ui.favouritesList->count(); ++i)
            out << w->ui.favouritesList->item(i)->text();
        return out;
    }
    QStringList comboTexts() const {
        QStringList out;
        for (int i = 0; i < w->ui.notesList->count(); ++i)
            out << w->ui.notesList->itemText(i);
        return out;
    }
    QList<QStringList> favouriteRows() {
        // Rows come back in the table's order as name, title and number, the shape the tests
        // compare against.
        return favouritesStore().rows("select * from cellection", {"cellname", "name", "xxbh"});
    }
    QString bzOf(const QString& table, const QString& number) {
        return mainStore().value("select bz from " + table + " where xxbh = '" + number + "'", "bz");
    }
    // What lies on top at the middle of a widget, seen from the window.
    bool onTop(QWidget* widget) {
        // childAt finds the topmost widget at the centre point. The check passes when that widget
        // is the one asked about or lies inside it, so no sibling covers it there.
        QWidget* top = w->childAt(widget->mapTo(w, widget->rect().center()));
        return top && (top == widget || widget->isAncestorOf(top));
    }
    // The module switch reads a centre through the shared connection by its plain name.
    void moduleSwitchWorks() {
        // Module entries 3 and 2 must each build a non-empty catalogue. Tests call this at their
        // end, after their writes, and anUnusableDatabaseChangesNothing calls it while the locks
        // are still held.
        QTest::mouseClick(w->ui.moduleEntries[3], Qt::LeftButton);
        QCoreApplication::processEvents();
        quiet();
        QVERIFY2(w->ui.catalogueTree->nodeCount() > 0, "the module switch built no catalogue");
        QTest::mouseClick(w->ui.moduleEntries[2], Qt::LeftButton);
        QCoreApplication::processEvents();
        quiet();
        QVERIFY2(w->ui.catalogueTree->nodeCount() > 0, "the module switch built no catalogue");
    }
    QString shownLocation() const { return w->ui.documentBrowser->locationPath(); }

private slots:
    // One fixture and its store serve every test, which is why init resets the data in place.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void init() {
        // Each test starts from a store without favourites and notes.
        favouritesStore().execute("delete from cellection");
        Store store = mainStore();
        for (const char* table : {"jmzx", "jszx", "slzx", "xmzx", "fazx", "spzx", "study", "works"}) {
            store.execute(QString("update %1 set bz = null where bz is not null").arg(table));
            store.execute(QString("delete from %1 where name like '测试%'").arg(table));
        }
        // The catch-all script exists before start, so a dialog shown during start-up is recorded.
        // If start fails, the dialogs shown explain why.
        unscripted = std::make_unique<DialogScript>();
        w = fx->start();
        QVERIFY2(w, qPrintable(unscripted->shown().join("; ")));
        quiet();
    }
    void cleanup() {
        // Windows are closed before the failures are read, so a dialog raised while closing, such
        // as an unsaved-note question, counts too.
        fx->closeAll();
        w = nullptr;
        const QString failed = failures(*unscripted);
        unscripted.reset();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void panelsOpenOverTheDocumentAndEveryToolbarActionHidesThem() {
        const auto jszx = docs("jszx", 1);
        route(jszx[0].number);
        QFrame* favourites = w->ui.favouritesPanel;
        QFrame* notes = w->ui.notesPanel;

        toolbar(3);
        QVERIFY(favourites->isVisible());
        QVERIFY(!notes->isVisible());
        QVERIFY(onTop(favourites));
        QVERIFY(onTop(w->ui.favouritesList));
        QCOMPARE(w->ui.addFavourite->text(), QString("添加新收藏"));
        QCOMPARE(w->ui.deleteFavourite->text(), QString("删除收藏"));
        QCOMPARE(w->ui.closeFavourites->text(), QString("关闭"));
        QVERIFY(w->ui.addFavourite->isEnabled());
        QVERIFY(!w->ui.deleteFavourite->isEnabled());
        // Over the document against its right edge, the toolbar free.
        const QRect browser = w->ui.documentBrowser->geometry();
        // The panel must lie inside the browser, with its left edge more than 100 px right of the
        // browser's left edge and its right edge within 40 px of the browser's right edge.
        QVERIFY(browser.contains(favourites->geometry()));
        QVERIFY(favourites->geometry().left() > browser.left() + 100);
        QVERIFY(browser.right() - favourites->geometry().right() < 40);
        QVERIFY(onTop(w->ui.toolbarFrame));

        toolbar(5);
        QVERIFY(!favourites->isVisible());
        QVERIFY(notes->isVisible());
        QVERIFY(onTop(notes));
        QVERIFY(browser.contains(notes->geometry()));
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->ui.noteTitle, w->ui.noteText, w->ui.notesList, w->ui.notesButtonOption,
                                             w->ui.addNote, w->ui.deleteNote, w->ui.closeNotes})
            QVERIFY2(c->isVisible() && notes->isAncestorOf(c) && onTop(c), qPrintable(c->objectName()));
        QVERIFY(w->ui.noteTitle->isReadOnly());
        QCOMPARE(w->ui.notesButtonOption->text(), QString("查询时是否显示心得查看按钮"));
        QCOMPARE(w->ui.addNote->text(), QString("添加开发心得"));

        // Every toolbar action hides both: here "页首" and "复制".
        toolbar(3);
        toolbar(6);
        QVERIFY(!favourites->isVisible() && !notes->isVisible());
        toolbar(5);
        {
            DialogScript script;
            // The copy action answers with this message, which has to be expected, and it hides
            // both panels as well.
            script.expectMessage("请单击“显现文档中的源程序”，然后选择复制内容,进行复制!!!");
            toolbar(2);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QVERIFY(!favourites->isVisible() && !notes->isVisible());

        // The panels' own close buttons; closing the favourites leaves "搜索" alone.
        toolbar(3);
        QVERIFY(w->ui.searchButton->isEnabled());
        click(w->ui.closeFavourites);
        QVERIFY(!favourites->isVisible());
        QVERIFY(w->ui.searchButton->isEnabled());
        toolbar(5);
        click(w->ui.closeNotes);
        QVERIFY(!notes->isVisible());
        moduleSwitchWorks();
    }

    // After "关闭" nothing stays highlighted that "删除收藏" would not delete; a name longer than
    // the list is wide can be read whole in its tip.
    void theFavouritesListAfterClosingAndItsLongNames() {
        const auto jszx = docs("jszx", 2);
        const QString longName = QString("一个很长很长的收藏名称").repeated(3);
        route(jszx[0].number);
        toolbar(3);
        addFavourite("短名");
        route(jszx[1].number);
        toolbar(3);
        addFavourite(longName);
        QListWidget* list = w->ui.favouritesList;
        // The long name is wider than its row or the viewport, so it is cut on screen and only the
        // tooltip carries it whole.
        QVERIFY(list->visualItemRect(list->item(1)).width() < list->fontMetrics().horizontalAdvance(longName) ||
                list->viewport()->width() < list->fontMetrics().horizontalAdvance(longName));
        QCOMPARE(list->item(1)->toolTip(), longName);
        QCOMPARE(list->item(0)->toolTip(), QString("短名"));

        clickListRow(0);
        QVERIFY(w->ui.deleteFavourite->isEnabled());
        QCOMPARE(list->selectedItems().size(), 1);
        toolbar(3);
        // Closing through the panel's own button clears the selection and the current row, and it
        // disables deleting.
        click(w->ui.closeFavourites);
        toolbar(3);
        QVERIFY(!w->ui.deleteFavourite->isEnabled());
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->currentRow(), -1);
        // Another toolbar action hides the panel and keeps the choice: the highlight and "删除收藏" agree.
        clickListRow(1);
        toolbar(6);
        toolbar(3);
        QCOMPARE(list->selectedItems().size(), 1);
        QVERIFY(w->ui.deleteFavourite->isEnabled());
    }

    void addingAFavouriteChecksNameDocumentAndEmptiness() {
        // Nothing is routed yet, so the browser shows the welcome picture and adding is refused
        // before any name prompt.
        const auto jszx = docs("jszx", 2);
        toolbar(3);
        // The welcome picture is no record.
        {
            DialogScript script;
            script.expectMessage("请选择要收藏的文件!!");
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        route(jszx[0].number);
        toolbar(3);
        addFavourite("甲");
        QCOMPARE(listTexts(), QStringList{"甲"});
        QCOMPARE(favouriteRows(), (QList<QStringList>{{"甲", jszx[0].title, jszx[0].number}}));

        struct Case {
            QString name;
            int document;
            QString message;
        };
        const Case refused[] = {
            {"乙", 0, "收藏文件已存在,请重新选择要收藏的文件!!"},
            // The name is checked before the document.
            {"甲", 0, "收藏名称已存在,请重新输入要收藏内容的名称!!"},
            {"甲", 1, "收藏名称已存在,请重新输入要收藏内容的名称!!"},
            {"", 1, "数据不能为空!!"},
        };
        // Each case reopens the panel on its document, answers the prompt with the name and
        // expects exactly one refusal. The list and the table must not change.
        for (const Case& c : refused) {
            route(jszx[c.document].number);
            toolbar(3);
            DialogScript script;
            script.expectInput(namePrompt, c.name).expectMessage(c.message);
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(c.name + ": " + failures(script)));
        }
        {
            DialogScript script;
            // Cancelling the prompt is refused like an empty name.
            script.expectInputCancelled(namePrompt).expectMessage("数据不能为空!!");
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QCOMPARE(listTexts(), QStringList{"甲"});
        QCOMPARE(favouriteRows().size(), 1);
        moduleSwitchWorks();
    }

    void theRecordOnScreenIsKeptHoweverItWasOpened() {
        const auto study = docs("study", 2);
        const auto jmzx = docs("jmzx", 1);
        const auto spzx = docs("spzx", 1);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // Open the first document through the tree, the second by number, then go back.
        const int node = tree->findKey("m" + study[0].number);
        QVERIFY(node > 0);
        // The node is selected and then clicked, so the record is opened by the tree's click
        // handling rather than by the router call the other records use.
        tree->selectNode(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(tree->catalogueModel()->indexOf(node)).center());
        quiet();
        QCOMPARE(w->st.currentCode, study[0].number);
        QCOMPARE(w->router().shownRecord(), study[0].number);
        route(study[1].number);
        toolbar(0); // 后退
        quiet();
        QVERIFY(shownLocation().endsWith(study[0].number + ".htm"));
        // With currentCode pointing at the second record, the favourite can only follow the page
        // the browser shows after going back.
        w->st.currentCode = study[1].number; // the tree's last click does not decide
        toolbar(3);
        addFavourite("回退后的文档");
        QCOMPARE(favouriteRows().last().last(), study[0].number);

        // A picture of the interface centre and a video record are kept as well.
        route(jmzx[0].number);
        toolbar(3);
        addFavourite("界面");
        QCOMPARE(favouriteRows().last().last(), jmzx[0].number);
        route(spzx[0].number);
        toolbar(3);
        addFavourite("视频");
        QCOMPARE(favouriteRows().last().last(), spzx[0].number);

        // An unknown prefix routes nothing: the record on screen stays the video's.
        route("1012711100");
        QCOMPARE(w->router().shownRecord(), spzx[0].number);
        // Once the browser shows something else (a search's welcome picture) no record is shown.
        w->ui.searchBox->setEditText(docs("jszx", 1)[0].title);
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        quiet();
        QCOMPARE(w->router().shownRecord(), QString());
        toolbar(3);
        {
            DialogScript script;
            script.expectMessage("请选择要收藏的文件!!");
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        // The refused add leaves the three favourites kept before it.
        QCOMPARE(favouriteRows().size(), 3);
    }

    void theSecondOfThreeOpensAndDeletesAlone() {
        const auto jszx = docs("jszx", 3);
        // The middle name carries single quotes, so its row is found only if the name is quoted
        // properly in the delete.
        const QStringList names = {"一", "x' or 'a'='a", "三"};
        for (int i = 0; i < 3; ++i) {
            route(jszx[i].number);
            toolbar(3);
            addFavourite(names[i]);
        }
        route(jszx[0].number);
        toolbar(3);
        QVERIFY(!w->ui.deleteFavourite->isEnabled());
        clickListRow(1);
        QCOMPARE(w->router().shownRecord(), jszx[1].number);
        QVERIFY(shownLocation().endsWith(jszx[1].number + ".htm"));
        QVERIFY(w->ui.deleteFavourite->isEnabled());

        // The quoted name deletes its own row only.
        click(w->ui.deleteFavourite);
        QCOMPARE(listTexts(), (QStringList{"一", "三"}));
        QCOMPARE(favouriteRows(),
                 (QList<QStringList>{{"一", jszx[0].title, jszx[0].number}, {"三", jszx[2].title, jszx[2].number}}));
        QVERIFY(!w->ui.deleteFavourite->isEnabled());
        clickListRow(0);
        QCOMPARE(w->router().shownRecord(), jszx[0].number);
        clickListRow(1);
        QCOMPARE(w->router().shownRecord(), jszx[2].number);
        // The document may be kept again now.
        route(jszx[1].number);
        toolbar(3);
        addFavourite("二");
        QCOMPARE(listTexts(), (QStringList{"一", "三", "二"}));
        moduleSwitchWorks();
    }

    void favouritesAndNotesSurviveARestart() {
        const auto jszx = docs("jszx", 2);
        keepFirstAnnotateSecond(jszx, "上次的收藏", "上次写下的开发心得内容");

        // A second window is started on the same store without restoring anything, so what it
        // lists comes from disk.
        w = fx->start();
        QVERIFY(w);
        quiet();
        route(jszx[0].number);
        toolbar(3);
        QCOMPARE(listTexts(), QStringList{"上次的收藏"});
        // The duplicate checks see the favourites of the earlier run.
        {
            DialogScript script;
            script.expectInput(namePrompt, "又一次").expectMessage("收藏文件已存在,请重新选择要收藏的文件!!");
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        clickListRow(0);
        QCOMPARE(w->router().shownRecord(), jszx[0].number);

        toolbar(5);
        QCOMPARE(comboTexts(), QStringList{jszx[1].title});
        // The record on screen, jszx[0], has no note, so no entry is chosen.
        QCOMPARE(w->ui.notesList->currentIndex(), -1);
        chooseNote(0);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("上次写下的开发心得内容"));
        QCOMPARE(w->ui.noteTitle->text(), jszx[1].title);
        QCOMPARE(w->router().shownRecord(), jszx[1].number);
    }

    void noteLengths_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        // Each row pairs a note length with the one message expected when saving it.
        QTest::newRow("8") << 8 << "请输入心得,心得至少要8个字符以上,220个字符以内!!";
        QTest::newRow("9") << 9 << "已添加成功!!";
        QTest::newRow("220") << 220 << "已添加成功!!";
        QTest::newRow("221") << 221 << "输入心得不能超过220个字符!!";
    }
    void noteLengths() {
        QFETCH(int, length);
        QFETCH(QString, message);
        const auto jszx = docs("jszx", 1);
        route(jszx[0].number);
        toolbar(5);
        // 0x5FC3 is one UTF-16 unit, so the length passed is the character count that is checked.
        const QString text = QString(length, QChar(0x5FC3));
        DialogScript script;
        script.expectMessage(message);
        w->ui.noteText->setPlainText(text);
        click(w->ui.addNote);
        QVERIFY2(script.ok(), qPrintable(failures(script)));
        const bool saved = message == "已添加成功!!";
        // A saved note is stored exactly as encode writes it, while a refused one leaves bz NULL.
        QCOMPARE(bzOf("jszx", jszx[0].number), saved ? notecoding::encode(text, jszx[0].number) : QString("<null>"));
        QCOMPARE(comboTexts(), saved ? QStringList{jszx[0].title} : QStringList{});
        // A saved note clears the editor; a refused one stays for the user to mend.
        QCOMPARE(w->ui.noteText->toPlainText(), saved ? QString() : text);
    }

    void theStoredExampleAndChoosingIt() {
        // The row numbered 1012103500, with a document of its own.
        const auto jszx = docs("jszx", 1);
        Store store = mainStore();
        const QString link = store.value("select link from jszx where xxbh = '" + jszx[0].number + "'", "link");
        // The document file is copied under the new number into the same link folder, so the
        // inserted row opens a real page.
        QVERIFY(QFile::copy(fx->file(store::layout::contentFolder + "/" + link + "/" + jszx[0].number + ".htm"),
                            fx->file(store::layout::contentFolder + "/" + link + "/1012103500.htm")));
        // The 测试 prefix in the name makes init remove this row before the next test.
        store.execute("insert into jszx (xxbh, name, link, eee) values ('1012103500', '测试示例记录', '" + link +
                      "', '1')");
        route("1012103500");
        toolbar(5);
        QCOMPARE(w->ui.noteTitle->text(), QString("测试示例记录"));
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());
        saveNote("abcdefghi");
        // On disk the value equals the worked example of the encoding tests: the text, then
        // 1012103500, then its length 10.
        QCOMPARE(bzOf("jszx", "1012103500"), QString("abcdefghi101210350010"));
        QCOMPARE(w->ui.noteTitle->text(), QString("测试示例记录"));
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());

        route(jszx[0].number);
        // While the panel is open, the router shows the note of every record it opens: none here.
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());
        QCOMPARE(w->ui.noteTitle->text(), jszx[0].title);
        chooseNote(0);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("abcdefghi"));
        QCOMPARE(w->ui.noteTitle->text(), QString("测试示例记录"));
        QCOMPARE(w->router().shownRecord(), QString("1012103500"));
        QVERIFY(shownLocation().endsWith("1012103500.htm"));

        // Saving again replaces the note and keeps the one entry.
        saveNote("another note text");
        QCOMPARE(bzOf("jszx", "1012103500"), QString("another note text101210350010"));
        QCOMPARE(comboTexts(), QStringList{"测试示例记录"});
        // noteCodes holds the one number, so replacing a note adds no second entry.
        QCOMPARE(w->st.noteCodes, QStringList{"1012103500"});
        moduleSwitchWorks();
    }

    void theListShowsWellFormedNotesByTableInOrder() {
        const auto jszx = docs("jszx", 7);
        const auto slzx = docs("slzx", 2);
        // Seven records are needed: six with notes and one for the deleted case.
        QCOMPARE(jszx.size(), 7);
        Store store = mainStore();
        const auto setBz = [&](const QString& table, const QString& number, const QString& bz) {
            // The value goes through jet::quote, so any quote inside a bz stays inside the
            // literal.
            store.execute("update " + table + " set bz = '" + jet::quote(bz) + "' where xxbh = '" + number + "'");
        };
        // Six jszx notes written out of number order: the list follows the table's own order.
        for (int i : {5, 0, 3, 1, 4, 2})
            setBz("jszx", jszx[i].number, notecoding::encode("技术中心的心得第" + QString::number(i), jszx[i].number));
        for (int i : {1, 0})
            setBz("slzx", slzx[i].number, notecoding::encode("实例中心的心得第" + QString::number(i), slzx[i].number));
        // Not notes: a deleted one, the value of another row, seven characters.
        setBz("jszx", jszx[6].number, "e");
        setBz("xmzx", docs("xmzx", 1)[0].number, notecoding::encode("别的记录的心得", jszx[0].number));
        // Both works rows share the number 12345. Only the eight-character value has text before
        // the number, so only that row is listed.
        store.execute("insert into works (xxbh, name, bz) values ('12345', '测试七个字符', '1234505')");
        // Eight characters, well formed for its row, is a note.
        store.execute("insert into works (xxbh, name, bz) values ('12345', '测试八个字符', 'a1234505')");

        toolbar(5);
        QStringList expected;
        for (int i = 0; i < 6; ++i)
            expected << jszx[i].title;
        // Six jszx entries by number, then both slzx entries, then the works row. The xmzx row
        // holds a value encoded for jszx[0], so it is not listed.
        expected << slzx[0].title << slzx[1].title << "测试八个字符";
        QCOMPARE(comboTexts(), expected);

        // Index 6 is the first entry after the six jszx ones, which is slzx[0].
        chooseNote(6);
        QCOMPARE(w->router().shownRecord(), slzx[0].number);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("实例中心的心得第0"));
        chooseNote(2);
        QCOMPARE(w->router().shownRecord(), jszx[2].number);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("技术中心的心得第2"));

        // A listed note whose row has lost it since.
        setBz("jszx", jszx[3].number, "e");
        {
            DialogScript script;
            script.expectMessage("心得不存在,请重新设置心得!!!");
            chooseNote(3);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        // A refused choice leaves the record on screen where it was.
        QCOMPARE(w->router().shownRecord(), jszx[2].number);
    }

    void deletingANoteFindsItsOwnRow_data() {
        QTest::addColumn<QString>("table");
        // The tables whose title-based lookups picked the wrong row or none at all.
        for (const char* t : {"jszx", "slzx", "spzx", "jmzx", "study"})
            QTest::newRow(t) << QString(t);
    }
    void deletingANoteFindsItsOwnRow() {
        QFETCH(QString, table);
        auto records = docs(table, 4);
        QCOMPARE(records.size(), 4);
        // Two of the records share a title.
        mainStore().execute("update " + table + " set name = '测试同名记录' where xxbh in ('" + records[0].number +
                            "', '" + records[1].number + "')");
        // The local copies follow the rename, so the expected titles and the delete question use
        // the shared title.
        records[0].title = records[1].title = "测试同名记录";
        const QStringList texts = {"第一条开发心得内容", "第二条开发心得内容", "第三条开发心得内容"};
        for (int i = 0; i < 3; ++i) {
            route(records[i].number);
            toolbar(5);
            saveNote(texts[i]);
        }
        QCOMPARE(comboTexts(), (QStringList{records[0].title, records[1].title, records[2].title}));

        // On a record without a note, no entry is chosen.
        route(records[3].number);
        QCOMPARE(w->ui.notesList->currentIndex(), -1);
        {
            DialogScript script;
            script.expectMessage("请选择要删除的心得!");
            click(w->ui.deleteNote);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        chooseNote(1);
        const QString question = "确实要删除心得吗 “" + records[1].title + "” ?";
        {
            DialogScript script;
            // Cancelling the question leaves the list with three entries and the row's value
            // unchanged.
            script.expectMessage(question, Answer::Cancel);
            click(w->ui.deleteNote);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QCOMPARE(comboTexts().size(), 3);
        QCOMPARE(bzOf(table, records[1].number), notecoding::encode(texts[1], records[1].number));
        {
            DialogScript script;
            script.expectMessage(question, Answer::Ok);
            click(w->ui.deleteNote);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        // A deleted note is stored as "e", which decode refuses, while both rows around it keep
        // their notes.
        QCOMPARE(bzOf(table, records[1].number), QString("e"));
        QCOMPARE(bzOf(table, records[0].number), notecoding::encode(texts[0], records[0].number));
        QCOMPARE(bzOf(table, records[2].number), notecoding::encode(texts[2], records[2].number));
        QCOMPARE(comboTexts(), (QStringList{records[0].title, records[2].title}));
        // The panel stays on the record on screen, now without a note.
        QCOMPARE(w->ui.notesList->currentIndex(), -1);
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());
        QCOMPARE(w->ui.noteTitle->text(), records[1].title);
        chooseNote(0);
        QCOMPARE(w->ui.noteText->toPlainText(), texts[0]);
        QCOMPARE(w->router().shownRecord(), records[0].number);
        chooseNote(1);
        QCOMPARE(w->ui.noteText->toPlainText(), texts[2]);
        QCOMPARE(w->router().shownRecord(), records[2].number);
        moduleSwitchWorks();
    }

    // After a restart: a note chosen in the list, the panel closed, another record opened from
    // the catalogue. Opened again, the panel names the record on screen and saves onto it alone.
    void thePanelAlwaysNamesTheRecordOnScreen() {
        const auto study = docs("study", 2);
        // The note is written with CR LF already, as storedForm would write it.
        const QString stored = "第一行心得\r\n第二行心得";
        mainStore().execute("update study set bz = '" + jet::quote(notecoding::encode(stored, study[0].number)) +
                            "' where xxbh = '" + study[0].number + "'");
        route(study[0].number);
        toolbar(5);
        QCOMPARE(w->ui.noteTitle->text(), study[0].title);
        // A stored CR LF is one line break in the editor.
        QCOMPARE(w->ui.noteText->toPlainText(), QString("第一行心得\n第二行心得"));
        // Opening the panel on a record with a note chooses that record's entry.
        QCOMPARE(w->ui.notesList->currentIndex(), 0);
        chooseNote(0);
        click(w->ui.closeNotes);

        clickNode(study[1].number);
        QCOMPARE(w->router().shownRecord(), study[1].number);
        toolbar(5);
        QCOMPARE(w->ui.noteTitle->text(), study[1].title);
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());
        QCOMPARE(w->ui.notesList->currentIndex(), -1);

        w->ui.noteText->setFocus();
        // The text arrives as an input-method commit into the focused editor, and
        // saveNote(QString()) then saves it without setting the text again.
        type(w->ui.noteText, "第二篇文档的心得内容");
        saveNote(QString());
        QCOMPARE(bzOf("study", study[1].number), notecoding::encode("第二篇文档的心得内容", study[1].number));
        QCOMPARE(bzOf("study", study[0].number), notecoding::encode(stored, study[0].number));
        QCOMPARE(comboTexts(), (QStringList{study[0].title, study[1].title}));
        // The new entry follows study[0]'s, so it is at index 1 and chosen.
        QCOMPARE(w->ui.notesList->currentIndex(), 1);

        // While the panel is up, every record opened turns it, and the list, to that record.
        route(study[0].number);
        QCOMPARE(w->ui.noteTitle->text(), study[0].title);
        QCOMPARE(w->ui.notesList->currentIndex(), 0);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("第一行心得\n第二行心得"));
        // A page that is no record leaves the panel naming none, and a save is refused.
        {
            // A page in the content folder that no row names, so the browser shows something that
            // is not a record.
            QFile page(fx->file(store::layout::contentFolder + "/notarecord.htm"));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html><body><p>not a record</p></body></html>");
        }
        QVERIFY(w->ui.documentBrowser->navigate(store::layout::programPath(
            Program::instance().documentRoot, store::layout::contentFolder + "/notarecord.htm")));
        // Navigation finishes through the event loop, so the router and the panel are polled until
        // they name no record.
        QTRY_VERIFY(w->router().shownRecord().isEmpty());
        QTRY_VERIFY(w->ui.noteTitle->text().isEmpty());
        QCOMPARE(w->ui.notesList->currentIndex(), -1);
    }

    // A note being typed for record B, on every way the panel or the page goes away: saved onto B,
    // dropped, or kept with the panel on B, as the user answers; never anywhere else. Record A's own
    // note, opened afterwards, is what its panel shows, and a save over it asks first.
    void aTypedNoteGoesOnlyToItsOwnRecord_data() {
        // Every path is paired with every answer, 9 times 3 rows. Both values are stored as int
        // because the data columns are typed by int.
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("answer");
        const std::pair<Path, const char*> paths[] = {
            {Path::PageTop, "页首"},      {Path::Favourites, "收藏"},  {Path::Copy, "复制"},
            {Path::SwitchLayout, "切换"}, {Path::CloseButton, "关闭"}, {Path::Catalogue, "目录中的另一篇"},
            {Path::Back, "后退"},         {Path::Search, "搜索"},      {Path::CloseWindow, "关闭窗口"}};
        const std::pair<Answer, const char*> answers[] = {
            {Answer::Yes, "是"}, {Answer::No, "否"}, {Answer::Cancel, "取消"}};
        for (const auto& [path, pathName] : paths)
            for (const auto& [answer, answerName] : answers)
                QTest::addRow("%s/%s", pathName, answerName) << int(path) << int(answer);
    }
    void aTypedNoteGoesOnlyToItsOwnRecord() {
        QFETCH(int, path);
        QFETCH(int, answer);
        const auto study = docs("study", 2);
        const Record& a = study[0];
        const Record& b = study[1];
        // A's note exists before the test. A is opened before B so that going back or clicking A
        // in the catalogue lands on a record with a note of its own.
        const QString aNote = notecoding::encode("A 的心得", a.number);
        mainStore().execute("update study set bz = '" + jet::quote(aNote) + "' where xxbh = '" + a.number + "'");
        route(a.number);
        route(b.number);
        toolbar(5);
        QCOMPARE(w->ui.noteTitle->text(), b.title);
        w->ui.noteText->setFocus();
        type(w->ui.noteText, "给 B 写的一篇开发心得");
        const Answer said = Answer(answer);
        {
            DialogScript script;
            // The question comes first. "是" adds the success message, and for the copy path any
            // answer but "取消" is followed by the copy message.
            script.expectMessage("“" + b.title + "”的心得还没有保存,要保存吗?", said);
            if (said == Answer::Yes)
                script.expectMessage("已添加成功!!");
            if (said != Answer::Cancel && Path(path) == Path::Copy)
                script.expectMessage("请单击“显现文档中的源程序”，然后选择复制内容,进行复制!!!");
            switch (Path(path)) {
            case Path::PageTop:
                toolbar(6);
                break;
            case Path::Favourites:
                toolbar(3);
                break;
            case Path::Copy:
                toolbar(2);
                break;
            case Path::SwitchLayout:
                toolbar(7);
                break;
            case Path::CloseButton:
                click(w->ui.closeNotes);
                break;
            case Path::Catalogue:
                clickNode(a.number);
                break;
            case Path::Back:
                toolbar(0);
                break;
            case Path::Search:
                // Every title of the centre: the search finds something wherever the fixture starts.
                w->ui.searchBox->setEditText(QString());
                w->titleSearch().search();
                QCoreApplication::processEvents();
                break;
            case Path::CloseWindow:
                w->close();
                QCoreApplication::processEvents();
                break;
            }
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        // B is written only on "是", and A's note never changes, whatever the path.
        QCOMPARE(bzOf("study", b.number),
                 said == Answer::Yes ? notecoding::encode("给 B 写的一篇开发心得", b.number) : QString("<null>"));
        QCOMPARE(bzOf("study", a.number), aNote);
        if (said == Answer::Cancel) {
            // Kept: the panel, the page and the window stay on B.
            QVERIFY(w->isVisible());
            QVERIFY(w->ui.notesPanel->isVisible());
            QCOMPARE(w->ui.noteTitle->text(), b.title);
            QCOMPARE(w->ui.noteText->toPlainText(), QString("给 B 写的一篇开发心得"));
            if (Path(path) != Path::Search)
                QCOMPARE(w->router().shownRecord(), b.number);
            return;
        }
        if (Path(path) == Path::CloseWindow) {
            QVERIFY(!w->isVisible());
            return;
        }
        // Whatever shows now, the panel holds its own note only.
        if (w->ui.notesPanel->isVisible()) {
            QVERIFY(w->ui.noteTitle->text() != b.title || w->router().shownRecord() == b.number);
            QVERIFY(w->ui.noteText->toPlainText() != "给 B 写的一篇开发心得");
        }
        if (w->ui.notesPanel->isVisible())
            click(w->ui.closeNotes);
        // The panel is closed first, so reopening it reads A's note afresh from the database.
        route(a.number);
        toolbar(5);
        QCOMPARE(w->ui.noteTitle->text(), a.title);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("A 的心得"));
        // The rest runs once, for the page-top path answered with "是".
        if (Path(path) != Path::PageTop || said != Answer::Yes)
            return;
        // Editing the note the panel shows saves without a question; the editor is empty after a save,
        // and typing there over the saved note replaces it only on the user's word.
        saveNote("A 的第二篇开发心得");
        w->ui.noteText->setFocus();
        type(w->ui.noteText, "又写了一篇新的心得");
        {
            DialogScript script;
            // Answering "否" keeps the saved note, as the check below shows.
            script.expectMessage("“" + a.title + "”已有心得,要用输入的内容替换它吗?", Answer::No);
            click(w->ui.addNote);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QCOMPARE(bzOf("study", a.number), notecoding::encode("A 的第二篇开发心得", a.number));
    }

    // Esc takes a panel away from wherever the focus is in it; a note being typed is asked about.
    void escapeClosesThePanels() {
        const auto study = docs("study", 1);
        route(study[0].number);
        toolbar(3);
        QVERIFY(w->ui.favouritesPanel->isVisible());
        w->ui.favouritesList->setFocus();
        // The favourites panel has nothing to lose, so Esc hides it with no question.
        QTest::keyClick(w->ui.favouritesList, Qt::Key_Escape);
        QVERIFY(w->ui.favouritesPanel->isHidden());
        toolbar(5);
        w->ui.noteText->setFocus();
        type(w->ui.noteText, "按下 Esc 之前写的心得");
        {
            DialogScript script;
            script.expectMessage("“" + study[0].title + "”的心得还没有保存,要保存吗?", Answer::Cancel);
            // "取消" keeps the panel and the typed text, and the second Esc with "否" closes it
            // without saving.
            QTest::keyClick(w->ui.noteText, Qt::Key_Escape);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QVERIFY(w->ui.notesPanel->isVisible());
        {
            DialogScript script;
            script.expectMessage("“" + study[0].title + "”的心得还没有保存,要保存吗?", Answer::No);
            QTest::keyClick(w->ui.noteText, Qt::Key_Escape);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QVERIFY(w->ui.notesPanel->isHidden());
    }

    void aLineBreakCountsTwoTowardTheLimit() {
        const auto study = docs("study", 1);
        route(study[0].number);
        toolbar(5);
        // In the editor 109 + LF + 109 is 219 characters. Stored, the LF becomes CR LF, giving
        // 220, which is accepted. One more character makes 221, which is refused.
        const QString half(109, QChar(0x5FC3));
        {
            DialogScript script;
            script.expectMessage("输入心得不能超过220个字符!!");
            w->ui.noteText->setPlainText(half + "\n" + half + "多");
            click(w->ui.addNote);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        saveNote(half + "\n" + half);
        QCOMPARE(bzOf("study", study[0].number), notecoding::encode(half + "\r\n" + half, study[0].number));
        // A note stored with a bare LF by an earlier version reads the same.
        mainStore().execute("update study set bz = '" +
                            jet::quote(notecoding::encode("旧的一行\n旧的二行", study[0].number)) + "' where xxbh = '" +
                            study[0].number + "'");
        // Closing and reopening the panel makes it read the note written directly to the table.
        click(w->ui.closeNotes);
        toolbar(5);
        QCOMPARE(w->ui.noteText->toPlainText(), QString("旧的一行\n旧的二行"));
    }

    void aNoteNeedsARecordOnScreen() {
        // No record is routed, so the note has nothing to belong to and the save is refused with
        // this message.
        toolbar(5);
        DialogScript script;
        script.expectMessage("请选择要收藏的内容!!");
        w->ui.noteText->setPlainText("没有打开任何文档时写的心得");
        click(w->ui.addNote);
        QVERIFY2(script.ok(), qPrintable(failures(script)));
        QVERIFY(comboTexts().isEmpty());
    }

    void enterInTheListClearsTheEditor() {
        toolbar(5);
        w->ui.noteText->setPlainText("正在写的内容");
        w->ui.notesList->setFocus();
        // Return in the list empties the editor without asking, even over unsaved text. Focus
        // moves to the editor through the event loop, so it is polled.
        QTest::keyClick(w->ui.notesList, Qt::Key_Return);
        QVERIFY(w->ui.noteText->toPlainText().isEmpty());
        QTRY_VERIFY(w->ui.noteText->hasFocus());
    }

    void theViewNotesButton() {
        const auto jszx = docs("jszx", 2);
        QPushButton* view = w->ui.viewNotesButton;
        route(jszx[0].number);
        toolbar(5);
        saveNote("给第一篇文档写的心得");
        click(w->ui.closeNotes);
        route(jszx[1].number);
        QVERIFY(!view->isVisible());

        // Checked: the button stands beside a document with a note, and the choice is kept.
        QTest::mouseClick(w->ui.notesButtonOption, Qt::LeftButton);
        QVERIFY(w->ui.notesButtonOption->isChecked());
        // The option is written at once to the flag file as "1", and as "0" below when unchecked.
        QCOMPARE(QString::fromLatin1(testsupport::readFile(fx->file(store::layout::optionFlagFile)).trimmed()),
                 QString("1"));
        QVERIFY(!view->isVisible());
        route(jszx[0].number);
        QVERIFY(view->isVisible());
        QVERIFY(onTop(view));
        QCOMPARE(view->text(), QString("查看心得"));
        route(jszx[1].number);
        QVERIFY(!view->isVisible());

        // A search result with a note.
        w->ui.searchBox->setEditText(jszx[0].title);
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        quiet();
        QVERIFY(!view->isVisible());
        QListWidget* results = w->ui.resultList;
        QVERIFY(results->count() > 0);
        // The result's row is found from the codes behind the list, since a title search can
        // return several rows in any order.
        const int row = int(w->st.resultCodes.indexOf(jszx[0].number));
        QVERIFY(row >= 0);
        const QPoint at = results->visualItemRect(results->item(row)).center();
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, at);
        // A single click only selects the result. The double click opens it.
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        quiet();
        QCOMPARE(w->router().shownRecord(), jszx[0].number);
        QVERIFY(view->isVisible());

        // The button opens the notes panel on that note.
        click(view);
        QVERIFY(w->ui.notesPanel->isVisible());
        QCOMPARE(w->ui.noteText->toPlainText(), QString("给第一篇文档写的心得"));
        QCOMPARE(w->ui.noteTitle->text(), jszx[0].title);
        // jszx[0] has the only note, so its entry is at index 0.
        QCOMPARE(w->ui.notesList->currentIndex(), 0);

        // Unchecked: no button.
        QTest::mouseClick(w->ui.notesButtonOption, Qt::LeftButton);
        QVERIFY(!view->isVisible());
        QCOMPARE(QString::fromLatin1(testsupport::readFile(fx->file(store::layout::optionFlagFile)).trimmed()),
                 QString("0"));
        route(jszx[1].number);
        route(jszx[0].number);
        QVERIFY(!view->isVisible());
    }

    void anUnusableDatabaseChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("locked by another program") << "locked";
        QTest::newRow("read-only") << "readonly";
    }
    void anUnusableDatabaseChangesNothing() {
        QFETCH(QString, how);
        // root ignores file permissions, so the read-only case cannot be made there.
        if (how == "readonly" && ::geteuid() == 0)
            QSKIP("root writes to read-only files");
        const auto jszx = docs("jszx", 2);
        // A favourite and a note exist before the database is spoiled, so the end of the test can
        // show they survived.
        keepFirstAnnotateSecond(jszx, "已有的收藏", "已有的开发心得内容");
        route(jszx[0].number);

        const QString favouritesHost = fx->file(favouritesDb);
        const QString mainHost = fx->file(mainDb);
        // The original file is set aside and put back after the checks.
        const QString aside = favouritesHost + ".aside";
        std::unique_ptr<Locker> locks[2];
        if (how == "missing") {
            QVERIFY(QFile::rename(favouritesHost, aside));
        } else if (how == "garbage") {
            QVERIFY(QFile::rename(favouritesHost, aside));
            QFile f(favouritesHost);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' make a file that exists but is no database.
            f.write(QByteArray(4096, 'x'));
        } else if (how == "locked") {
            // The favourites taken whole, the main database held for writing.
            locks[0] = std::make_unique<Locker>(favouritesHost, "begin exclusive");
            locks[1] = std::make_unique<Locker>(mainHost, "begin immediate");
            QVERIFY(locks[0]->ok() && locks[1]->ok());
        } else {
            // Read-only for everyone, so reading still works and only writes fail.
            QVERIFY(QFile::setPermissions(favouritesHost, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        // Adding, opening and deleting favourites.
        toolbar(3);
        {
            DialogScript script;
            script.expectInput(namePrompt, "新收藏").expectMessage(favouritesUnavailable);
            route(jszx[1].number);
            click(w->ui.addFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QCOMPARE(listTexts(), QStringList{"已有的收藏"});
        // Where the favourites can still be read, opening the kept favourite goes to jszx[0] with
        // no message. Otherwise the open fails and jszx[1] stays on screen.
        if (how != "readonly") {
            DialogScript script;
            script.expectMessage(favouritesUnavailable);
            clickListRow(0);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
            QCOMPARE(w->router().shownRecord(), jszx[1].number);
        } else {
            clickListRow(0);
            QCOMPARE(w->router().shownRecord(), jszx[0].number);
        }
        {
            DialogScript script;
            script.expectMessage(favouritesUnavailable);
            click(w->ui.deleteFavourite);
            QVERIFY2(script.ok(), qPrintable(failures(script)));
        }
        QCOMPARE(listTexts(), QStringList{"已有的收藏"});

        // Saving and deleting notes in the main database while another program writes to it.
        toolbar(5);
        // Only the locked case touches the main database, so notes are tried only there.
        if (how == "locked") {
            {
                DialogScript script;
                script.expectMessage(notesUnavailable);
                w->ui.noteText->setPlainText("写不进去的开发心得内容");
                click(w->ui.addNote);
                QVERIFY2(script.ok(), qPrintable(failures(script)));
            }
            chooseNote(0);
            {
                DialogScript script;
                // The delete question is answered as scripted by default, and only then does the
                // write fail.
                script.expectMessage("确实要删除心得吗 “" + jszx[1].title + "” ?").expectMessage(notesUnavailable);
                click(w->ui.deleteNote);
                QVERIFY2(script.ok(), qPrintable(failures(script)));
            }
            QCOMPARE(comboTexts(), QStringList{jszx[1].title});
        }
        // The reader goes on: the module switch works while the other program still holds its lock.
        moduleSwitchWorks();

        // The locks are released before the files are restored and the rows compared.
        locks[0].reset();
        locks[1].reset();
        if (how == "missing" || how == "garbage") {
            QFile::remove(favouritesHost);
            QVERIFY(QFile::rename(aside, favouritesHost));
        } else if (how == "readonly") {
            QVERIFY(QFile::setPermissions(favouritesHost, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        QCOMPARE(favouriteRows(), (QList<QStringList>{{"已有的收藏", jszx[0].title, jszx[0].number}}));
        QCOMPARE(bzOf("jszx", jszx[1].number), notecoding::encode("已有的开发心得内容", jszx[1].number));
        QCOMPARE(integrity(favouritesHost), QString("ok"));
        QCOMPARE(integrity(mainHost), QString("ok"));
    }

    void aKilledReaderLeavesTheDatabasesWhole() {
        fx->closeAll(); // the child is the one reader
        // Each round: a reader adding and deleting favourites and notes in a loop, killed at some point.
        for (int round = 0; round < 3; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("FAVNOTES_WRITE_LOOP", "1");
            child.setProcessEnvironment(env);
            child.setProgram(QCoreApplication::applicationFilePath());
            child.start();
            QVERIFY(child.waitForStarted());
            QString root;
            int steps = 0;
            // The three rounds kill after 6, 13 and 20 reported steps, so the kill falls at a
            // different point of the loop each time.
            const int killAfter = 6 + round * 7;
            QElapsedTimer timer;
            timer.start();
            QByteArray output;
            // Waits in 200 ms slices, and gives up after 60 s or when the child stops running, so
            // a child that never starts its loop fails the QVERIFY2 below with its output.
            while (steps < killAfter && timer.elapsed() < 60000 && child.state() == QProcess::Running) {
                child.waitForReadyRead(200);
                output += child.readAllStandardOutput();
                // All output so far is split again on each pass, so a root line that arrived in
                // pieces is read once it is whole.
                for (const QByteArray& line : output.split('\n')) {
                    if (line.startsWith("root "))
                        root = QString::fromUtf8(line.mid(5));
                }
                steps = int(output.count("step "));
            }
            QVERIFY2(steps >= killAfter, output.constData());
            // Somewhere inside the next step.
            QThread::usleep(QRandomGenerator::global()->bounded(3000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            // SIGKILL ends the child without a normal exit, which QProcess reports as a crash.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            QVERIFY(!root.isEmpty());

            const QString app = root + "/app";
            // The child's store lies under its own root, whose app folder holds the same relative
            // database paths.
            QCOMPARE(integrity(app + "/" + favouritesDb), QString("ok"));
            QCOMPARE(integrity(app + "/" + mainDb), QString("ok"));
            // Every row is whole: a favourite has all three fields, a note is one the loop wrote.
            const QString appFolder = "C:\\app";
            {
                // The drive table is reloaded with drive C bound to the child's root, so the jet
                // paths built from C:\app reach the child's databases. It is reloaded again after
                // the scope restores the variable.
                testsupport::ScopedEnv drives("DEXLORE_DRIVES", ("C=" + root).toUtf8());
                platform::DriveTable::reload();
                Store favourites(appFolder, favouritesDb, jet::Passwords::instance().main);
                const auto kept = favourites.rows("select * from cellection", {"cellname", "name", "xxbh"});
                // Each step deletes the favourite it added, so a kill leaves at most the one added
                // in that step.
                QVERIFY(kept.size() <= 1);
                Store content(appFolder, mainDb, jet::Passwords::instance().main);
                // The same first jszx record with a document that the child annotates through
                // documents(..., 1).
                const auto doc =
                    content
                        .rows("select xxbh, name, bz from jszx where len(link)>4 order by xxbh", {"xxbh", "name", "bz"})
                        .first();
                for (const QStringList& row : kept) {
                    // A kept favourite must carry the name the loop gives, together with the title
                    // and number of that record.
                    QVERIFY2(QRegularExpression("^收藏\\d+$").match(row[0]).hasMatch(), qPrintable(row[0]));
                    QCOMPARE(row[1], doc[1]);
                    QCOMPARE(row[2], doc[0]);
                }
                const QString bz = doc[2];
                const auto note = notecoding::decode(bz, doc[0]);
                // The note is NULL before the first save, "e" after a delete, or a decodable value
                // with the text the loop writes.
                QVERIFY2(bz == "<null>" || bz == "e" ||
                             (note && QRegularExpression("^第\\d+次写下的开发心得$").match(*note).hasMatch()),
                         qPrintable(bz));
            }
            platform::DriveTable::reload();
            // The child's whole store is removed, since no fixture owns it.
            QDir(root).removeRecursively();
        }
    }
};

// The child of the kill test: a reader that adds and deletes a favourite and a note, over and over.
int writeLoop() {
    ReaderFixture fx;
    std::printf("root %s\n", qPrintable(fx.root()));
    std::fflush(stdout);
    MainWindow* w = fx.start();
    if (!w)
        return 2;
    // The same four timers quiet() stops, so only the loop writes.
    for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
        t->stop();
    const auto doc = documents(fx.appFolder(), "jszx", 1).first();
    w->router().route(doc.number);
    // Both panels are shown through their own objects rather than the toolbar, so each step can
    // add, save and remove at once.
    w->favourites().showPanel();
    w->notes().showPanel();
    for (int i = 0;; ++i) {
        // A new script for each step, so each step's dialogs are checked on their own.
        DialogScript script;
        script.expectInput(namePrompt, "收藏" + QString::number(i));
        w->favourites().add();
        std::printf("step %d added\n", i);
        std::fflush(stdout);
        // The favourite just added is the last row, and it is chosen so that remove deletes it
        // again.
        w->ui.favouritesList->setCurrentRow(w->ui.favouritesList->count() - 1);
        w->favourites().remove();
        // The note kept from the step before is replaced only on the user's word.
        if (i >= 2 && i % 2 == 0)
            script.expectMessage("“" + doc.title + "”已有心得,要用输入的内容替换它吗?", Answer::Yes);
        script.expectMessage("已添加成功!!");
        w->ui.noteText->setPlainText("第" + QString::number(i) + "次写下的开发心得");
        w->notes().save();
        // Every other note stays, so that the next save replaces one.
        if (i % 2 == 0) {
            w->ui.notesList->setCurrentIndex(0);
            script.expectMessage("确实要删除心得吗 “" + doc.title + "” ?", Answer::Ok);
            w->notes().remove();
        }
        if (!script.ok()) {
            std::printf("failed %s\n", qPrintable(script.failures().join("; ")));
            std::fflush(stdout);
            return 3;
        }
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The variable is set only in the child the kill test starts, which then runs the write loop
    // instead of the suite. Both modes need the QApplication.
    if (qEnvironmentVariableIsSet("FAVNOTES_WRITE_LOOP"))
        return writeLoop();
    FavNotesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "favnotes_test.moc"

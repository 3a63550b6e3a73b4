// Hostile content, one row per damaged file over a copy of the demo store: the reader neither
// crashes nor hangs, says what its messages say where it has one, and keeps running where nothing
// ends it.
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/drivetable.h"
#include "platform/gbk.h"
#include "reader/highlighting.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/searchcentre.h"
#include "reader/search/titlesearch.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace reader;

namespace {

// BehindAFile: the file's folder is a plain file, so its path runs through a non-folder; unlike
// mode 000, root cannot read past that either.
enum class Damage { Missing, Empty, Half, Random, Unreadable, Folder, OverlongLine, Binary, BehindAFile };

QByteArray randomBytes(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

bool writeBytes(const QString& host, const QByteArray& bytes) {
    QFile f(host);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The first two records of the technology centre that lead to documents.
QStringList twoDocuments() {
    QStringList numbers;
    jet::Recordset rs;
    rs.open("select xxbh from jszx where len(link) > 4 order by xxbh", Program::instance().connection());
    for (; !rs.eof() && numbers.size() < 2; rs.moveNext())
        numbers << rs.field("xxbh");
    return numbers;
}

// Damages a file in place and puts it back when it goes out of scope.
class Damaged {
public:
    Damaged(const QString& host, Damage damage) : host_(host) {
        QFile f(host);
        existed_ = f.open(QIODevice::ReadOnly);
        original_ = f.readAll();
        f.close();
        QFile::remove(host);
        QDir().mkpath(QFileInfo(host).absolutePath());
        switch (damage) {
        case Damage::Missing:
            break;
        case Damage::Empty:
            writeBytes(host, {});
            break;
        case Damage::Half:
            writeBytes(host, original_.left(original_.size() / 2));
            break;
        case Damage::Random:
        case Damage::Binary:
            writeBytes(host, randomBytes(std::max<int>(4096, int(original_.size())), 18));
            break;
        case Damage::Unreadable:
            writeBytes(host, original_);
            QFile::setPermissions(host, {});
            break;
        case Damage::Folder:
            QDir().mkpath(host);
            break;
        case Damage::OverlongLine:
            writeBytes(host, QByteArray(4 << 20, '7') + "\r\n" + original_);
            break;
        case Damage::BehindAFile:
            folder_ = QFileInfo(host).absolutePath();
            QDir().rename(folder_, folder_ + ".aside");
            writeBytes(folder_, "not a folder");
            break;
        }
    }
    ~Damaged() {
        if (!folder_.isEmpty()) {
            QFile::remove(folder_);
            QDir().rename(folder_ + ".aside", folder_);
        }
        QFile::setPermissions(host_, QFile::ReadOwner | QFile::WriteOwner);
        QDir(host_).removeRecursively();
        QFile::remove(host_);
        if (existed_)
            writeBytes(host_, original_);
    }

private:
    QString host_;
    QString folder_; // moved aside for BehindAFile
    QByteArray original_;
    bool existed_ = false;
};

// Changes made to a store file while the reader has it open, as a reinstall, a restored backup or a
// careless hand would make them.
enum class Change { HalfGone, AllGone, CopiedOver, Deleted, RenamedOver };

// Another database of the store, smaller than any of the changed ones: `cp` of it over a file keeps the
// file's inode and cuts it short.
void change(const QString& host, Change how, const QString& other) {
    QFile f(host);
    const qint64 size = f.size();
    switch (how) {
    case Change::HalfGone:
        QVERIFY(f.resize(size / 2));
        break;
    case Change::AllGone:
        QVERIFY(f.resize(0));
        break;
    case Change::CopiedOver: {
        QFile source(other);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(source.size() < size);
        QVERIFY(writeBytes(host, source.readAll()));
        break;
    }
    case Change::Deleted:
        QVERIFY(QFile::remove(host));
        break;
    case Change::RenamedOver:
        QVERIFY(QFile::copy(host, host + ".new"));
        QVERIFY(::rename(QFile::encodeName(host + ".new").constData(), QFile::encodeName(host).constData()) == 0);
        break;
    }
}

// A raw SQLite handle that holds a lock on a database as another program would, on a thread of its
// own for `holdMs` (or until it is destroyed when holdMs is 0).
class Locker {
public:
    Locker(const QString& hostPath, const char* begin, int holdMs = 0) {
        sqlite3_open_v2(hostPath.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok_ && QByteArray(begin).contains("immediate"))
            ok_ = sqlite3_exec(db_, "create table if not exists locker (x)", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (holdMs > 0)
            thread_ = std::thread([this, holdMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                release();
            });
    }
    ~Locker() {
        if (thread_.joinable())
            thread_.join();
        release();
    }
    bool ok() const { return ok_; }

private:
    void release() {
        if (!db_)
            return;
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
    bool ok_ = false;
    std::thread thread_;
};

} // namespace

class HostileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    static bool root() { return ::geteuid() == 0; }

    // A program path of the store as a file of the test's folder.
    QString hostOf(QString path) const { return path.replace("C:", fx->root()).replace('\\', '/'); }

    void quiet(MainWindow* w) {
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
    }

    // The window still answers: in the technology centre a title search (through its button) finds the
    // demo's documents, and the first of them shows when its line is clicked.
    void stillUsable(MainWindow* w, bool searchable = true) {
        widgets::DialogScript none;
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        quiet(w);
        QVERIFY(w->isVisible());
        if (!searchable)
            return;
        w->ui.searchBox->setEditText("sql");
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY(w->ui.resultList->count() > 0);
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
    }

private slots:
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void cleanup() { fx->closeAll(); }

    void databases_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("fatal");
        const QList<QPair<const char*, Damage>> damages = {
            {"missing", Damage::Missing},          {"empty", Damage::Empty},
            {"truncated to half", Damage::Half},   {"random bytes", Damage::Random},
            {"unreadable", Damage::Unreadable},    {"a folder", Damage::Folder},
            {"behind a file", Damage::BehindAFile}};
        const QList<QPair<const char*, QPair<QString, bool>>> files = {
            {"main", {store::layout::mainDatabase, true}},
            {"search", {store::layout::searchDatabase("jszx"), false}},
            {"favourites", {store::layout::favouritesDatabase, false}},
        };
        for (const auto& f : files)
            for (const auto& d : damages)
                QTest::addRow("%s database %s", f.first, d.first) << f.second.first << int(d.second) << f.second.second;
    }
    // The main database is the program's lifeline: without it the one message and the end. The
    // others are not needed to start.
    void databases() {
        QFETCH(QString, file);
        QFETCH(int, damage);
        QFETCH(bool, fatal);
        if (Damage(damage) == Damage::Unreadable && root())
            QSKIP("root reads a file of mode 000");
        Damaged damaged(fx->file(file), Damage(damage));
        widgets::DialogScript script;
        if (fatal)
            script.expectMessage("数据库连接错误！！！");
        QElapsedTimer timer;
        timer.start();
        MainWindow* w = fx->start();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        if (fatal) {
            QVERIFY(!w);
            QCOMPARE(fx->endCode(), 1);
            return;
        }
        QVERIFY(w);
        quiet(w);
        // The favourites share the search database's folder.
        const bool searchDamaged =
            file == store::layout::searchDatabase("jszx") ||
            (Damage(damage) == Damage::BehindAFile && file.startsWith(store::layout::searchFolder));
        stillUsable(w, !searchDamaged);
        if (searchDamaged) {
            // The title search reads that database: the user is told, and the other centres are searched.
            // Behind a file, every centre's search database is out of reach.
            widgets::DialogScript told;
            told.expectMessage(Damage(damage) == Damage::BehindAFile
                                   ? "技术中心、实例中心、项目中心、方案中心、界面中心、视频中心的查询数据无法读取，请"
                                     "检查数据文件是否完整。"
                                   : "技术中心的查询数据无法读取，请检查数据文件是否完整。");
            w->ui.searchBox->setEditText("sql");
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QVERIFY2(told.ok(), qPrintable(told.failures().join('\n')));
            QVERIFY(w->isVisible());
        }
    }

    void documents_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        QByteArray code = "<html><head><meta charset=gb2312></head><body>\r\n";
        const QByteArray paragraph = "<p class=a2>Dim s As String = \"" + platform::gbk::encode("数据") +
                                     "\" : Response.Write(s &amp; i)\r\n</p>\r\n";
        while (code.size() < 50 * 1024 * 1024)
            code += paragraph;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("50 MB of code paragraphs") << code << true;
        QTest::newRow("binary junk") << randomBytes(200000, 7) << false;
        QTest::newRow("malformed HTML")
            << QByteArray("<p><b><table><td>sql</p></b>&#xD800;&#0;&#x110000;<<>><!-- <script>x</td>"
                          "<p class=a2>open\r\n<p class=a3></p></p></p></table></i></html><body><body>sql")
            << false;
        QTest::newRow("UTF-8 instead of GBK")
            << QString("<html><head><meta charset=gb2312></head><body><p>数据库 sql 查询</p></body></html>").toUtf8()
            << false;
        QTest::newRow("UTF-8 declared, invalid bytes")
            << QByteArray("<html><head><meta charset=\"utf-8\"></head><body><p>sql \xff\xfe\xc0 x</p></body></html>")
            << false;
        const QByteArray nul(1, '\0');
        QTest::newRow("a NUL in the text")
            << "<html><body><p>sq" + nul + "l sql</p><p>" + nul + "</p></body></html>" << false;
    }
    // Each damaged document is routed from the catalogue and highlighted: the window shows it (or
    // says it is too large) and goes on to the next document.
    void documents() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        const QStringList numbers = twoDocuments();
        QCOMPARE(numbers.size(), 2);
        w->router().route(numbers[0]);
        quiet(w);
        const QString path = w->st.documentPath;
        QVERIFY(path.endsWith(numbers[0] + ".htm"));
        const QString host = hostOf(path);
        QVERIFY(QFile::exists(host));
        QVERIFY(writeBytes(host, bytes));

        widgets::DialogScript none;
        QElapsedTimer timer;
        timer.start();
        w->st.highlightWords = {"sql", "数据", ""};
        w->router().route(numbers[0]);
        QCoreApplication::processEvents();
        quiet(w);
        w->highlighting().tick();
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        QCOMPARE(browser->locationPath(), path);
        QCOMPARE(browser->refused(), refused);
        if (refused)
            QVERIFY(browser->htmlDocument().bodyText().contains("该文档太大"));
        qInfo() << "shown in" << timer.elapsed() << "ms";
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));

        // And on to an intact document.
        w->router().route(numbers[1]);
        QCoreApplication::processEvents();
        quiet(w);
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith(numbers[1] + ".htm"));
        QVERIFY(!w->ui.documentBrowser->refused());
        stillUsable(w);
    }

    void replacedUnderTheReader_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("how");
        const QList<QPair<const char*, Change>> changes = {{"cut to half", Change::HalfGone},
                                                           {"cut to nothing", Change::AllGone},
                                                           {"a smaller database copied over it", Change::CopiedOver},
                                                           {"deleted", Change::Deleted},
                                                           {"a copy renamed over it", Change::RenamedOver}};
        const QList<QPair<const char*, QString>> files = {
            {"main", store::layout::mainDatabase},
            {"search", store::layout::searchDatabase("jszx")},
            {"history", store::layout::historyDatabase},
        };
        for (const auto& f : files)
            for (const auto& c : changes)
                QTest::addRow("%s database %s", f.first, c.first) << f.second << int(c.second);
    }
    // A store file changed while the reader has it open: the reader goes on, says what its messages say,
    // and works again once the file is back.
    void replacedUnderTheReader() {
        QFETCH(QString, file);
        QFETCH(int, how);
        const QString host = fx->file(file);
        QFile original(host);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        quiet(w);
        // Everything the reader reads is read once, so each database is open and its pages are known.
        const auto use = [&] {
            w->ui.searchBox->setEditText("sql");
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            if (w->ui.resultList->count() > 0)
                w->router().route(w->st.resultCodes.value(0));
            QTest::mouseClick(w->ui.historyButton, Qt::LeftButton);
            QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
            QTest::mouseClick(w->ui.treeButton, Qt::LeftButton);
            QCoreApplication::processEvents();
            quiet(w);
        };
        {
            widgets::DialogScript none;
            use();
            QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        }
        change(host, Change(how), fx->file(store::layout::favouritesDatabase));
        {
            // Any message of the reader's own may come; the process must live through it.
            widgets::DialogScript any;
            use();
            use();
            qInfo() << "told:" << any.shown();
            QVERIFY(w->isVisible());
        }
        QVERIFY(writeBytes(host, bytes));
        stillUsable(w);
    }

    // Another program writes the main database for a moment while the reader starts: the reader waits
    // for it as for any other lock and starts.
    void briefLockAtStartup() {
        Locker locker(fx->file(store::layout::mainDatabase), "begin exclusive", 500);
        QVERIFY(locker.ok());
        widgets::DialogScript none;
        MainWindow* w = fx->start();
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        QVERIFY(w);
        quiet(w);
        stillUsable(w);
    }

    // Another program holds the history database: searches go on at once and are counted once it is
    // free; the window never waits for the lock.
    void lockedHistoryIsCountedLater() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        const QString history = fx->file(store::layout::historyDatabase);
        const auto count = [&](const QString& text) {
            jet::Connection c;
            c.open(jet::connectionString(store::layout::programPath(fx->appFolder(), store::layout::historyDatabase),
                                         jet::Passwords::instance().index));
            jet::Recordset rs;
            rs.open("select readhow from howsearch where name='" + text + "'", c);
            return rs.eof() ? 0 : rs.field("readhow").toInt();
        };
        const int before = count("sql");
        {
            Locker locker(history, "begin immediate");
            QVERIFY(locker.ok());
            widgets::DialogScript none;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 3; ++i) {
                w->ui.searchBox->setEditText("sql");
                QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
                QVERIFY(w->ui.resultList->count() > 0);
            }
            // The lock's old price was 2 s a search: three took 6 s at least.
            qInfo() << "three searches beside the lock in" << timer.elapsed() << "ms";
            QVERIFY(timer.elapsed() < 3000);
            QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
            QCOMPARE(w->searchCentre().history().waiting(), 3);
            QVERIFY(w->findChild<QTimer*>("historyRetry")->isActive());
            w->searchCentre().retryHistory();
            QCOMPARE(w->searchCentre().history().waiting(), 3);
        }
        w->searchCentre().retryHistory();
        QCOMPARE(w->searchCentre().history().waiting(), 0);
        QCOMPARE(count("sql"), before + 3);
    }

    // A torn page in the technology centre's table: its catalogue says so, and "查询" still opens the
    // search box, whose searches go through the intact search databases.
    void tornMainPage() {
        const QString host = fx->file(store::layout::mainDatabase);
        QFile f(host);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        int page = 0, size = 0;
        {
            sqlite3* db = nullptr;
            sqlite3_open_v2(host.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db,
                               "select rootpage, (select page_size from pragma_page_size) from sqlite_master "
                               "where name='jszx'",
                               -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                page = sqlite3_column_int(stmt, 0);
                size = sqlite3_column_int(stmt, 1);
            }
            sqlite3_finalize(stmt);
            sqlite3_close_v2(db);
        }
        QVERIFY(page > 1 && size > 0);
        QByteArray torn = bytes;
        torn.replace(qsizetype(page - 1) * size, size, randomBytes(size, 27));
        QVERIFY(writeBytes(host, torn));
        struct Restore {
            QString host;
            QByteArray bytes;
            ~Restore() { writeBytes(host, bytes); }
        } restore{host, bytes};

        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        {
            widgets::DialogScript told;
            told.expectMessage("本模块的目录暂时无法读取，请检查数据文件是否完整。");
            w->st.moduleGroup = "0";
            w->modules().switchModule(1);
            quiet(w);
            QVERIFY2(told.ok(), qPrintable(told.failures().join('\n')));
        }
        widgets::DialogScript none;
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        QVERIFY(w->ui.searchBox->isVisible());
        QVERIFY(w->ui.searchButton->isVisible());
        QVERIFY(w->ui.searchButton->isEnabled());
        QVERIFY(w->ui.resultList->isVisible());
        QVERIFY(!w->ui.catalogueTree->isVisible());
        w->ui.searchBox->setEditText("sql");
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY(w->ui.resultList->count() > 0);
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
    }

    void specialDocuments_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"a FIFO", "a link to /dev/zero", "a link to /dev/urandom", "a folder",
                                 "a link to itself", "a link to nowhere"})
            QTest::newRow(kind) << QString(kind);
    }
    // Something in a document's place that is not a readable file: the reader neither waits for it nor
    // reads without end, and says that the document cannot be read (a link to nowhere is a missing
    // document). A file without read permission is in the read-only tests: root reads it.
    void specialDocuments() {
        QFETCH(QString, kind);
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        const QStringList numbers = twoDocuments();
        QCOMPARE(numbers.size(), 2);
        w->router().route(numbers[0]);
        quiet(w);
        const QString path = w->st.documentPath;
        QVERIFY(path.endsWith(numbers[0] + ".htm"));
        const QString host = hostOf(path);
        QFile original(host);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        QVERIFY(QFile::remove(host));
        struct Restore {
            QString host;
            QByteArray bytes;
            ~Restore() {
                QFile::remove(host);
                QDir(host).removeRecursively();
                writeBytes(host, bytes);
            }
        } restore{host, bytes};
        const QByteArray h = QFile::encodeName(host);
        if (kind == "a FIFO")
            QCOMPARE(::mkfifo(h.constData(), 0644), 0);
        else if (kind == "a link to /dev/zero")
            QCOMPARE(::symlink("/dev/zero", h.constData()), 0);
        else if (kind == "a link to /dev/urandom")
            QCOMPARE(::symlink("/dev/urandom", h.constData()), 0);
        else if (kind == "a folder")
            QVERIFY(QDir().mkpath(host));
        else if (kind == "a link to itself")
            QCOMPARE(::symlink(h.constData(), h.constData()), 0);
        else
            QCOMPARE(::symlink((h + ".gone").constData(), h.constData()), 0);

        widgets::DialogScript none;
        w->st.highlightWords = {"sql", "", ""};
        w->router().route(numbers[1]);
        w->router().route(numbers[0]);
        QCoreApplication::processEvents();
        quiet(w);
        w->highlighting().tick();
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        if (kind == "a link to nowhere") {
            // As with a missing document: the welcome picture.
            QVERIFY(browser->locationPath().endsWith("001.jpg"));
        } else {
            QCOMPARE(browser->locationPath(), path);
            QVERIFY(browser->refused());
            QVERIFY(browser->htmlDocument().bodyText().contains("该文档无法读取"));
            QVERIFY(browser->isVisible());
        }
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        w->router().route(numbers[1]);
        QCoreApplication::processEvents();
        quiet(w);
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith(numbers[1] + ".htm"));
        QVERIFY(!w->ui.documentBrowser->refused());
        stillUsable(w);
    }

    void searchIndexOutOfStep_data() {
        QTest::addColumn<QString>("statement");
        QTest::newRow("index emptied") << "insert into jszx_fts(jszx_fts) values('delete-all')";
        QTest::newRow("rows numbered anew") << "update jszx set rowid = rowid + 1000";
        QTest::newRow("a row the index never saw")
            << "insert into jszx (xxbh, name, mark) values ('10121099999998', 'sqlcommand 新', 'sqlcommand')";
    }
    // A full-text index that does not match its table: the searches read the table instead and find what
    // they found with the index (and the row the index never saw).
    void searchIndexOutOfStep() {
        QFETCH(QString, statement);
        const QString host = fx->file(store::layout::searchDatabase("jszx"));
        QFile original(host);
        QVERIFY(original.open(QIODevice::ReadOnly));
        struct Restore {
            QString host;
            QByteArray bytes;
            ~Restore() { writeBytes(host, bytes); }
        } restore{host, original.readAll()};
        original.close();
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        quiet(w);
        const auto found = [&](const QString& keyword) {
            w->ui.searchBox->setEditText(keyword);
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QStringList out;
            for (int i = 0; i < w->ui.resultList->count(); ++i)
                out << w->ui.resultList->item(i)->text();
            return out;
        };
        widgets::DialogScript none;
        const QStringList keywords{"sqlcommand", "数据库", "sql"};
        QList<QStringList> before;
        for (const QString& k : keywords)
            before << found(k);
        QVERIFY(!before[0].isEmpty() && !before[1].isEmpty());
        {
            jet::Connection search;
            search.open(jet::connectionString(
                store::layout::programPath(fx->appFolder(), store::layout::searchDatabase("jszx")),
                jet::Passwords::instance().main));
            search.execute(statement);
        }
        for (qsizetype i = 0; i < keywords.size(); ++i) {
            const bool added = statement.contains("新") && keywords[i].startsWith("sql");
            QStringList got = found(keywords[i]);
            QCOMPARE(got.size(), before[i].size() + (added ? 1 : 0));
            for (const QString& line : before[i])
                QVERIFY2(got.removeOne(line), qPrintable(keywords[i] + ": " + line));
            if (added)
                QVERIFY(got.first().startsWith("sqlcommand 新"));
        }
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
    }

    // A NUL or a lone surrogate typed or pasted into the search box: no stored title holds one, so the
    // search says so.
    void searchTextWithANul() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        // A record whose title holds "?", which a lone surrogate turned into on its way to the database.
        jet::Connection search;
        search.open(
            jet::connectionString(store::layout::programPath(fx->appFolder(), store::layout::searchDatabase("jszx")),
                                  jet::Passwords::instance().main));
        search.execute("insert into jszx (xxbh, name, mark) values ('10121099999999', 'sql?', 'sql?')");
        struct Remove {
            jet::Connection& c;
            ~Remove() { c.execute("delete from jszx where xxbh = '10121099999999'"); }
        } remove{search};
        for (const QString& text :
             {QString("sql") + QChar(0), QString(QChar(0)), QString("s") + QChar(0) + "'ql%",
              QString("sql") + QChar(0xD800), QString(QChar(0xDC00)), QString(QChar(0xDC00)) + QChar(0xD800) + "sql"}) {
            w->ui.resultList->addItem("stale");
            w->ui.searchBox->setEditText(text);
            widgets::DialogScript script;
            script.expectMessage("标题中没有检索到您需要的数据!!");
            w->titleSearch().search();
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
            QCOMPARE(w->ui.resultList->count(), 0);
        }
        stillUsable(w);
    }

    void settingsTypedByHand_data() {
        QTest::addColumn<QByteArray>("passwords");
        QTest::addColumn<QByteArray>("drives"); // drives.conf, "%1" for the drive's folder; none when empty
        QTest::addColumn<QString>("told");      // the start-up's message, "%1" for the settings folder
        const QByteArray pw = jet::Passwords::defaults().main.toUtf8();
        QTest::newRow("passwords with blanks around = and after the value")
            << "main = " + pw + " \r\nindex =tesvalnork6638474\r\n"
            << QByteArray() << QString();
        QTest::newRow("a password in quotes") << "main=\"" + pw + "\"\n" << QByteArray() << QString();
        QTest::newRow("a password line without =")
            << "main " + pw + "\n"
            << QByteArray() << "下列设置行无法读取，已被忽略：\n%1/dexlore/passwords.conf 第 1 行";
        QTest::newRow("drive C: with blanks") << QByteArray() << QByteArray("C: = %1\n") << QString();
        QTest::newRow("drive C in quotes")
            << QByteArray() << QByteArray("# the test's drive\n\nC=\"%1\"\n") << QString();
        QTest::newRow("a drive line that cannot be read")
            << QByteArray() << QByteArray("C=%1\nD -> /mnt\n")
            << "下列设置行无法读取，已被忽略：\n%1/dexlore/drives.conf 第 2 行：D -> /mnt";
    }
    // Settings files written by hand: the forms people type are read, and a line that still cannot be
    // read is named with its file and line before the reader starts.
    void settingsTypedByHand() {
        QFETCH(QByteArray, passwords);
        QFETCH(QByteArray, drives);
        QFETCH(QString, told);
        const QString config = fx->root() + "/config";
        // Undone after the variables below are back.
        struct Reset {
            QString config;
            ~Reset() {
                QDir(config).removeRecursively();
                jet::Passwords::reload();
                platform::DriveTable::reload();
            }
        } reset{config};
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", config.toUtf8());
        QDir().mkpath(config + "/dexlore");
        writeBytes(config + "/dexlore/passwords.conf", passwords);
        std::unique_ptr<testsupport::ScopedEnv> noVariable;
        if (!drives.isEmpty()) {
            writeBytes(config + "/dexlore/drives.conf", QString::fromUtf8(drives).arg(fx->root()).toUtf8());
            noVariable = std::make_unique<testsupport::ScopedEnv>("DEXLORE_DRIVES", "");
        }
        jet::Passwords::reload();
        platform::DriveTable::reload();
        // A kill between writing and renaming left these at the drive root, one of them long ago.
        writeBytes(fx->root() + "/rcontrolmt.ini.Ab12Cd", "1\r\n");
        writeBytes(fx->root() + "/rcontrolmt.ini.Ef34Gh", "1\r\n");
        {
            QFile old(fx->root() + "/rcontrolmt.ini.Ab12Cd");
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        widgets::DialogScript script;
        if (!told.isEmpty())
            script.expectMessage(told.arg(config));
        MainWindow* w = fx->start();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(w);
        quiet(w);
        stillUsable(w);
        QVERIFY(!QFile::exists(fx->root() + "/rcontrolmt.ini.Ab12Cd"));
        QVERIFY(QFile::exists(fx->root() + "/rcontrolmt.ini.Ef34Gh"));
        QFile::remove(fx->root() + "/rcontrolmt.ini.Ef34Gh");
    }

    void settingsFiles_data() {
        QTest::addColumn<QString>("file"); // host path below the drive's folder
        QTest::addColumn<int>("damage");
        const QList<QPair<const char*, Damage>> damages = {{"empty", Damage::Empty},
                                                           {"binary", Damage::Binary},
                                                           {"a folder", Damage::Folder},
                                                           {"an overlong line", Damage::OverlongLine}};
        const QList<QPair<const char*, QString>> files = {
            {"search options", "rcontrolmt.ini"},
            {"start module", "app/loginsys.ini"},
            {"search history", "app/" + store::layout::searchBoxHistoryFile},
            {"option flag", "app/" + store::layout::optionFlagFile},
            {"passwords", "config/dexlore/passwords.conf"},
        };
        for (const auto& f : files)
            for (const auto& d : damages)
                QTest::addRow("%s %s", f.first, d.first) << f.second << int(d.second);
    }
    // A settings file of any shape: the reader starts, runs and ends, writing what it writes on the
    // way out where it can.
    void settingsFiles() {
        QFETCH(QString, file);
        QFETCH(int, damage);
        const QString host = fx->root() + "/" + file;
        testsupport::ScopedEnv config("XDG_CONFIG_HOME", (fx->root() + "/config").toUtf8());
        Damaged damaged(host, Damage(damage));
        jet::Passwords::reload();
        widgets::DialogScript script;
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        stillUsable(w);
        w->close();
        QVERIFY(fx->ended());
        // Lines of the password settings that cannot be read are named; the search options and the other
        // files of the store say nothing.
        if (file.contains("passwords") &&
            (Damage(damage) == Damage::Binary || Damage(damage) == Damage::OverlongLine)) {
            QCOMPARE(script.shown().size(), 1);
            QVERIFY2(script.shown()[0].startsWith("下列设置行无法读取，已被忽略：\n" + host + " 第 "),
                     qPrintable(script.shown()[0].left(200)));
        } else {
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        if (Damage(damage) == Damage::Folder)
            QVERIFY(QFileInfo(host).isDir());
        jet::Passwords::reload();
    }
};

QTEST_MAIN(HostileTest)
#include "hostile_test.moc"

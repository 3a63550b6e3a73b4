// Hostile content, one row per damaged file over a copy of the demo store: the reader neither
// crashes nor hangs, says what its messages say where it has one, and keeps running where nothing
// ends it.
#include "fixture.h"

#include "jet/passwords.h"
#include "jet/recordset.h"
#include "platform/gbk.h"
#include "reader/highlighting.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/titlesearch.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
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

} // namespace

class HostileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    static bool root() { return ::geteuid() == 0; }

    void quiet(MainWindow* w) {
        for (QTimer* t : {w->ui.Timer1, w->ui.Timer2, w->ui.Timer3, w->ui.Timer4})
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
        w->ui.Combo2->setEditText("sql");
        QTest::mouseClick(w->ui.Command3, Qt::LeftButton);
        QVERIFY(w->ui.datalist2->count() > 0);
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
        const QList<QPair<const char*, QPair<const char*, bool>>> files = {
            {"main", {"orvane/9800990069/ovjs.mdb", true}},
            {"search", {"orvane/5678909090/109089090981.htm", false}},
            {"favourites", {"orvane/5678909090/109089090991.htm", false}},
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
            file.contains("109089090981") || (Damage(damage) == Damage::BehindAFile && file.contains("5678909090"));
        stillUsable(w, !searchDamaged);
        if (searchDamaged) {
            // The title search reads that database: the user is told, and the other centres are searched.
            // Behind a file, every centre's search database is out of reach.
            widgets::DialogScript told;
            told.expectMessage(Damage(damage) == Damage::BehindAFile
                                   ? "技术中心、实例中心、项目中心、方案中心、界面中心、视频中心的查询数据无法读取，请"
                                     "检查数据文件是否完整。"
                                   : "技术中心的查询数据无法读取，请检查数据文件是否完整。");
            w->ui.Combo2->setEditText("sql");
            QTest::mouseClick(w->ui.Command3, Qt::LeftButton);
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
        QStringList numbers;
        {
            jet::Recordset rs;
            rs.open("select xxbh from jszx where len(link) > 4 order by xxbh", Program::instance().connection());
            for (; !rs.eof() && numbers.size() < 2; rs.moveNext())
                numbers << rs.field("xxbh");
        }
        QCOMPARE(numbers.size(), 2);
        w->router().route(numbers[0]);
        quiet(w);
        const QString path = w->st.documentPath;
        QVERIFY(path.endsWith(numbers[0] + ".htm"));
        QString host = path;
        host.replace("C:", fx->root()).replace('\\', '/');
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
        widgets::WebBrowser* browser = w->ui.WebBrowser1;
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
        QVERIFY(w->ui.WebBrowser1->locationPath().endsWith(numbers[1] + ".htm"));
        QVERIFY(!w->ui.WebBrowser1->refused());
        stillUsable(w);
    }

    // A NUL typed or pasted into the search box: no stored title holds one, so the search says so.
    void searchTextWithANul() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        for (const QString& text : {QString("sql") + QChar(0), QString(QChar(0)), QString("s") + QChar(0) + "'ql%"}) {
            w->ui.datalist2->addItem("stale");
            w->ui.Combo2->setEditText(text);
            widgets::DialogScript script;
            script.expectMessage("标题中没有检索到您需要的数据!!");
            w->titleSearch().search();
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
            QCOMPARE(w->ui.datalist2->count(), 0);
        }
        stillUsable(w);
    }

    void settingsFiles_data() {
        QTest::addColumn<QString>("file"); // host path below the drive's folder
        QTest::addColumn<int>("damage");
        const QList<QPair<const char*, Damage>> damages = {{"empty", Damage::Empty},
                                                           {"binary", Damage::Binary},
                                                           {"a folder", Damage::Folder},
                                                           {"an overlong line", Damage::OverlongLine}};
        const QList<QPair<const char*, const char*>> files = {
            {"search options", "rcontrolmt.ini"},           {"start module", "app/loginsys.ini"},
            {"search history", "app/orvane/coolsys.ini"},   {"option flag", "app/orvane/1997258251/779809876576.htm"},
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
        widgets::DialogScript none;
        MainWindow* w = fx->start();
        QVERIFY(w);
        quiet(w);
        stillUsable(w);
        w->close();
        QVERIFY(fx->ended());
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        if (Damage(damage) == Damage::Folder)
            QVERIFY(QFileInfo(host).isDir());
        jet::Passwords::reload();
    }
};

QTEST_MAIN(HostileTest)
#include "hostile_test.moc"

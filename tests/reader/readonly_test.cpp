// A store installed read-only (a shared installation, a mounted medium): every database still reads,
// and a write that cannot happen is said once. Write permission means nothing to root, so run as root
// the test runs itself again as "nobody", and says it was skipped where there is no way to.
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/sqltext.h"
#include "reader/favourites.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/router.h"
#include "store/layout.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <pwd.h>
#include <unistd.h>

using namespace reader;

namespace {

const char* const childVariable = "DEX_READONLY_AS_NOBODY";

// Takes the write permission from a folder and everything below it.
void makeReadOnly(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        QFile::Permissions p = QFile::permissions(path);
        p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(path, p);
    }
}

void makeWritable(const QString& folder) {
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner);
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    }
}

bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Sanitizer options whose files ("suppressions=PATH") are copied into folder and named there.
QString withCopiedFiles(const QString& options, const QString& folder) {
    QStringList parts = options.split(QLatin1Char(':'));
    for (QString& part : parts) {
        if (!part.startsWith(QLatin1String("suppressions=")))
            continue;
        const QString from = part.mid(part.indexOf(QLatin1Char('=')) + 1);
        const QString to = folder + QLatin1Char('/') + QFileInfo(from).fileName();
        if (QFile::exists(to) || QFile::copy(from, to))
            part = QStringLiteral("suppressions=") + to;
    }
    return parts.join(QLatin1Char(':'));
}

void giveTree(const QString& folder, uid_t uid, gid_t gid) {
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        (void)::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}

} // namespace

class ReadOnlyTest : public QObject {
    Q_OBJECT

    // Runs this test function again as "nobody" (the caller is root).
    void asNobody(const char* function) {
        const passwd* nobody = ::getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (!nobody || setpriv.isEmpty())
            QSKIP("needs a user other than root, and there is none to switch to (setpriv and nobody)");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The checkout may sit where only root can go (root's own home is mode 700): the program and
        // the content it compiles are copied, as root, into the home the other user owns.
        const QString program = home.path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        const QString sources = home.path() + "/source";
        QVERIFY(copyTree(qEnvironmentVariable("DEX_SOURCE_DIR") + "/content", sources + "/content"));
        giveTree(home.path(), nobody->pw_uid, nobody->pw_gid);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(childVariable, "1");
        env.insert("DEX_SOURCE_DIR", sources);
        // A sanitizer that cannot read its suppressions ends the program before it starts.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (env.contains(name))
                env.insert(name, withCopiedFiles(env.value(name), home.path()));
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("TMPDIR", home.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setWorkingDirectory(home.path());
        child.start(setpriv, {QString("--reuid=%1").arg(nobody->pw_uid), QString("--regid=%1").arg(nobody->pw_gid),
                              "--clear-groups", program, function});
        const bool finished = child.waitForFinished(300000);
        qInfo().noquote() << "as nobody:\n" + QString::fromUtf8(child.readAll());
        QVERIFY(finished);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

private slots:
    void readOnlyStore() {
        if (::geteuid() == 0)
            return asNobody("readOnlyStore");
        ReaderFixture fx;
        {
            jet::Connection h;
            h.open(jet::connectionString(store::layout::programPath(fx.appFolder(), store::layout::historyDatabase),
                                         jet::Passwords::instance().index));
            h.execute("insert into howsearch (name,datehow,timehow,readhow) values ('gridview','2026-12-01',"
                      "'09:00:00',4)");
        }
        QVERIFY(!QFile::exists(fx.file(store::layout::historyDatabase + "-shm")));
        makeReadOnly(fx.appHost());
        // The temporary folder must go again, whatever fails below.
        struct Writable {
            QString folder;
            ~Writable() { makeWritable(folder); }
        } writable{fx.appHost()};
        QVERIFY(!QFileInfo(fx.file(QFileInfo(store::layout::historyDatabase).path())).isWritable());

        widgets::DialogScript script;
        MainWindow* w = fx.start();
        QVERIFY(w);
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);

        // The history lists its rows under its header.
        QTest::mouseClick(w->ui.historyButton, Qt::LeftButton);
        QVERIFY(w->ui.historyList->isVisible());
        QCOMPARE(w->ui.historyList->count(), 2);
        QCOMPARE(w->ui.historyList->item(0)->text(), QString("查询记录              次数 最后查询时间"));
        QVERIFY(w->ui.historyList->item(1)->text().startsWith("gridview"));

        // Searches find what they find; that they cannot be counted is said once.
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        script.expectMessage("查询历史数据库只能读取,查询次数不再记录!!");
        for (const char* text : {"sql", "sql", "控件"}) {
            w->ui.searchBox->setEditText(text);
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QVERIFY(w->ui.resultList->count() > 0);
        }
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));

        // The favourites read, and a favourite that cannot be added is said as any failed write is.
        w->favourites().showPanel();
        QVERIFY(w->ui.favouritesList->isVisible());
        w->router().route(w->st.resultCodes.value(0));
        script.expectInput("请输入要收藏的内容名称", "只读");
        script.expectMessage("收藏数据库无法打开或写入,收藏没有改变!!");
        w->favourites().add();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    // A document without read permission: the view says that it cannot be read, and the next
    // document shows.
    void unreadableDocument() {
        if (::geteuid() == 0)
            return asNobody("unreadableDocument");
        ReaderFixture fx;
        MainWindow* w = fx.start();
        QVERIFY(w);
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
        w->ui.searchBox->setEditText("sql");
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY(w->st.resultCount >= 2);
        const QString first = w->st.resultCodes.value(0), second = w->st.resultCodes.value(1);
        w->router().route(first);
        const QString path = w->st.documentPath;
        QString host = path;
        host.replace("C:", fx.root()).replace('\\', '/');
        QVERIFY(QFile::setPermissions(host, {}));
        widgets::DialogScript none;
        w->router().route(second);
        w->router().route(first);
        QCoreApplication::processEvents();
        QCOMPARE(w->ui.documentBrowser->locationPath(), path);
        QVERIFY(w->ui.documentBrowser->refused());
        QVERIFY(w->ui.documentBrowser->htmlDocument().bodyText().contains("该文档无法读取"));
        w->router().route(second);
        QCoreApplication::processEvents();
        QVERIFY(!w->ui.documentBrowser->refused());
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ReadOnlyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "readonly_test.moc"

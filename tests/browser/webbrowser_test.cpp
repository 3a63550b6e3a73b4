#include "html/marking.h"
#include "platform/gbk.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <support/tempdir.h>

using widgets::WebBrowser;

class WebBrowserTest : public QObject {
    Q_OBJECT

private:
    testsupport::TempDir dir_;

    QString writeGbk(const QString& name, const QString& html) { return dir_.write(name, platform::gbk::encode(html)); }

    QString writePicture(const QString& name, const char* format) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir_.file(name);
        dir_.makeFolder(QFileInfo(name).path());
        image.save(path, format);
        return path;
    }

private slots:
    void navigatesAndCompletesOnTheNextTurn() {
        WebBrowser browser;
        browser.setObjectName(QStringLiteral("WebBrowser1"));
        QSignalSpy complete(&browser, &WebBrowser::documentComplete);
        const QString path =
            writeGbk(QStringLiteral("0000000001.htm"),
                     QStringLiteral("<html><head><meta content=\"text/html; charset=gb2312\" "
                                    "http-equiv=Content-Type></head><body><p>朱镕基 𠀀 完</p></body></html>"));
        QVERIFY(browser.navigate(path));
        QCOMPARE(complete.count(), 0);
        QCOMPARE(browser.htmlDocument().bodyText(), QStringLiteral("朱镕基 𠀀 完"));
        QCOMPARE(browser.toPlainText(), QStringLiteral("朱镕基 𠀀 完"));
        QVERIFY(complete.wait(1000));
        QCOMPARE(complete.count(), 1);
        QCOMPARE(complete.at(0).at(0).toString(), path);
        QCOMPARE(browser.locationPath(), path);
    }

    void reportsMissingAndForeignFiles() {
        WebBrowser browser;
        const QString good = writeGbk(QStringLiteral("good.htm"), QStringLiteral("<p>kept</p>"));
        QVERIFY(browser.navigate(good));
        QSignalSpy complete(&browser, &WebBrowser::documentComplete);
        QVERIFY(!browser.navigate(dir_.file(QStringLiteral("missing.htm"))));
        QCOMPARE(browser.errorNumber(), 53);
        QVERIFY(!browser.navigate(dir_.file(QStringLiteral("missing.jpg"))));
        QCOMPARE(browser.errorNumber(), 53);
        const QString broken = dir_.write(QStringLiteral("broken.jpg"), "not a picture");
        QVERIFY(!browser.navigate(broken));
        QCOMPARE(browser.errorNumber(), 75);
        QVERIFY(!browser.navigate(dir_.write(QStringLiteral("run.exe"), "x")));
        // The view keeps the last document; only the first load completes.
        QCOMPARE(browser.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(browser.locationPath(), good);
        QTest::qWait(20);
        QCOMPARE(complete.count(), 1);
    }

    void showsPicturesAsPictureDocuments() {
        for (const auto& [name, format] : {std::pair{"p1.jpg", "JPG"}, {"p2.png", "PNG"}, {"p3.bmp", "BMP"}}) {
            WebBrowser browser;
            const QString path = writePicture(QString::fromLatin1(name), format);
            QVERIFY2(browser.navigate(path), name);
            QCOMPARE(browser.htmlDocument().elementCount(), 3); // html body img
            const QImage shown = browser.document()
                                     ->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
                                     .value<QImage>();
            QCOMPARE(shown.size(), QSize(40, 30));
        }
    }

    void resolvesRelativePictures() {
        writePicture(QStringLiteral("pics/a.png"), "PNG");
        writePicture(QStringLiteral("b.png"), "PNG");
        const QString path = writeGbk(QStringLiteral("docs/1.htm"),
                                      QStringLiteral("<p><img src=\"..\\pics\\A.PNG\"><img src=\"../b.png\"></p>"));
        WebBrowser browser;
        QVERIFY(browser.navigate(path));
        browser.resize(300, 200);
        browser.grab();
        for (const char* ref : {"..\\pics\\A.PNG", "../b.png"}) {
            const QImage shown =
                browser.loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(ref))).value<QImage>();
            QCOMPARE(shown.size(), QSize(40, 30));
        }
    }

    void keepsSourceLinesAndBodyLevelRuns() {
        const QString path = writeGbk(
            QStringLiteral("src.htm"),
            QStringLiteral("<body>aaa <b>bbb</b>\r\n ccc<p class=a2>Dim x\r\n    x = 1</p><p>para</p>ddd</body>"));
        WebBrowser browser;
        QVERIFY(browser.navigate(path));
        QStringList blocks;
        for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next())
            blocks << b.text();
        QCOMPARE(blocks, (QStringList{"aaa bbb ccc", "Dim x", "    x = 1", "para", "ddd"}));
    }

    void rendersChangesKeepingTheScrollPosition() {
        QString html = QStringLiteral("<body>");
        for (int i = 0; i < 3000; ++i)
            html += QStringLiteral("<p>第%1段 sql 数据</p>").arg(i);
        const QString path = writeGbk(QStringLiteral("long.htm"), html);
        WebBrowser browser;
        browser.resize(400, 300);
        browser.show();
        QVERIFY(browser.navigate(path));
        browser.scrollBy(0, 20000);
        const int y = browser.verticalScrollBar()->value();
        QCOMPARE(y, 20000);
        QCOMPARE(html::markWord(browser.htmlDocument(), QStringLiteral("SQL"), html::markRed), 3000);
        browser.render();
        QCOMPARE(browser.verticalScrollBar()->value(), y);
        QVERIFY(browser.toHtml().contains(QLatin1String("background-color:#ff0000")));
        // Scrolling is held at the ends.
        browser.scrollBy(0, 2000000);
        QCOMPARE(browser.verticalScrollBar()->value(), browser.verticalScrollBar()->maximum());
        QVERIFY(browser.verticalScrollBar()->maximum() > 20000);
        browser.scrollBy(0, -2000000);
        QCOMPARE(browser.verticalScrollBar()->value(), 0);
    }

    void readsATwoLineSelectionAsTwoLines() {
        const QString path = writeGbk(QStringLiteral("sel.htm"), QStringLiteral("<p>first line</p><p>second line</p>"));
        WebBrowser browser;
        QVERIFY(browser.navigate(path));
        QTextCursor cursor(browser.document());
        cursor.setPosition(6);
        browser.setTextCursor(cursor);
        QCOMPARE(browser.selectionText(), QString());
        cursor.setPosition(browser.document()->firstBlock().next().position() + 6, QTextCursor::KeepAnchor);
        browser.setTextCursor(cursor);
        QCOMPARE(browser.selectionText(), QStringLiteral("line\r\nsecond"));
        QCOMPARE(browser.selectionText().split(QStringLiteral("\r\n")).size(), 2);
        browser.clearSelection();
        QCOMPARE(browser.selectionText(), QString());
    }

    void asksTheHandlerBeforeAContextMenu() {
        const QString path = writeGbk(QStringLiteral("menu.htm"), QStringLiteral("<p>text</p>"));
        WebBrowser browser;
        browser.resize(300, 200);
        browser.show();
        QVERIFY(browser.navigate(path));
        QList<QPoint> asked;
        bool allow = false;
        browser.setContextMenuHandler([&](const QPoint& pos) {
            asked << pos;
            return allow;
        });
        bool menuShown = false;
        auto probe = [&] {
            QTimer::singleShot(50, [&] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    menuShown = true;
                    popup->close();
                }
            });
        };
        probe();
        QContextMenuEvent denied(QContextMenuEvent::Mouse, QPoint(10, 10), browser.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(browser.viewport(), &denied);
        QTest::qWait(100);
        QCOMPARE(asked.size(), 1);
        QVERIFY(!menuShown);

        allow = true;
        probe();
        QContextMenuEvent granted(QContextMenuEvent::Mouse, QPoint(12, 12), browser.mapToGlobal(QPoint(12, 12)));
        QApplication::sendEvent(browser.viewport(), &granted);
        QTest::qWait(100);
        QCOMPARE(asked.size(), 2);
        QVERIFY(menuShown);
    }
};

QTEST_MAIN(WebBrowserTest)
#include "webbrowser_test.moc"

/*
 * Tests of WebBrowser that drive real widgets against files written to a temporary folder: pages
 * are encoded as GBK and pictures are generated, then navigation, resource loading, code
 * colouring, search marks, page growth, zoom, scrolling, selection and the context menu are
 * checked. The helpers turn what Qt holds or paints into comparable values: shownMarks renders the
 * blocks and mark runs as a string, and inkBelow measures painted pixels under a baseline. Tests
 * that compare pixels or layouts show the widget, and some wait until it is exposed, before
 * reading geometry.
 */
#include "html/marking.h"
#include "platform/gbk.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>
#include <support/showncolour.h>
#include <support/tempdir.h>
#include <sys/stat.h>
#include <unistd.h>

using widgets::WebBrowser;

// Run by QTEST_MAIN; each private slot is one test case and builds its own browsers.
class WebBrowserTest : public QObject {
    Q_OBJECT

private:
    // Shared by every case: files stay between cases, and a name written again is overwritten.
    testsupport::TempDir dir_;

    // The ink below a baseline: how dark the rows from the baseline to depth rows below it are
    // between the columns left and right (light backgrounds count as none).
    static int inkBelow(const QImage& image, int left, int right, int baseline, int depth) {
        // Each pixel adds 230 minus its grey level, so anything lighter than grey 230 adds
        // nothing: black adds 230, grey 200 adds 30.
        int ink = 0;
        // Rows baseline+1 through baseline+depth; rows and columns outside the image are skipped.
        for (int y = baseline + 1; y < image.height() && y <= baseline + depth; ++y)
            for (int x = std::max(0, left); x <= right && x < image.width(); ++x)
                ink += std::max(0, 230 - qGray(image.pixel(x, y)));
        return ink;
    }

    // GBK bytes on disk, so the loader's reading of the page's charset is part of every test.
    QString writeGbk(const QString& name, const QString& html) { return dir_.write(name, platform::gbk::encode(html)); }

    QString writePicture(const QString& name, const char* format) {
        // A 40 by 30 red picture; tests compare against this size after loading.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir_.file(name);
        // A name such as "pics/a.png" needs its folder before the save.
        dir_.makeFolder(QFileInfo(name).path());
        image.save(path, format);
        return path;
    }

    // The page as Qt shows it, blocks joined by "|", with each run of a search mark's background
    // in brackets: red {..}, blue <..>, green (..); "!" after the bracket when its text is white.
    static QString shownMarks(const WebBrowser& browser) {
        QStringList blocks;
        for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next()) {
            QString text;
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                QString run = f.text();
                // These code points and object replacement characters are dropped so the compared
                // string holds only the shown text.
                run.remove(QChar(0xFDD0)).remove(QChar(0xFDD1)).remove(QChar::ObjectReplacementCharacter);
                // Hence "/" for a line break and a plain space for a non-breaking one in the
                // expected strings.
                run.replace(QChar::LineSeparator, QLatin1Char('/')).replace(QChar::Nbsp, QLatin1Char(' '));
                const QTextCharFormat format = f.charFormat();
                // Without a background brush the colour is invalid and matches none of the three,
                // so the run is left unbracketed.
                const QColor bg = format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
                const QString open = bg == QColor(Qt::red)                   ? QStringLiteral("{")
                                     : bg == QColor(Qt::blue)                ? QStringLiteral("<")
                                     : bg == QColor(QStringLiteral("green")) ? QStringLiteral("(")
                                                                             : QString();
                if (open.isEmpty()) {
                    text += run;
                    continue;
                }
                const bool white =
                    format.foreground().style() != Qt::NoBrush && format.foreground().color() == Qt::white;
                const QString close = open == QLatin1String("{")   ? QStringLiteral("}")
                                      : open == QLatin1String("<") ? QStringLiteral(">")
                                                                   : QStringLiteral(")");
                // Brackets are per fragment: a mark whose text spans fragments of differing
                // formats shows as several bracketed runs.
                text += open + (white ? QStringLiteral("!") : QString()) + run + close;
            }
            // Empty blocks, such as the one after a frame, are left out of the joined string.
            if (!text.isEmpty())
                blocks << text;
        }
        return blocks.join(QLatin1Char('|'));
    }

private slots:
    void navigatesAndCompletesOnTheNextTurn() {
        WebBrowser browser;
        browser.setObjectName(QStringLiteral("WebBrowser1"));
        QSignalSpy complete(&browser, &WebBrowser::documentComplete);
        // A character beyond the Basic Multilingual Plane checks that it comes through encoding,
        // loading and display.
        const QString path =
            writeGbk(QStringLiteral("0000000001.htm"),
                     QStringLiteral("<html><head><meta content=\"text/html; charset=gb2312\" "
                                    "http-equiv=Content-Type></head><body><p>朱镕基 𠀀 完</p></body></html>"));
        // The load is synchronous: the document and the view hold the text at once, while
        // documentComplete still waits for the event loop.
        QVERIFY(browser.navigate(path));
        QCOMPARE(complete.count(), 0);
        QCOMPARE(browser.htmlDocument().bodyText(), QStringLiteral("朱镕基 𠀀 完"));
        QCOMPARE(browser.toPlainText(), QStringLiteral("朱镕基 𠀀 完"));
        // wait() turns the event loop, which runs the zero-delay timer that showDocument started.
        QVERIFY(complete.wait(1000));
        QCOMPARE(complete.count(), 1);
        QCOMPARE(complete.at(0).at(0).toString(), path);
        QCOMPARE(browser.locationPath(), path);
    }

    void reportsMissingAndForeignFiles() {
        WebBrowser browser;
        const QString good = writeGbk(QStringLiteral("good.htm"), QStringLiteral("<p>kept</p>"));
        QVERIFY(browser.navigate(good));
        // Connected after the first navigate, yet it still sees that load's signal: it is queued
        // until the loop turns.
        QSignalSpy complete(&browser, &WebBrowser::documentComplete);
        QVERIFY(!browser.navigate(dir_.file(QStringLiteral("missing.htm"))));
        // A missing document rethrows the load's error, so its number comes from the platform's
        // file error.
        QCOMPARE(browser.errorNumber(), 53);
        QVERIFY(!browser.navigate(dir_.file(QStringLiteral("missing.jpg"))));
        // A missing picture throws FileNotFound explicitly in navigate.
        QCOMPARE(browser.errorNumber(), 53);
        const QString broken = dir_.write(QStringLiteral("broken.jpg"), "not a picture");
        QVERIFY(!browser.navigate(broken));
        // The reader cannot read the bytes, so navigate takes the PathFileAccessError branch.
        QCOMPARE(browser.errorNumber(), 75);
        // An unknown suffix ends in BadFileName without touching the file.
        QVERIFY(!browser.navigate(dir_.write(QStringLiteral("run.exe"), "x")));
        // The view keeps the last document; only the first load completes.
        QCOMPARE(browser.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(browser.locationPath(), good);
        // Gives any queued completion of a failed load the chance to run; none may come.
        QTest::qWait(20);
        QCOMPARE(complete.count(), 1);
    }

    void showsPicturesAsPictureDocuments() {
        for (const auto& [name, format] : {std::pair{"p1.jpg", "JPG"}, {"p2.png", "PNG"}, {"p3.bmp", "BMP"}}) {
            WebBrowser browser;
            const QString path = writePicture(QString::fromLatin1(name), format);
            QVERIFY2(browser.navigate(path), name);
            // The picture document holds only html, body and img.
            QCOMPARE(browser.htmlDocument().elementCount(), 3); // html body img
            // navigate writes the img source as the bare file name, so the resource is keyed by
            // that name and found through the document's folder.
            const QImage shown = browser.document()
                                     ->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
                                     .value<QImage>();
            QCOMPARE(shown.size(), QSize(40, 30));
        }
    }

    void resolvesRelativePictures() {
        // The reference below differs in letter case and uses backslashes, so resolution must
        // match case-insensitively across separators.
        writePicture(QStringLiteral("pics/a.png"), "PNG");
        writePicture(QStringLiteral("b.png"), "PNG");
        const QString path = writeGbk(QStringLiteral("docs/1.htm"),
                                      QStringLiteral("<p><img src=\"..\\pics\\A.PNG\"><img src=\"../b.png\"></p>"));
        WebBrowser browser;
        QVERIFY(browser.navigate(path));
        // Resizing and grabbing lay out and paint the page, which is when Qt asks loadResource for
        // its pictures.
        browser.resize(300, 200);
        browser.grab();
        // Called directly with the same references the page holds, one with backslashes and "..",
        // one with slashes.
        for (const char* ref : {"..\\pics\\A.PNG", "../b.png"}) {
            const QImage shown =
                browser.loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(ref))).value<QImage>();
            QCOMPARE(shown.size(), QSize(40, 30));
        }
    }

    // A page's style sheet or picture that is not a regular file of bounded size is left out: the
    // reader neither waits on a FIFO nor reads /dev/zero without end, and the page still shows.
    void leavesOutResourcesThatAreNoFiles_data() {
        // One row per way a resource can fail to be a bounded regular file.
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"a FIFO", "a link to /dev/zero", "a folder", "too large"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void leavesOutResourcesThatAreNoFiles() {
        QFETCH(QString, kind);
        // A folder of its own per row, so the special files of one kind never meet another row's.
        testsupport::TempDir dir;
        const QString page =
            dir.write(QStringLiteral("1.htm"),
                      platform::gbk::encode(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"s.css\"></head>"
                                                           "<body><p>正文<img src=\"p.png\"></p></body></html>")));
        // The style sheet and the picture are made the same kind in each row.
        for (const char* name : {"s.css", "p.png"}) {
            const QByteArray host = QFile::encodeName(dir.file(QString::fromLatin1(name)));
            if (kind == QLatin1String("a FIFO")) {
                // Opening a FIFO for reading blocks until a writer comes, so a plain open here
                // would hang the grab below.
                QCOMPARE(::mkfifo(host.constData(), 0644), 0);
            } else if (kind == QLatin1String("a link to /dev/zero")) {
                QCOMPARE(::symlink("/dev/zero", host.constData()), 0);
            } else if (kind == QLatin1String("a folder")) {
                QVERIFY(QDir().mkpath(QFile::decodeName(host)));
            } else {
                QFile big(QFile::decodeName(host));
                QVERIFY(big.open(QIODevice::WriteOnly));
                // One byte over largestPicture, so over largestStyleSheet as well; the file is
                // sparse and takes no disk.
                QVERIFY(big.resize(WebBrowser::largestPicture + 1)); // sparse: no disk for it
            }
        }
        WebBrowser browser;
        // The page itself loads; only its resources fail.
        QVERIFY(browser.navigate(page));
        browser.resize(300, 200);
        // Painting makes Qt request both resources, the step that must return rather than wait or
        // read on.
        browser.grab();
        QVERIFY(browser.toPlainText().contains(QStringLiteral("正文")));
        // A failed picture returns a null QVariant.
        QVERIFY(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.png"))).isNull());
        // A failed style sheet returns an empty string rather than nothing, so Qt applies no
        // rules.
        QCOMPARE(browser.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("s.css"))).toString(),
                 QString());
    }

    void keepsSourceLinesAndBodyLevelRuns() {
        // Around the code paragraph sit body-level runs; the CR LF between bbb and ccc collapses
        // into the single space of a normal run.
        const QString path = writeGbk(
            QStringLiteral("src.htm"),
            QStringLiteral("<body>aaa <b>bbb</b>\r\n ccc<p class=a2>Dim x\r\n    x = 1</p><p>para</p>ddd</body>"));
        WebBrowser browser;
        QVERIFY(browser.navigate(path));
        QStringList blocks;
        for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next())
            blocks << b.text();
        // A code paragraph is drawn in a box (a frame), and a frame is followed by a block of its own.
        // Its lines are lines of one block.
        QCOMPARE(blocks, (QStringList{"aaa bbb ccc", QStringLiteral("Dim x\u2028    x = 1"), "", "para", "ddd"}));
        browser.resize(400, 300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.ensureLayout();
        // Laid out at a real size, the code block's break gives two lines.
        QCOMPARE(browser.document()->begin().next().layout()->lineCount(), 2);
    }

    // Descenders of one code line must not be painted over by the next line: under each line's
    // baseline there is as much ink as under the same text drawn alone in its font.
    void paintsCodeLinesWhole_data() {
        // Text lines of these heights above put the code at fractional heights, as in the content.
        QTest::addColumn<int>("lineHeight");
        // Line heights from 150 to 175 percent in steps of 5 shift the code paragraph to differing
        // fractional offsets.
        for (int percent : {150, 155, 160, 165, 170, 175})
            QTest::addRow("%d%%", percent) << percent;
    }
    void paintsCodeLinesWhole() {
        QFETCH(int, lineHeight);
        // The code paragraph has three lines, one indented by four spaces, between two prose
        // paragraphs of the given line height.
        const QString path =
            writeGbk(QStringLiteral("code.htm"),
                     QStringLiteral("<html><head><style>body { font-size: 10.5pt; } p.a1 { line-height: %1%; } "
                                    "p.a2 { white-space: pre; font-family: \"Courier New\", monospace; font-size: 9pt; "
                                    "background: #f4f4f4; padding: 6px; }</style></head><body>"
                                    "<p class=a1>gjpqy</p>\r\n<p class=a2>gjpqy gjpqy\r\ngjpqy gjpqy\r\n"
                                    "    gjpqy</p>\r\n<p class=a1>gjpqy</p></body></html>")
                         .arg(lineHeight));
        // Shown and exposed before the load so the layout and the screenshot use the real screen.
        WebBrowser browser;
        browser.resize(500, 300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(browser.navigate(path));
        browser.ensureLayout();
        const QImage shot = browser.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int checked = 0;
        // Only the code paragraph's block qualifies: its pre white-space gives nonBreakableLines,
        // which prose blocks lack.
        for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains(QStringLiteral("gjpqy")) || !b.blockFormat().nonBreakableLines())
                continue;
            for (int n = 0; n < b.layout()->lineCount(); ++n) {
                const QTextLine line = b.layout()->lineAt(n);
                // The line's own text with its trailing separator removed, such as "gjpqy gjpqy".
                const QString text = b.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
                QTextCursor at(b);
                // Starting at the first "g" skips the indent of "    gjpqy", so the measured span
                // covers only ink.
                at.setPosition(b.position() + line.textStart() + int(text.indexOf(QLatin1Char('g'))));
                const QRect start = browser.cursorRect(at);
                at.setPosition(b.position() + line.textStart() + int(text.size()));
                // The caret rectangle's top plus the line's ascent gives the baseline in viewport
                // pixels.
                const int baseline = start.top() + int(line.ascent());
                const int left = start.left();
                const int right = browser.cursorRect(at).left();
                QFont font = b.begin().fragment().charFormat().font();
                // Eight pixels wider than the span and twice the line's height, so the reference
                // drawing is never cut off.
                QImage alone(right - left + 8, int(line.height()) * 2, QImage::Format_RGB32);
                alone.fill(Qt::white);
                {
                    QPainter p(&alone);
                    p.setFont(font);
                    p.setPen(Qt::black);
                    // Drawn at the line's ascent, so the reference baseline lies at row ascent,
                    // matching the inkBelow call below.
                    p.drawText(QPointF(0, line.ascent()), text.trimmed());
                }
                // Deep enough for any descender, short of the next line's letters.
                const int depth = qCeil(line.descent()) + 2;
                const int expected = inkBelow(alone, 0, alone.width() - 1, int(line.ascent()), depth);
                // Two columns of slack on each side allow for caret rectangles that do not hug the
                // glyphs.
                const int painted = inkBelow(shot, left - 2, right + 2, baseline, depth);
                QVERIFY2(expected > 0, "the font draws descenders");
                // Painted ink may fall up to a tenth short of the reference for antialiasing; a
                // line painted over loses far more.
                QVERIFY2(painted >= expected * 9 / 10,
                         qPrintable(QStringLiteral("line \"%1\": ink under the baseline %2, drawn alone %3")
                                        .arg(text)
                                        .arg(painted)
                                        .arg(expected)));
                // The box's own background shows around the code: an inner margin, not text on the edge.
                QCOMPARE(QColor(shot.pixel(left - 6, baseline - 4)), QColor(shot.pixel(right + 6, baseline - 4)));
                QVERIFY(QColor(shot.pixel(left - 6, baseline - 4)) != QColor(Qt::white));
                ++checked;
            }
        }
        // All three lines of the code paragraph must have been measured.
        QCOMPARE(checked, 3);
    }

    // Code runs take the palette's colours whether or not the page has a style sheet (the extracted
    // source has none), also around search marks, in paragraphs Qt is left to colour itself, and
    // after the document is rendered again with new marks.
    void coloursCodeByItsClasses() {
        // Classes k, t, n, c, s and p inside code paragraphs a2 and a3; the same class in prose
        // paragraph a1 must stay uncoloured, and the inline red background on "tur" acts as a
        // mark.
        const QString path =
            writeGbk(QStringLiteral("colours.htm"),
                     QStringLiteral(
                         "<html><body><p class=a1><span class=k>prose</span> words</p>\r\n"
                         "<p class=a2><span class=k>public</span> <span class=t>int</span> x = <span class=n>1</span>; "
                         "<span class=c>// gjpqy</span>\r\n<span class=s>&quot;a&lt;b&quot;</span> <span "
                         "class=k>re<span style=\"background-color: #ff0000\">tur</span>n</span>\r\n</p>\r\n"
                         "<p class=a3><span class=p>Dim</span><br><span class=k>As</span> plain</p></body></html>"));
        WebBrowser browser;
        browser.resize(500, 300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(browser.navigate(path));
        // The palette the display paints code runs with, one colour per class.
        const QColor k("#1f5fa6"), t("#1d7a6c"), s("#a3521f"), c("#6b7580"), n("#8a4aa8"), p("#8a6a00");
        const QColor plain = QColor(Qt::black), white = QColor(Qt::white);
        struct Case {
            QString text;
            QColor colour;
        };
        // Each case finds the first occurrence of its text in the shown plain text and checks the
        // colour of every character in it.
        const auto check = [&](const QList<Case>& cases) {
            const QString shown = browser.document()->toPlainText();
            for (const Case& e : cases) {
                const int at = int(shown.indexOf(e.text));
                QVERIFY2(at >= 0, qPrintable(e.text));
                for (int i = at; i < at + e.text.size(); ++i)
                    QVERIFY2(
                        testsupport::shownColour(browser.document(), i) == e.colour,
                        qPrintable(QStringLiteral("\"%1\" at %2: %3, not %4")
                                       .arg(e.text)
                                       .arg(i - at)
                                       .arg(testsupport::shownColour(browser.document(), i).name(), e.colour.name())));
            }
        };
        check({{"prose", plain},
               {"public", k},
               {"int", t},
               {" x = ", plain},
               {"1", n},
               {"// gjpqy", c},
               {"\"a<b\"", s},
               {"re", k},
               {"tur", white},
               {"Dim", p},
               {"As", k},
               {" plain", plain}});
        // Drawn, not only set: the keyword's colour is on the screen.
        const QImage shot = browser.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Counts pixels of exactly the keyword colour on screen; antialiased edges differ, but
        // solid glyph pixels are enough to pass 10.
        int keywordInk = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                keywordInk += QColor(shot.pixel(x, y)) == k;
        QVERIFY(keywordInk > 10);

        // Marking "gjpqy" and rendering exercises the path where marks are laid over the shown
        // page and the code is painted again around them.
        html::highlightWords(browser.htmlDocument(), QStringLiteral("gjpqy"), QString(), QString());
        browser.render();
        // The comment's leading "// " keeps its colour next to the now white mark.
        check({{"// ", c}, {"gjpqy", white}, {"public", k}, {"re", k}, {"tur", white}});
    }

    void zoomsTheWholePageAndKeepsItAcrossDocuments() {
        const QString style = QStringLiteral("<html><head><style>body { font-size: 10.5pt; margin: 12px; }</style>"
                                             "</head><body>");
        QString text;
        // Forty paragraphs; the second page doubles them, so the zoom is checked on a page laid
        // out after the first.
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("<p>第%1段 zoom</p>").arg(i);
        const QString first = writeGbk(QStringLiteral("z1.htm"), style + text + QStringLiteral("</body></html>"));
        const QString second =
            writeGbk(QStringLiteral("z2.htm"), style + text + text + QStringLiteral("</body></html>"));
        // The plain browser gives the unzoomed height each zoomed height is compared against.
        WebBrowser plain;
        WebBrowser zoomed;
        for (WebBrowser* b : {&plain, &zoomed}) {
            b->resize(400, 300);
            b->show();
        }
        QSignalSpy asked(&zoomed, &WebBrowser::zoomStepRequested);
        // Set before any navigation: the zoom must hold for both documents loaded afterwards.
        zoomed.setZoomFactor(1.5);
        for (const QString& path : {first, second}) {
            QVERIFY(plain.navigate(path));
            QVERIFY(zoomed.navigate(path));
            plain.ensureLayout();
            zoomed.ensureLayout();
            QCOMPARE(zoomed.zoomFactor(), 1.5);
            // Heights in document units, margins included, must scale near 1.5; the bounds leave
            // room for rounding of line heights.
            const qreal ratio = zoomed.document()->size().height() / plain.document()->size().height();
            QVERIFY2(ratio > 1.4 && ratio < 1.6, qPrintable(QString::number(ratio)));
        }
        // Back at 1.0 the paint device is removed, so the layout equals the plain browser's
        // exactly.
        zoomed.setZoomFactor(1.0);
        QCOMPARE(zoomed.document()->size().height(), plain.document()->size().height());
        // Clamped to maxZoom, 3.0.
        zoomed.setZoomFactor(10);
        QCOMPARE(zoomed.zoomFactor(), WebBrowser::maxZoom);

        // Ctrl + wheel asks for a step and leaves the fonts to the owner.
        const QFont font = zoomed.font();
        // An angle delta of 120 is one step of the wheel with Ctrl held; the event goes to the
        // viewport, where QTextBrowser receives wheel input.
        QWheelEvent wheel(QPointF(20, 20), zoomed.mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(zoomed.viewport(), &wheel);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), 1);
        // The font is untouched: the widget only emits the request and leaves zooming to its
        // owner.
        QCOMPARE(zoomed.font(), font);
    }

    void stepsZoomAlongItsLadder_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("to");
        QTest::newRow("in") << 1.0 << 1 << 1.1;
        QTest::newRow("out") << 1.0 << -1 << 0.9;
        QTest::newRow("two in") << 1.0 << 2 << 1.25;
        QTest::newRow("top") << 3.0 << 1 << 3.0;
        QTest::newRow("bottom") << 0.5 << -1 << 0.5;
        // 1.2 lies between 1.1 and 1.25, so the search stops on 1.1; a step down becomes zero
        // steps and returns 1.1 itself.
        QTest::newRow("off the ladder, out") << 1.2 << -1 << 1.1;
        // From the same index a step up lands on the next entry, 1.25.
        QTest::newRow("off the ladder, in") << 1.2 << 1 << 1.25;
    }
    void stepsZoomAlongItsLadder() {
        QFETCH(double, from);
        QFETCH(int, steps);
        QFETCH(double, to);
        QCOMPARE(WebBrowser::zoomStep(from, steps), to);
    }

    void marksShowOnTheirOwnCharacters_data() {
        QTest::addColumn<QString>("page");
        // Red, blue and green in that order, matching the tags array below.
        QTest::addColumn<QStringList>("words"); // first red, second blue, third green
        QTest::addColumn<bool>("renderEach");   // render after each word, not once at the end
        QTest::addColumn<QString>("shown");
        // A paragraph, two table cells, a code paragraph with a line break, and a paragraph with a
        // non-breaking space and a br.
        const QString blocks = QStringLiteral("<p>Alpha beta</p><table><tr><td>alpha</td><td>x</td></tr></table>"
                                              "<p class=a2>alpha = 1\r\nbeta</p><p>a&nbsp;b<br>ALPHA</p>");
        // Matching ignores letter case; marks inside the code paragraph show with white text, the
        // "!" after their brackets.
        const QString marked = QStringLiteral("{Alpha} <beta>|{alpha}|x|{!alpha} = 1/<!beta>|a b/{ALPHA}");
        QTest::newRow("blocks, cells, code, line break") << blocks << QStringList{"alpha", "beta"} << false << marked;
        // Rendering after each word takes the path where new marks are laid over the page already
        // shown.
        QTest::newRow("the same, word by word") << blocks << QStringList{"alpha", "beta"} << true << marked;
        QTest::newRow("three colours") << QStringLiteral("<p>sql asp net sql</p>") << QStringList{"sql", "asp", "net"}
                                       << true << QStringLiteral("{sql} <asp> (net) {sql}");
        // A mark that begins inside an earlier one goes into it; one over an earlier mark replaces it.
        QTest::newRow("inner mark") << QStringLiteral("<p>alpha alps</p>") << QStringList{"alp", "ph"} << true
                                    << QStringLiteral("{al}<ph>a {alp}s");
        // "alpha" covers the earlier "ph" mark entirely and replaces it with its own colour.
        QTest::newRow("outer mark") << QStringLiteral("<p>alpha alps</p>") << QStringList{"ph", "alpha"} << true
                                    << QStringLiteral("<alpha> alps");
        // A mark with no visible character.
        QTest::newRow("blank") << QStringLiteral("<p>a b</p>") << QStringList{" "} << true << QStringLiteral("a{ }b");
    }
    void marksShowOnTheirOwnCharacters() {
        QFETCH(QString, page);
        QFETCH(QStringList, words);
        QFETCH(bool, renderEach);
        QFETCH(QString, shown);
        const QString path = writeGbk(QStringLiteral("marks.htm"), page);
        WebBrowser browser;
        browser.resize(500, 400);
        browser.show();
        QVERIFY(browser.navigate(path));
        const QString* const tags[3] = {&html::markRed, &html::markBlue, &html::markGreen};
        for (int i = 0; i < words.size(); ++i) {
            // Every word must be found at least once, or the expected string would not test its
            // colour.
            QVERIFY(html::markWord(browser.htmlDocument(), words[i], *tags[i]) > 0);
            if (renderEach)
                browser.render();
        }
        // Either way a final render shows the last state.
        browser.render();
        QCOMPARE(shownMarks(browser), shown);
    }

    void marksAddedToTheShownPageKeepTheSelection() {
        const QString path =
            writeGbk(QStringLiteral("keep.htm"), QStringLiteral("<p>first sql line</p><p>second sql</p>"));
        WebBrowser browser;
        browser.show();
        QVERIFY(browser.navigate(path));
        QTextCursor cursor(browser.document());
        cursor.setPosition(0);
        // Selects the first ten characters, "first sql ".
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        browser.setTextCursor(cursor);
        QCOMPARE(browser.selectionText(), QStringLiteral("first sql "));
        QCOMPARE(html::markWord(browser.htmlDocument(), QStringLiteral("sql"), html::markRed), 2);
        // Only marks changed, so the page stays in Qt and the marks are laid over it; the
        // selection survives.
        browser.render();
        QCOMPARE(shownMarks(browser), QStringLiteral("first {sql} line|second {sql}"));
        QCOMPARE(browser.selectionText(), QStringLiteral("first sql "));
    }

    // A page grown a part at a time shows what the same page rendered whole shows: text, marks and the
    // format of every block; a render asked for while it grows waits, and marks added afterwards are
    // laid over the grown page rather than giving Qt the page again.
    void growsAPageAPartAtATime_data() {
        // Parts of 7 over 40 lines leave a last part of 5; the other rows cover a single part and
        // one line per part.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("partLines");
        QTest::newRow("parts of 7") << 40 << 7;
        QTest::newRow("one part") << 5 << 5;
        QTest::newRow("a line a part") << 6 << 1;
    }
    void growsAPageAPartAtATime() {
        QFETCH(int, lines);
        QFETCH(int, partLines);
        // The "@@" paragraph marks where the head and lines are pasted.
        const QString page = QStringLiteral(
            "<html><head><style>body { font-size: 11pt; } p.a1 { line-height: 160%; text-indent: 2em; }</style>"
            "</head><body><h1>报表</h1><p class=a1>说明 sql</p><p class=a1>@@</p></body></html>");
        const QString path = writeGbk(QStringLiteral("grow.htm"), page);
        // The pasted markup ends its paragraph, so the head and each line become paragraphs of
        // their own.
        const QString head = QStringLiteral("<span style='background:RED'>关于 sql</span></p>");
        const auto line = [](int i) {
            // Every third line carries a blue "x", so parts hold marks other than the red word.
            return QStringLiteral("<span style='background:'>第%1行 a &lt;b&gt; sql 与 SQL%2</span></p>")
                .arg(i)
                .arg(i % 3 == 0 ? QStringLiteral(" <span style='background:blue'>x</span>") : QString());
        };
        // The page with its head and lines first to last, the word marked red.
        const auto pageWith = [&](int first, int last) {
            html::Document d = html::Document::load(path);
            html::TextRange range = d.bodyRange();
            // Without the placeholder the page comes back unchanged.
            if (!range.findText(QStringLiteral("@@")))
                return d;
            range.select();
            range.pasteHTML(head);
            QString body;
            for (int i = first; i <= last; ++i)
                body += line(i);
            if (!body.isEmpty())
                range.pasteHTML(body);
            html::markWord(d, QStringLiteral("sql"), html::markRed);
            return d;
        };

        WebBrowser whole;
        whole.resize(500, 400);
        whole.show();
        QVERIFY(whole.navigate(path));
        // The reference: the complete page rendered in one go.
        whole.htmlDocument() = pageWith(1, lines);
        whole.render();

        WebBrowser grown;
        grown.resize(500, 400);
        grown.show();
        QVERIFY(grown.navigate(path));
        grown.htmlDocument() = pageWith(1, 0);
        grown.render();
        grown.beginGrowth();
        QVERIFY(grown.growing());
        const int before = grown.document()->blockCount();
        // A render during growth only notes the request, so the block count stays.
        grown.render();
        QCOMPARE(grown.document()->blockCount(), before);
        for (int first = 1; first <= lines; first += partLines)
            grown.appendPart(pageWith(first, std::min(lines, first + partLines - 1)));
        // The whole page becomes the document; the render asked for above runs now.
        grown.endGrowth(pageWith(1, lines));
        QVERIFY(!grown.growing());

        QCOMPARE(shownMarks(grown), shownMarks(whole));
        QVERIFY(shownMarks(grown).contains(QStringLiteral("第%1行 a <b> {sql} 与 {SQL}").arg(lines)));
        QVERIFY(shownMarks(grown).contains(QStringLiteral("第3行 a <b> {sql} 与 {SQL} <x>")));
        // Block counts and formats must equal the whole page's block for block, so the replaced
        // closing block must take the part's format.
        QCOMPARE(grown.document()->blockCount(), whole.document()->blockCount());
        for (QTextBlock g = grown.document()->begin(), w = whole.document()->begin(); g.isValid() && w.isValid();
             g = g.next(), w = w.next()) {
            QCOMPARE(g.blockFormat(), w.blockFormat());
            QCOMPARE(g.charFormat().font(), w.charFormat().font());
        }

        QTextCursor cursor(grown.document());
        cursor.setPosition(0);
        // The first two characters are the heading.
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        grown.setTextCursor(cursor);
        // Each line holds the character once, so the count equals the number of lines.
        QVERIFY(html::markWord(grown.htmlDocument(), QStringLiteral("行"), html::markGreen) == lines);
        // The grown page's key is unknown; the check of the marks against the shown text lets them
        // be laid over it, keeping the selection.
        grown.render();
        QCOMPARE(grown.selectionText(), QStringLiteral("报表"));
        QVERIFY(shownMarks(grown).contains(QStringLiteral("第%1(行) a <b> {sql}").arg(lines)));
    }

    // A navigation ends the growth; the page a part could not be laid onto is given whole at its end.
    void growthEndsOnANavigationOrFallsBackToTheWholePage() {
        const QString path = writeGbk(QStringLiteral("short.htm"), QStringLiteral("<p>one</p><p>two</p>"));
        const QString other = writeGbk(QStringLiteral("other.htm"), QStringLiteral("<p>other</p>"));
        WebBrowser browser;
        browser.resize(400, 300);
        browser.show();
        QVERIFY(browser.navigate(path));
        browser.beginGrowth();
        // showDocument clears the growth, so the new page shows at once.
        QVERIFY(browser.navigate(other));
        QVERIFY(!browser.growing());
        QCOMPARE(browser.document()->toPlainText(), QStringLiteral("other"));

        // This page does not end in an empty block: the parts wait for the page rendered whole.
        QVERIFY(browser.navigate(path));
        browser.beginGrowth();
        browser.appendPart(html::Document::fromHtml(QStringLiteral("<p>one</p><p>two</p><p>three</p>")));
        QCOMPARE(browser.document()->toPlainText(), QStringLiteral("one\ntwo"));
        // With the page not shown, endGrowth renders the whole document.
        browser.endGrowth(html::Document::fromHtml(QStringLiteral("<p>one</p><p>two</p><p>three</p>")));
        QCOMPARE(browser.document()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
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
        // scrollBy lays out the whole page first, so a position far past what Qt laid out lazily
        // is reached exactly.
        browser.scrollBy(0, 20000);
        const int y = browser.verticalScrollBar()->value();
        QCOMPARE(y, 20000);
        // Matching ignores case: "SQL" marks all 3000 lowercase occurrences.
        QCOMPARE(html::markWord(browser.htmlDocument(), QStringLiteral("SQL"), html::markRed), 3000);
        // A render with new marks keeps the scroll position.
        browser.render();
        QCOMPARE(browser.verticalScrollBar()->value(), y);
        // The red mark's colour appears in Qt's HTML of the page.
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
        // From "line" in the first block to just after "second" in the next, across the paragraph
        // separator.
        cursor.setPosition(browser.document()->firstBlock().next().position() + 6, QTextCursor::KeepAnchor);
        browser.setTextCursor(cursor);
        // The paragraph separator becomes CR LF.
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
        // The first request is refused.
        bool allow = false;
        browser.setContextMenuHandler([&](const QPoint& pos) {
            asked << pos;
            return allow;
        });
        bool menuShown = false;
        // Closes whatever popup is active 50 ms later and records it; were the menu to run its own
        // loop, the timer still fires inside it, so sendEvent returns.
        auto probe = [&] {
            QTimer::singleShot(50, [&] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    menuShown = true;
                    popup->close();
                }
            });
        };
        probe();
        // Sent to the viewport, where the scroll area receives mouse context events and passes
        // them to the widget's handler.
        QContextMenuEvent denied(QContextMenuEvent::Mouse, QPoint(10, 10), browser.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(browser.viewport(), &denied);
        QTest::qWait(100);
        // Asked once, and no menu opened.
        QCOMPARE(asked.size(), 1);
        QVERIFY(!menuShown);

        allow = true;
        probe();
        QContextMenuEvent granted(QContextMenuEvent::Mouse, QPoint(12, 12), browser.mapToGlobal(QPoint(12, 12)));
        QApplication::sendEvent(browser.viewport(), &granted);
        QTest::qWait(100);
        QCOMPARE(asked.size(), 2);
        // The second request is granted and the menu opens.
        QVERIFY(menuShown);
    }
};

// Creates the QApplication that widgets, screenshots and event loops need, then runs every slot.
QTEST_MAIN(WebBrowserTest)
#include "webbrowser_test.moc"

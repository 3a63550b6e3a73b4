/*
 * Checks the widgets library end to end under QTest: twip conversion, Dialogs calls answered by a
 * DialogScript, the real message and input boxes with their Chinese captions, the Pictures cache
 * and its packed form, the catalogue tree, pasting into a TextBox, and tryStep. While a
 * DialogScript object is alive, Dialogs calls are answered from its queued expectations and
 * recorded, with no window. With none alive a real modal box opens, so those tests arm whenShown
 * first, and its timer clicks or types into the box from inside the dialog's own event loop. The
 * helpers read a shown box's visible buttons in on-screen order.
 */
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/dialogscript.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/textbox.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

using widgets::Dialogs;
using widgets::DialogScript;

namespace {

// The captions of a shown dialog's buttons, left to right.
QList<QPushButton*> buttonsInOrder(QWidget* dialog) {
    // Only visible buttons are kept, then sorted by the global x of each button's top-left corner,
    // so the order is what the user sees rather than the order the children were created in.
    QList<QPushButton*> buttons;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isVisible())
            buttons << b;
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// Captions are taken as set, so access-key markers such as (&Y) stay in the text the data rows
// compare.
QStringList captions(const QList<QPushButton*>& buttons) {
    QStringList out;
    for (QPushButton* b : buttons)
        out << b->text();
    return out;
}

// Runs act on the modal dialog as soon as it is up (a real dialog, no script).
void whenShown(std::function<void(QDialog*)> act) {
    // The caller is about to block in Dialogs::message or input, so nothing else runs until the
    // modal box's event loop starts; this parentless 10 ms timer fires inside that loop and polls
    // until a visible modal QDialog is the active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before act runs means act runs once, even when act itself spins the event loop
        // by clicking or pressing keys; the timer frees itself once control returns to the loop.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    // The expected values are the twip counts divided by 15 and rounded to the nearest pixel: 7785
    // / 15 = 519, -50 / 15 = -3.33 gives -3, 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53 gives 1,
    // while 12 pixels go back to 180 twips. rect converts x, y, width and height each alone: 4050,
    // 2775, 1290 and 255 become 270, 185, 86 and 17.
    void twipsConvertAtFifteenAPixel() {
        QCOMPARE(widgets::twips::toPixels(7785), 519);
        QCOMPARE(widgets::twips::toPixels(-50), -3);
        QCOMPARE(widgets::twips::toPixels(7), 0);
        QCOMPARE(widgets::twips::toPixels(8), 1);
        QCOMPARE(widgets::twips::fromPixels(12), 180);
        QCOMPARE(widgets::twips::rect(4050, 2775, 1290, 255), QRect(270, 185, 86, 17));
    }

    void scriptAnswersDialogsInOrder() {
        // Expectations are matched in the order queued, each by the dialog's text: a message
        // returns the queued Answer, expectInput supplies the typed value over the default, and
        // expectInputCancelled makes input return an empty QString. Four calls meet four
        // expectations, so ok() holds, shown() has four entries and titles() starts with the title
        // the first call passed.
        DialogScript script;
        script.expectMessage("确定删除吗？", Dialogs::Answer::Yes)
            .expectInput("请输入收藏名称", "我的收藏")
            .expectInputCancelled("再次输入")
            .expectMessage("磁盘空间不足", Dialogs::Answer::Retry);
        QCOMPARE(Dialogs::message("确定删除吗？", "提示", Dialogs::Buttons::YesNo), Dialogs::Answer::Yes);
        QCOMPARE(Dialogs::input("请输入收藏名称", "收藏", "默认"), QString("我的收藏"));
        QCOMPARE(Dialogs::input("再次输入"), QString());
        QCOMPARE(Dialogs::message("磁盘空间不足", {}, Dialogs::Buttons::AbortRetryIgnore), Dialogs::Answer::Retry);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(script.shown().size(), 4);
        QCOMPARE(script.titles().first(), QString("提示"));
    }

    void scriptReportsUnexpectedAndMissingDialogs() {
        DialogScript script;
        // Two expectations are queued but only one dialog, with another text, is shown; failures()
        // then lists that unexpected text first and the expectation that was never shown second.
        script.expectMessage("第一条").expectMessage("never shown");
        // A wrong text answers with the cancelling button and is recorded.
        QCOMPARE(Dialogs::message("另一条", {}, Dialogs::Buttons::YesNo), Dialogs::Answer::No);
        const QStringList failures = script.failures();
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures[0].contains("另一条"));
        QVERIFY(failures[1].contains("never shown"));

        // While the second script lives it does the answering: its extra dialog gets Cancel, the
        // cancelling button of OkCancel, and the failure is logged in nested only, leaving script
        // at two.
        DialogScript nested; // the innermost script answers
        QCOMPARE(Dialogs::message("多余", {}, Dialogs::Buttons::OkCancel), Dialogs::Answer::Cancel);
        QCOMPARE(nested.failures().size(), 1);
        QCOMPARE(script.failures().size(), 2);
    }

    // The real boxes, as a Chinese desktop shows them: captions, access keys and order.
    void messageBoxesSpeakChinese_data() {
        // Each row gives the buttons asked for, the captions expected left to right, either the
        // index of the button to click in that order or -1 with a key to send, and the Answer that
        // must come back. Enter and Escape pick the default and the cancelling button; N and R use
        // the access keys written as (&N) and (&R).
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("press"); // the button clicked, or -1 for a key
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        using B = Dialogs::Buttons;
        using A = Dialogs::Answer;
        const QStringList ok{"确定"}, okCancel{"确定", "取消"}, yesNo{"是(&Y)", "否(&N)"},
            yesNoCancel{"是(&Y)", "否(&N)", "取消"}, ari{"中止(&A)", "重试(&R)", "忽略(&I)"};
        QTest::newRow("确定") << int(B::Ok) << ok << 0 << 0 << int(A::Ok);
        QTest::newRow("确定 by Enter") << int(B::Ok) << ok << -1 << int(Qt::Key_Return) << int(A::Ok);
        QTest::newRow("取消") << int(B::OkCancel) << okCancel << 1 << 0 << int(A::Cancel);
        QTest::newRow("Escape cancels") << int(B::OkCancel) << okCancel << -1 << int(Qt::Key_Escape) << int(A::Cancel);
        QTest::newRow("Enter is 确定") << int(B::OkCancel) << okCancel << -1 << int(Qt::Key_Return) << int(A::Ok);
        QTest::newRow("是") << int(B::YesNo) << yesNo << 0 << 0 << int(A::Yes);
        QTest::newRow("N is 否") << int(B::YesNo) << yesNo << -1 << int(Qt::Key_N) << int(A::No);
        QTest::newRow("是否取消") << int(B::YesNoCancel) << yesNoCancel << 2 << 0 << int(A::Cancel);
        QTest::newRow("否 of three") << int(B::YesNoCancel) << yesNoCancel << 1 << 0 << int(A::No);
        QTest::newRow("中止") << int(B::AbortRetryIgnore) << ari << 0 << 0 << int(A::Abort);
        QTest::newRow("R is 重试") << int(B::AbortRetryIgnore) << ari << -1 << int(Qt::Key_R) << int(A::Retry);
        QTest::newRow("忽略") << int(B::AbortRetryIgnore) << ari << 2 << 0 << int(A::Ignore);
    }
    void messageBoxesSpeakChinese() {
        QFETCH(int, buttons);
        QFETCH(QStringList, expected);
        QFETCH(int, press);
        QFETCH(int, key);
        QFETCH(int, answer);
        QStringList seen;
        // The lambda captures locals by reference: message does not return until the lambda's
        // click or key has closed the box, so seen is filled before it is compared.
        whenShown([&](QDialog* box) {
            const auto ordered = buttonsInOrder(box);
            seen = captions(ordered);
            // An index past the visible buttons rejects the box, which ends the modal loop so the
            // caption comparison fails instead of the test waiting.
            if (press >= 0 && press < ordered.size())
                QTest::mouseClick(ordered[press], Qt::LeftButton);
            else if (press >= 0)
                box->reject();
            else
                QTest::keyClick(box, Qt::Key(key));
        });
        // The int column is cast back to Dialogs::Buttons; this blocking call is where the timer
        // armed above gets to run.
        const auto got = Dialogs::message("磁盘空间不足", "提示", Dialogs::Buttons(buttons));
        QCOMPARE(seen, expected);
        QCOMPARE(int(got), answer);
    }

    void theInputBoxSpeaksChineseAndHoldsThirtyCharacters() {
        // A ten-character string three times over: 30 characters, as the assertion below checks.
        const QString name = QString("三十个汉字的收藏名称").repeated(3);
        QStringList seen;
        int shownWidth = -1;
        int needed = 0;
        whenShown([&](QDialog* box) {
            seen = captions(buttonsInOrder(box));
            QLineEdit* edit = box->findChild<QLineEdit*>();
            if (!edit)
                return box->reject();
            // Any selection in the line edit is dropped before the cursor is moved for measuring.
            edit->deselect();
            // With the cursor at the end and at the start, the text does not scroll: all of it shows.
            edit->end(false);
            // The cursor rectangle's left edge at the end minus its left edge at the start is the
            // width the edit shows; had the edit scrolled, the difference would fall short of the
            // text's full advance.
            const int atEnd = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            edit->home(false);
            shownWidth = atEnd - edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            needed = edit->fontMetrics().horizontalAdvance(name);
            // End, then "!", then Return accept the edited text, so input must return the default
            // with "!" appended.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, "!");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(Dialogs::input("请输入要收藏的内容名称", "OrvaneDexlore", name), name + "!");
        QCOMPARE(seen, (QStringList{"确定", "取消"}));
        QCOMPARE(name.size(), 30);
        // One pixel of slack allows for rounding between the cursor positions and the font's
        // advance.
        QVERIFY2(shownWidth >= needed - 1, qPrintable(QString("%1 of %2 px shown").arg(shownWidth).arg(needed)));
    }

    void defaultTitleIsUsedWhenNoneIsGiven() {
        // The default title is process-wide, so it is reset to empty at the end; a message given
        // no title records the default in the running script.
        Dialogs::setDefaultTitle("ASP.NET Dexlore");
        DialogScript script;
        script.expectMessage("x");
        Dialogs::message("x");
        QCOMPARE(script.titles().value(0), QString("ASP.NET Dexlore"));
        Dialogs::setDefaultTitle({});
    }

    void picturesAreDrawnAndCached() {
        // StartupBackground comes out at 7785 × 4500 twips, 519 × 300 pixels; a second get returns
        // a pixmap with the same cacheKey, so it is cached rather than drawn anew, and an id with
        // no painter gives a null pixmap.
        const QPixmap splash = widgets::Pictures::get(widgets::Pictures::StartupBackground);
        QCOMPARE(splash.size(), widgets::twips::size(7785, 4500));
        QCOMPARE(widgets::Pictures::get(widgets::Pictures::StartupBackground).cacheKey(), splash.cacheKey());
        QVERIFY(widgets::Pictures::get(99999).isNull());

        // define registers a painter for an id, which get runs to build the 80 × 30 tile.
        widgets::Pictures::define(99999, [] {
            return widgets::Pictures::captionTile({80, 30}, "技术中心", Qt::white, Qt::blue, Qt::black);
        });
        const QImage tile = widgets::Pictures::get(99999).toImage();
        QCOMPARE(tile.size(), QSize(80, 30));
        // The caption is drawn: some pixel in the middle row is text-coloured (dark).
        bool dark = false;
        for (int x = 0; x < tile.width(); ++x)
            dark = dark || qGray(tile.pixel(x, 15)) < 60;
        QVERIFY(dark);
    }

    // Pictures drawn when the program is built are the drawn ones, pixel for pixel, and are not
    // drawn again; a picture defined anew, or a pack that is not one, leaves them to their painters.
    void packedPicturesAreTheDrawnOnes() {
        using widgets::Pictures;
        // drawn counts every painter run, so a zero after get shows the picture came from the
        // pack.
        int drawn = 0;
        const auto opaque = [&drawn] {
            ++drawn;
            return Pictures::captionTile({90, 32}, "实例中心", Qt::white, Qt::darkGreen, Qt::black);
        };
        const auto seeThrough = [&drawn] {
            ++drawn;
            QPixmap pm(37, 21); // an odd width: rows padded to four bytes
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(255, 160, 0, 120));
            p.drawEllipse(QRectF(2.5, 1.5, 31, 17));
            return pm;
        };
        Pictures::define(99990, opaque);
        Pictures::define(99991, seeThrough);
        // The expected images come from running the painters directly here; drawn is reset before
        // each check that follows.
        const QImage wantOpaque = opaque().toImage(), wantSeeThrough = seeThrough().toImage();
        // 99992 has no painter in this test; the pack carries headers besides the pixels, so it
        // outgrows the two images' byte counts together.
        const QByteArray pack = Pictures::pack({99990, 99991, 99992});
        QVERIFY(pack.size() > wantOpaque.sizeInBytes() + wantSeeThrough.sizeInBytes());

        // A block the images cannot use in place is copied: the pictures come out the same.
        QByteArray shifted(1, 'x');
        shifted += pack;
        // The second block is a view one byte into shifted, so its data starts one byte past the
        // start of its allocation; both blocks must give the same pictures without any painter
        // running.
        for (const QByteArray& block : {pack, QByteArray::fromRawData(shifted.constData() + 1, pack.size())}) {
            QVERIFY(Pictures::usePack(block));
            drawn = 0;
            QCOMPARE(Pictures::get(99990).toImage(), wantOpaque);
            QCOMPARE(Pictures::get(99991).toImage(), wantSeeThrough);
            QCOMPARE(drawn, 0);
        }

        // body is the pack after its first four bytes, so "DXPQ" + body keeps the pack's length
        // with only those bytes changed; the other damaged blocks are empty, cut to 40 bytes, or 7
        // bytes short.
        const QByteArray body = pack.mid(4);
        const QList<QPair<const char*, QByteArray>> damaged = {
            {"empty", QByteArray()},
            {"another magic", "DXPQ" + body},
            {"cut in a header", pack.left(40)},
            {"cut in the rows", pack.left(pack.size() - 7)},
        };
        for (const auto& [what, block] : damaged) {
            // A refused block leaves the last accepted pack in use: the 37 × 21 picture still
            // comes from it without a painter run.
            QVERIFY2(!Pictures::usePack(block), what);
            drawn = 0;
            QCOMPARE(Pictures::get(99991).toImage(), wantSeeThrough); // the last good pack stays in use
            QCOMPARE(drawn, 0);
        }

        // Defining 99991 again overrides its packed picture, so get runs the new painter and
        // returns the red 5 × 5 square, while 99990 still comes from the pack.
        Pictures::define(99991, [] {
            QPixmap pm(5, 5);
            pm.fill(Qt::red);
            return pm;
        });
        QCOMPARE(Pictures::get(99991).toImage().pixel(2, 2), QColor(Qt::red).rgb());
        drawn = 0;
        QCOMPARE(Pictures::get(99990).toImage(), wantOpaque);
        QCOMPARE(drawn, 0);
        // An empty pack is accepted and replaces the old one, so 99990 falls back to its painter,
        // which runs once.
        QVERIFY(Pictures::usePack(Pictures::pack({})));
        QCOMPARE(Pictures::get(99990).toImage(), wantOpaque);
        QCOMPARE(drawn, 1);
    }

    void chineseCaptionsHaveAFont() {
        // inFont checks that the font returned for 10.5 has a glyph for the character.
        const QFont font = widgets::Pictures::chineseFont(10.5);
        QVERIFY(QFontMetrics(font).inFont(QChar(0x6280))); // 技
    }

    void catalogueTreeKeepsKeysAndOrder() {
        // Nodes added inside the Batch scope get ids 1, 2 and 3 in order of addition; parent 0
        // puts a node at the top level.
        widgets::CatalogueTree tree;
        {
            widgets::CatalogueTree::Batch batch(&tree);
            QCOMPARE(tree.addNode(0, "l10121011", "第一章", 11), 1);
            QCOMPARE(tree.addNode(1, "m101210111001", "第一节", 7), 2);
            QCOMPARE(tree.addNode(0, "l10121012", "第二章", 11), 3);
            // A key that is taken and a parent that does not exist are refused; nothing is added.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, tree.addNode(0, "l10121011", "again", 1));
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, tree.addNode(9, "l1", "orphan", 1));
        }
        // The two refused additions left nothing behind: three nodes, each key found by its id,
        // while findKey gives 0 for a key that is not present.
        QCOMPARE(tree.nodeCount(), 3);
        QCOMPARE(tree.findKey("m101210111001"), 2);
        QCOMPARE(tree.findKey("l10121011"), 1);
        QCOMPARE(tree.node(2).parent, 1);
        // Node 3 is the second top-level node, row 1 counted from 0; the model shows two top-level
        // rows, and the catalogue model maps id 2 to the index whose text is its title.
        QCOMPARE(tree.node(3).row, 1);
        QCOMPARE(tree.model()->rowCount(), 2);
        QCOMPARE(tree.model()->data(tree.catalogueModel()->indexOf(2), Qt::DisplayRole).toString(), QString("第一节"));
        tree.selectNode(2);
        QCOMPARE(tree.selectedNode(), 2);
        tree.setNodeExpanded(1, true);
        QVERIFY(tree.isNodeExpanded(1));
        // clearNodes forgets keys and ids, so the same key is accepted again and numbering
        // restarts at 1.
        tree.clearNodes();
        QCOMPARE(tree.nodeCount(), 0);
        QCOMPARE(tree.findKey("l10121011"), 0);
        QCOMPARE(tree.addNode(0, "l10121011", "重建", 11), 1);
    }

    // Whatever the clipboard holds, Ctrl+V into a text box pastes its text or nothing, and the text
    // being typed stays (an emptied clipboard took the program down with it).
    void pasteNeverCrashes_data() {
        // holds says how the clipboard is filled; pasted is the text one paste must add, a CRLF
        // from the clipboard arriving as "\n" and an HTML page arriving as its plain text without
        // markup.
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("nothing, emptied") << "cleared"
                                          << "";
        QTest::newRow("data without a format") << "no format"
                                               << "";
        QTest::newRow("two lines") << "text"
                                   << "a\nb";
        QTest::newRow("a page") << "html"
                                << "粗体";
    }
    void pasteNeverCrashes() {
        QFETCH(QString, holds);
        QFETCH(QString, pasted);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A clipboard set and then cleared, and mime data with no format at all, must both paste
        // nothing.
        if (holds == "cleared") {
            clipboard->setText("x");
            clipboard->clear();
        } else if (holds == "no format") {
            clipboard->setMimeData(new QMimeData);
        } else if (holds == "text") {
            clipboard->setText("a\r\nb");
        } else {
            auto* data = new QMimeData;
            data->setHtml("<b>粗体</b>");
            data->setText("粗体");
            clipboard->setMimeData(data);
        }
        // Lets the clipboard's change notifications arrive before the box reads it.
        QCoreApplication::processEvents();
        widgets::TextBox box;
        box.setPlainText("心得");
        box.show();
        // The shortcut is only handled once the key press reaches a shown, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.moveCursor(QTextCursor::End);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+V and paste() each add the text once, so the expected result holds it twice after
        // the text already typed.
        box.paste();
        QCOMPARE(box.toPlainText(), "心得" + pasted + pasted);
    }

    void tryStepSwallowsFailures() {
        int ran = 0;
        // tryStep runs its callable and returns true when nothing is thrown; a std::exception and
        // a thrown int both give false, and ran shows that only the first callable reached its
        // increment.
        QVERIFY(widgets::tryStep([&] { ++ran; }));
        QVERIFY(!widgets::tryStep([&] { throw std::runtime_error("x"); }));
        QVERIFY(!widgets::tryStep([&] { throw 3; }));
        QCOMPARE(ran, 1);
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"

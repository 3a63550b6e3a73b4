/*
 * Runs the reader's toolbar of nine entries. An event filter on each entry turns mouse moves,
 * presses and releases into hover, pressed and released looks, and a left release inside the entry
 * into click. click first lets the notes panel decide whether the entry may go on, then runs back
 * and forward through the reading history, copying source code, favourites, find in page with
 * rotating highlight colours, page top, the wide-pane switch or the bookmark file. MissingNode
 * carries a missing tree node from createBookmark and restoreBookmark to bookmark's message.
 */
#include "toolbar.h"

#include "autoscroll.h"
#include "bookmarkfile.h"
#include "failures.h"
#include "favourites.h"
#include "highlighting.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "notes.h"
#include "platform/fileerror.h"
#include "platform/gbktextfile.h"
#include "readinghistory.h"
#include "router.h"
#include "toolbaricons.h"
#include "treebuilders.h"
#include "viewer.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace reader {

using G = widgets::TwipsGeometry;
using widgets::Dialogs;

namespace {

// No node, or no parent, where the bookmark needs one.
struct MissingNode {};

// Mouse events of the nine click areas, by entry index.
class ToolbarFilter : public QObject {
public:
    ToolbarFilter(Toolbar& toolbar, int index, QObject* parent) : QObject(parent), toolbar_(toolbar), index_(index) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        try {
            // Handlers run inside try so no exception escapes into event dispatch; returning false
            // lets every event go on to the entry.
            switch (e->type()) {
            case QEvent::MouseMove:
                toolbar_.mouseMove(index_);
                break;
            case QEvent::MouseButtonPress:
                toolbar_.mouseDown(index_);
                break;
            case QEvent::MouseButtonRelease: {
                toolbar_.mouseUp(index_);
                auto* m = static_cast<QMouseEvent*>(e);
                auto* w = static_cast<QWidget*>(o);
                // A click is a left release still inside the entry, so dragging off before
                // releasing cancels it; mouseUp restores the look either way.
                if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint()))
                    toolbar_.click(index_);
                break;
            }
            default:
                break;
            }
        } catch (...) {
            logCaught();
        }
        return false;
    }

private:
    Toolbar& toolbar_;
    int index_;
};

} // namespace

QString Toolbar::colourTag(int index) {
    static const char* colours[] = {"green",        "blue",  "Yellow", "Magenta", "Cyan",
                                    "lightskyblue", "coral", "plum",   "peru",    "Gray"};
    // Index 3 gives "<span style='background:Yellow'>"; 0 and 11 to 15, which nextColourIndex also
    // yields, all get lime.
    const QString colour = index >= 1 && index <= 10 ? colours[index - 1] : "lime";
    return "<span style='background:" + colour + "'>";
}

int Toolbar::nextColourIndex(int index) {
    // Cycles 1 to 15: from 0, the start value, the next is 1; from 15 or above it wraps to 1.
    return index + 1 > 15 ? 1 : index + 1;
}

void Toolbar::click(int index) {
    Controls& ui = w_.ui;
    if (!ui.toolbarEntries[index]->isEnabled())
        return;
    // Back and forward route while the notes panel is still up, so that a note being typed is
    // asked about rather than hidden away.
    // Any other entry takes the panels away; a note being typed is asked about first, and a note the
    // user keeps keeps the panel and stops the entry. 心得 itself leaves its panel up.
    if (index > 1) {
        if (index != 5 && !w_.notes().hidePanel())
            return;
        // Every entry from 2 up takes the favourites panel away; 3 puts it back up through
        // showPanel.
        ui.favouritesPanel->hide();
    }
    switch (index) {
    case 0:
        back();
        ui.favouritesPanel->hide();
        w_.notes().hideUnlessDraft();
        break;
    case 1:
        forward();
        ui.favouritesPanel->hide();
        w_.notes().hideUnlessDraft();
        break;
    case 2:
        copy();
        break;
    case 3:
        w_.favourites().showPanel();
        break;
    case 4:
        search();
        break;
    case 5:
        w_.notes().showPanel();
        break;
    case 6:
        pageTop();
        break;
    case 7:
        switchLayout();
        break;
    case 8:
        bookmark();
        break;
    default:
        break;
    }
}

void Toolbar::back() {
    State& st = w_.st;
    // The flag stays on across routing and is cleared afterwards, whether or not a column was
    // found.
    st.navigatingHistory = true;
    // back returns a column of historyCodes' row 0, or nothing when there is nowhere to go.
    if (const auto column = ReadingHistory::back(st.historyCursor, st.historyPosition))
        showFromHistory(st.historyCodes[0][*column]);
    st.navigatingHistory = false;
}

void Toolbar::forward() {
    State& st = w_.st;
    st.navigatingHistory = true;
    if (const auto column = ReadingHistory::forward(st.historyCursor, st.historyPosition))
        showFromHistory(st.historyCodes[0][*column]);
    st.navigatingHistory = false;
}

void Toolbar::showFromHistory(const QString& number) {
    w_.router().route(number);
    // The catalogue follows the page, as it does for a link.
    if (w_.router().shownRecord() == number)
        w_.router().selectInCatalogue(number);
}

void Toolbar::copy() {
    Controls& ui = w_.ui;
    if (ui.sourceCodeBox->isHidden()) {
        Dialogs::message("请单击“显现文档中的源程序”，然后选择复制内容,进行复制!!!");
        return;
    }
    QString text = ui.sourceCodeBox->textCursor().selectedText();
    // selectedText marks line breaks with U+2029; they become \n so the clipboard gets ordinary
    // lines.
    text.replace(QChar::ParagraphSeparator, '\n');
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    // Code from the source box is what the clipboard guard lets through.
    w_.autoScroll().allowClipboardText(text);
}

void Toolbar::search() {
    State& st = w_.st;
    const QString word = Dialogs::input("请输入要查询的内容", "OrvaneDexlore");
    if (word.isEmpty())
        return;
    // The colour moves on only for a non-empty word, so a cancelled prompt keeps the next search's
    // colour.
    st.searchColourIndex = qint16(nextColourIndex(st.searchColourIndex));
    w_.highlighting().findInPage(word, colourTag(st.searchColourIndex));
}

void Toolbar::pageTop() {
    // Scrolls up by 20000, which reaches the top from any position less than that far down.
    w_.viewer().scrollBy(0, -20000);
}

void Toolbar::switchLayout() {
    Controls& ui = w_.ui;
    QWidget* pane = ui.rightPane;
    // A left edge beyond 500 means the pane is in its normal place: its rectangle and the frame
    // width are saved, then it is widened over the whole content frame.
    if (G::left(pane) > 500) {
        paneBeforeWidening_ = G::get(pane);
        frameWidthWhenWidened_ = G::width(ui.contentFrame);
        G::setWidth(pane, G::width(ui.contentFrame));
        G::setLeft(pane, 0);
        ui.splitter->hide();
        ui.leftPane->hide();
        return;
    }
    const int left = G::left(ui.splitter) + G::width(ui.splitter) + 30;
    int width = G::width(ui.mainWindow) - 175 - left - 30;
    // The saved width comes back only if the frame width is unchanged and the pane returns to the
    // same left. Otherwise, e.g. window 10000, splitter left 3000 and width 100: left 3130, width
    // 10000 - 175 - 3130 - 30 = 6665.
    if (frameWidthWhenWidened_ == G::width(ui.contentFrame) && paneBeforeWidening_.left() == left)
        width = paneBeforeWidening_.width();
    G::setLeft(pane, left);
    G::setWidth(pane, width);
    ui.splitter->show();
    ui.leftPane->show();
}

bool Toolbar::createBookmark(bool ask) {
    State& st = w_.st;
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    const int selected = tree->selectedNode();
    // No selected node (0 or less) throws MissingNode, which bookmark turns into its message.
    if (selected <= 0)
        throw MissingNode{};
    const auto& node = tree->node(selected);
    // Only keys starting with 'm' can be bookmarked; both numbers are stored without that first
    // character, so key "m123" stores "123".
    if (!node.key.startsWith('m')) {
        Dialogs::message("无法建立书签，请选择指定内容");
        return false;
    }
    if (node.parent <= 0)
        throw MissingNode{};
    // The message's answer is not read, so the bookmark is written either way.
    if (ask)
        Dialogs::message("您想创建书签，方便继续学习吗？");
    BookmarkFile::Bookmark b;
    b.group = st.moduleGroup;
    b.moduleIndex = st.lastModuleIndex;
    b.parentNumber = tree->node(node.parent).key.mid(1);
    b.nodeNumber = node.key.mid(1);
    // The file is rewritten with this one bookmark; an exception from the write goes up to
    // bookmark.
    platform::GbkTextFile::writeLines(BookmarkFile::path(), BookmarkFile::lines(b));
    return true;
}

void Toolbar::restoreBookmark() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const auto b = BookmarkFile::parse(platform::GbkTextFile::readLines(BookmarkFile::path()));
    // A file parse cannot make sense of ends the restore quietly.
    if (!b)
        return;
    // The group is chosen as the tab strip chooses it, then the module of the bookmark.
    w_.modules().openModule(b->group, b->moduleIndex);

    widgets::CatalogueTree* tree = ui.catalogueTree;
    // Branches are opened before the tree is searched below.
    w_.trees().openBranchesTo(b->nodeNumber);
    int found = 0;
    // The node is looked for among the children of a node whose number matches the saved parent;
    // the scan stops at the first parent that holds it.
    for (int n = 1; n <= tree->nodeCount() && !found; ++n) {
        if (tree->node(n).key.mid(1) != b->parentNumber)
            continue;
        for (int child : tree->node(n).children)
            if (tree->node(child).key.mid(1) == b->nodeNumber)
                found = child;
    }
    if (found)
        st.currentTitle = tree->node(found).text;
    // The record is routed even when the node is not found; only after that does MissingNode go up
    // to bookmark.
    w_.router().route(b->nodeNumber);
    if (!found)
        throw MissingNode{};
    tree->selectNode(found);
    st.lastBookmarkKey = tree->node(found).key;
}

void Toolbar::bookmark() {
    try {
        QStringList lines;
        bool saved = true;
        try {
            lines = platform::GbkTextFile::readLines(BookmarkFile::path());
        } catch (const platform::FileError&) {
            logCaught();
            saved = false;
        }
        // Without a bookmark there is nothing to read back: the first one is created straight away.
        if (!saved || lines.isEmpty() || lines[0].size() > 2) {
            createBookmark(true);
            return;
        }
        const auto answer =
            Dialogs::message("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", {}, Dialogs::Buttons::YesNo);
        if (answer == Dialogs::Answer::No) {
            if (createBookmark(false))
                Dialogs::message("书签已建立");
        } else if (answer == Dialogs::Answer::Yes) {
            restoreBookmark();
        }
    } catch (const MissingNode&) {
        Dialogs::message("请先建立书签,然后再读取书签!!!");
    } catch (...) {
        logCaught();
        // Any other failure ends the action silently.
    }
}

void Toolbar::mouseMove(int i) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Repainting starts once the pointer reaches an entry other than lastHoveredIndex, or after
    // the hover was reset.
    if (i != st.lastHoveredIndex)
        st.hoverChanged = true;
    if (!st.hoverChanged)
        return;
    // All nine captions go back to white and all icons hide before the hovered entry is marked.
    for (int k = 0; k < 9; ++k) {
        tryStep([&] { look::setForeColour(ui.toolbarCaptions[k], Qt::white); });
        tryStep([&] { ui.toolbarIcons[k]->hide(); });
    }
    G::setLeft(ui.toolbarPressedFrame, G::left(ui.toolbarEntries[i]));
    look::setBackColour(ui.toolbarPressedFrame, QColor());
    ui.toolbarPressedFrame->show();
    look::setForeColour(ui.toolbarCaptions[i], look::fromBgr(0x4E101A));
    ui.toolbarIcons[i]->show();
}

void Toolbar::mouseDown(int i) {
    // Press and release only recolour; the action itself waits for the release test in the filter.
    look::setForeColour(w_.ui.toolbarEntries[i], look::fromBgr(0xFF0000));
    look::setBackColour(w_.ui.toolbarPressedFrame, look::fromBgr(0x404040));
}

void Toolbar::mouseUp(int i) {
    look::setForeColour(w_.ui.toolbarEntries[i], Qt::black);
    look::setBackColour(w_.ui.toolbarPressedFrame, QColor());
}

void Toolbar::connectControls() {
    Controls& ui = w_.ui;
    ui.toolbarPressedFrame->setAutoFillBackground(true);
    for (int i = 0; i < int(ui.toolbarIcons.size()); ++i) {
        // Icons are drawn at size 32 and scaled to fit their labels.
        ui.toolbarIcons[i]->setScaledContents(true);
        ui.toolbarIcons[i]->setPixmap(toolbarIcon(i, 32));
    }
    for (int i = 0; i < int(ui.toolbarEntries.size()); ++i)
        ui.toolbarEntries[i]->installEventFilter(new ToolbarFilter(*this, i, ui.toolbarEntries[i]));
}

} // namespace reader

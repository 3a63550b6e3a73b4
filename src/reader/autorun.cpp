/*
 * Drives the reader's automatic walk through the catalogue tree, and its pages of thumbnails. A
 * timer started and stopped by runButton calls tick, which moves the selection depth-first to the
 * next node and routes its key; at the end of a branch, tick climbs to an ancestor's next sibling
 * through autoParenttreeview. The thumbnail pages show the selected node's children 16 at a time
 * in labels built on demand by thumbnail. treesmall looks up each child's picture path in the list
 * table, setimagesmall lays the labels out four to a row, and ThumbnailFilter forwards double
 * clicks and hovers by element number.
 */
#include "autorun.h"

#include "browsing.h"
#include "controls.h"
#include "failures.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "look.h"
#include "mainwindow.h"
#include "platform/paths.h"
#include "program.h"
#include "router.h"
#include "widgets/cataloguetree.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;

namespace {
constexpr int pageSize = 16;

// Double clicks and hovers of the thumbnails, by element number.
class ThumbnailFilter : public QObject {
public:
    ThumbnailFilter(AutoRun& run, QObject* parent) : QObject(parent), run_(run) {}
    // The element number comes from the label's "element" property. Exceptions from the handlers
    // are logged rather than passed to Qt, and the event always carries on because false is
    // returned.
    bool eventFilter(QObject* o, QEvent* e) override {
        const int element = o->property("element").toInt();
        try {
            if (e->type() == QEvent::MouseButtonDblClick)
                run_.thumbnailDoubleClick(element);
            else if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
                run_.thumbnailHover(element);
        } catch (...) {
            logCaught();
        }
        return false;
    }

private:
    AutoRun& run_;
};
} // namespace

AutoRun::~AutoRun() = default;

void AutoRun::runButton() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    widgets::CatalogueTree* tree = ui.catalogueTree;
    try {
        // The timer itself holds the on/off state: a running timer means that this click stops it.
        if (ui.autoRunTimer->isActive()) {
            ui.autoRunTimer->stop();
            // The mode drops to 0 on stop only while the auto-scroll box is checked; otherwise it
            // stays 1 although the timer is stopped.
            if (ui.autoScrollBox->isChecked())
                st.autoRunMode = 0;
            ui.autoRunButton->setText("自动执行");
            st.autoRunning = false;
        } else {
            ui.autoRunTimer->start();
            st.autoRunMode = 1;
            ui.autoRunButton->setText("停止运行");
            // With nothing selected, the walk starts by selecting node 1 instead of setting
            // autoRunning.
            if (tree->selectedNode() > 0)
                st.autoRunning = true;
            else
                tree->selectNode(1);
        }
    } catch (...) {
        logCaught();
        // After any failure the tree falls back to node 1.
        tree->selectNode(1);
    }
}

void AutoRun::tick() {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    const int selected = tree->selectedNode();
    int next = 0;
    // Children are loaded first, so a node with children moves to its first child and a leaf moves
    // to its next sibling; 0 means neither exists.
    if (selected > 0) {
        tree->loadChildren(selected);
        const auto& node = tree->node(selected);
        if (node.children.isEmpty()) {
            const auto& siblings = tree->node(node.parent).children;
            if (node.row + 1 < siblings.size())
                next = siblings[node.row + 1];
        } else {
            next = node.children.first();
        }
    }
    if (next > 0) {
        tree->selectNode(next);
        // The key's first character is dropped before routing.
        w_.router().route(tree->node(next).key.mid(1));
        return;
    }
    // At the end of a branch: climb until an ancestor has a next sibling.
    QString result = "yes";
    // n counts up from 0 until a call answers "no". Any n above 7 answers "yes", so only the first
    // eight calls can move the selection.
    for (int n = 0; result == "yes" && n <= 5000; ++n)
        result = autoParenttreeview(n);
}

QString AutoRun::autoParenttreeview(double n) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    // Only whole values of n from 0 to 7 are tried; anything else answers "yes", meaning keep
    // climbing.
    if (n < 0 || n > 7 || n != int(n))
        return "yes";
    int node = tree->selectedNode();
    if (node <= 0)
        return "yes";
    // Climbs n + 1 parents from the selection: n = 0 looks for the parent's next sibling, n = 1
    // for the grandparent's. Reaching a node with no parent answers "yes".
    for (int i = 0; i < int(n) + 1; ++i) {
        node = tree->node(node).parent;
        if (node <= 0)
            return "yes";
    }
    const auto& ancestor = tree->node(node);
    const auto& siblings = tree->node(ancestor.parent).children;
    // row is the ancestor's place among its siblings; when it is the last one there is nothing to
    // move to.
    if (ancestor.row + 1 >= siblings.size())
        return "yes";
    tree->selectNode(siblings[ancestor.row + 1]);
    return "no";
}

QLabel* AutoRun::thumbnail(int element) {
    Controls& ui = w_.ui;
    // Labels are created up to the requested element. Each gets its index in the "element"
    // property and an object name from arrayName, and stays hidden until it is laid out.
    while (thumbnails_.size() <= element) {
        auto* label = new QLabel(ui.rightPane);
        const int k = int(thumbnails_.size());
        label->setObjectName(arrayName("Image7", k));
        label->setProperty("element", k);
        label->setScaledContents(true);
        label->setMouseTracking(true);
        label->setFrameShape(QFrame::NoFrame);
        label->setCursor(Qt::PointingHandCursor);
        // The filter is parented to its label, so it is deleted together with the label.
        label->installEventFilter(new ThumbnailFilter(*this, label));
        label->hide();
        thumbnails_ << label;
    }
    return thumbnails_[element];
}

void AutoRun::treesmall(const QString& number) {
    State& st = w_.st;
    if (number.isEmpty())
        return;
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    // The number passes through jet::quote before it is pasted into the SQL text.
    rs.open("select * from " + st.listTable + "  where link is not null and xxbh='" + jet::quote(number) + "'",
            Program::instance().connection());
    if (rs.recordCount() >= 1) {
        const QString link = rs.field("link");
        // Only a link that Router::safeName accepts becomes part of the picture path. Otherwise,
        // or when no row is found, thumbnailPath keeps its earlier value.
        if (Router::safeName(link)) {
            // The path is built as content folder\link\number.jpg, a program path that
            // setimagesmall later passes to hostPath.
            st.thumbnailPath = st.contentFolder + "\\" + link + "\\" + rs.field("xxbh") + ".jpg";
            setBrowserVisible(w_.ui.documentBrowser, false);
        }
    }
    rs.close();
}

void AutoRun::setimagesmall(int page) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    widgets::CatalogueTree* tree = ui.catalogueTree;
    const int selected = tree->selectedNode();
    if (selected <= 0)
        return;
    const QVector<int> children = tree->node(selected).children;
    // Destroy every element but the first.
    while (thumbnails_.size() > 1)
        delete thumbnails_.takeLast();
    // Element 0 is kept but hidden, so an empty page shows nothing.
    thumbnail(0)->hide();
    // A page shows children 16 x page + 1 to 16 x page + 16, in order.
    const int first = pageSize * page;
    // With 20 children, page 1 runs from 16 to 20, which gives four thumbnails.
    const int last = std::min<int>(int(children.size()), first + pageSize);
    QWidget* pane = ui.rightPane;
    // Element 0 is a quarter of the pane's width less 100 by a quarter of its height less 500,
    // each raised to at least 300.
    const int width = G::width(pane) / 4 - 100;
    const int height = G::height(pane) / 4 - 500;
    for (int i = first, k = 0; i < last; ++i, ++k) {
        const QString number = tree->node(children[i]).key.mid(1);
        QLabel* element = thumbnail(k);
        // treesmall sets thumbnailPath, which the picture step below then reads.
        tryStep([&] { treesmall(number); });
        tryStep([&] {
            if (k == 0) {
                G::set(element, 100, 700, std::max(width, 300), std::max(height, 300));
            } else {
                QLabel* e0 = thumbnails_[0];
                // The other elements copy element 0's size, four to a row. For k = 5 the column is
                // 1 and the row is 1, so the element sits one width plus 50 to the right and one
                // height plus 200 down.
                G::set(element, G::left(e0) + (G::width(e0) + 50) * (k % 4),
                       G::top(e0) + (G::height(e0) + 200) * ((k + 4) / 4 - 1), G::width(e0), G::height(e0));
            }
        });
        tryStep([&] {
            element->setPixmap(QPixmap(platform::hostPath(st.thumbnailPath)));
            element->setToolTip(tree->node(children[i]).text);
        });
        // The child's number is kept as the label's tag, for thumbnailDoubleClick to route.
        look::setTag(element, number);
        element->show();
        // The page lies below the main browser: it shows only while the browser is hidden.
        element->stackUnder(ui.documentBrowser);
    }
}

void AutoRun::showThumbnails() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const int selected = ui.catalogueTree->selectedNode();
    if (selected <= 0)
        return;
    const int children = int(ui.catalogueTree->node(selected).children.size());
    st.thumbnailPage = 0;
    // The last page index, counting from 0: 16 children give 0 and 17 give 1; no children also
    // give 0.
    st.thumbnailLastPage = qint16(children > 0 ? (children - 1) / pageSize : 0);
    setimagesmall(0);
    ui.previousThumbnails->setEnabled(false);
    ui.nextThumbnails->setEnabled(st.thumbnailLastPage > 0);
    for (QPushButton* b : {ui.previousThumbnails, ui.nextThumbnails}) {
        b->show();
        b->stackUnder(ui.documentBrowser);
    }
}

void AutoRun::nextPage() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Does nothing on the last page.
    if (st.thumbnailPage >= st.thumbnailLastPage)
        return;
    ++st.thumbnailPage;
    ui.nextThumbnails->setEnabled(st.thumbnailPage < st.thumbnailLastPage);
    setimagesmall(st.thumbnailPage);
    ui.previousThumbnails->setEnabled(true);
}

void AutoRun::previousPage() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // The page never goes below 0: both page 1 and page 0 lead to page 0.
    st.thumbnailPage = st.thumbnailPage > 1 ? qint16(st.thumbnailPage - 1) : qint16(0);
    // Each button says whether there is a page its way.
    ui.previousThumbnails->setEnabled(st.thumbnailPage > 0);
    ui.nextThumbnails->setEnabled(st.thumbnailPage < st.thumbnailLastPage);
    setimagesmall(st.thumbnailPage);
}

void AutoRun::restoreThumbnails() {
    // Hides the browser, which covers the thumbnails that lie beneath it.
    setBrowserVisible(w_.ui.documentBrowser, false);
    w_.ui.restoreThumbnails->hide();
}

void AutoRun::thumbnailDoubleClick(int element) {
    // Element numbers outside the labels built so far are ignored.
    if (element < 0 || element >= thumbnails_.size())
        return;
    const QString number = look::tag(thumbnails_[element]);
    // The browser is shown over the thumbnails for the chosen number, and the restore button is
    // raised above it to lead back.
    setBrowserVisible(w_.ui.documentBrowser, true);
    w_.router().route(number);
    w_.ui.restoreThumbnails->show();
    w_.ui.restoreThumbnails->raise();
}

void AutoRun::thumbnailHover(int element) {
    // Every frame is cleared first, so at most the hovered element carries a box.
    for (QLabel* t : thumbnails_)
        t->setFrameShape(QFrame::NoFrame);
    if (element >= 0 && element < thumbnails_.size()) {
        thumbnails_[element]->setFrameShape(QFrame::Box);
        thumbnails_[element]->setLineWidth(1);
    }
}

void AutoRun::connectControls() {
    Controls& ui = w_.ui;
    ui.autoRunButton->setToolTip("按技术的字母顺序对技术进行列表显示，适合快速检索");
    // Handlers are wrapped in guarded and bound to the main window as their context, so the
    // connections end when the window does.
    QObject::connect(ui.autoRunButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { runButton(); }));
    QObject::connect(ui.autoRunTimer, &QTimer::timeout, ui.mainWindow, guarded([this] {
                         // Timeouts advance the walk only in mode 1.
                         if (w_.st.autoRunMode == 1)
                             tick();
                     }));
    QObject::connect(ui.thumbnailsButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { showThumbnails(); }));
    QObject::connect(ui.nextThumbnails, &QPushButton::clicked, ui.mainWindow, guarded([this] { nextPage(); }));
    QObject::connect(ui.previousThumbnails, &QPushButton::clicked, ui.mainWindow, guarded([this] { previousPage(); }));
    QObject::connect(ui.restoreThumbnails, &QPushButton::clicked, ui.mainWindow,
                     guarded([this] { restoreThumbnails(); }));
}

} // namespace reader

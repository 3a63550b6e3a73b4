/*
 * Wraps CatalogueModel in a headerless, read-only tree view that callers address by 1-based node
 * numbers. Each call goes to the model, with indexOf and numberOf converting between numbers and
 * indexes. The view's click, double-click, expand and collapse signals are sent again carrying
 * node numbers, with 0 meaning no node.
 */
#include "cataloguetree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace widgets {

// The model is the view's child and is destroyed with it; uniform row heights spare the view from
// measuring each row of a large tree.
CatalogueTree::CatalogueTree(QWidget* parent) : QTreeView(parent), model_(new CatalogueModel(this)) {
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click only reaches nodeDoubleClicked listeners instead of also toggling the node.
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(true);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& i) { emit nodeClicked(model_->numberOf(i)); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { emit nodeDoubleClicked(model_->numberOf(i)); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { emit nodeExpanded(model_->numberOf(i)); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { emit nodeCollapsed(model_->numberOf(i)); });
}

int CatalogueTree::addNode(int parent, const QString& key, const QString& text, int image) {
    return model_->add(parent, key, text, image);
}

void CatalogueTree::clearNodes() {
    model_->clear();
}

void CatalogueTree::setNodeExpanded(int number, bool expanded) {
    // Loading first means the children exist before the view expands the node; for a node that is
    // not deferred, fetch adds nothing.
    if (expanded)
        loadChildren(number);
    setExpanded(model_->indexOf(number), expanded);
}

bool CatalogueTree::isNodeExpanded(int number) const {
    return isExpanded(model_->indexOf(number));
}

void CatalogueTree::selectNode(int number) {
    const QModelIndex index = model_->indexOf(number);
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int CatalogueTree::selectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : model_->numberOf(selected.first());
}

void CatalogueTree::ensureNodeVisible(int number) {
    scrollTo(model_->indexOf(number));
}

void CatalogueTree::setImages(const QVector<QPixmap>& images) {
    model_->setImages(images);
    if (!images.isEmpty())
        setIconSize(images.first().size());
}

void CatalogueTree::mousePressEvent(QMouseEvent* event) {
    // The node is read before the base class handles the press, which may move the selection; the
    // signal goes out afterwards, so listeners see the selection the press produced.
    const int number = model_->numberOf(indexAt(event->position().toPoint()));
    QTreeView::mousePressEvent(event);
    emit nodeMouseDown(number, event->button(), event->position().toPoint());
}

void CatalogueTree::keyPressEvent(QKeyEvent* event) {
    // Enter on the selected node is a click on it; the arrow keys only move the selection.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (const int number = selectedNode(); number > 0)
            emit nodeClicked(number);
        // The key is accepted even when nothing is selected, so the base class never acts on
        // Enter.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace widgets

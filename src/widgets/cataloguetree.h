#pragma once

#include "cataloguemodel.h"

#include <QTreeView>

namespace widgets {

// The keyed catalogue tree: nodes with a unique key, a text and a 1-based image number, added
// under a given node, cleared as a whole, counted and selected by number.
class CatalogueTree : public QTreeView {
    Q_OBJECT
public:
    explicit CatalogueTree(QWidget* parent = nullptr);

    // Builds without a view update per node; the view is refreshed once when the scope ends.
    class Batch {
    public:
        explicit Batch(CatalogueTree* tree) : tree_(tree) { tree_->model_->beginBatch(); }
        ~Batch() { tree_->model_->endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CatalogueTree* tree_;
    };

    int addNode(int parent, const QString& key, const QString& text, int image);
    void clearNodes();
    void reserveNodes(int count) { model_->reserve(count); }
    int nodeCount() const { return model_->count(); }
    const CatalogueModel::Node& node(int number) const { return model_->node(number); }
    // Among the nodes added so far: a deferred branch's nodes are found once it is loaded.
    int findKey(const QString& key) const { return model_->find(key); }

    // A node whose children the loader adds when the node first opens (expanded by the user or in
    // code, or loaded with loadChildren). Set after a build, with the loader of that build.
    void deferChildren(int number) { model_->setDeferred(number); }
    void setChildLoader(std::function<void(int)> loader) { model_->setFetcher(std::move(loader)); }
    void loadChildren(int number) { model_->fetch(number); }

    void setNodeExpanded(int number, bool expanded);
    bool isNodeExpanded(int number) const;
    // Selects a node (0 clears the selection) and makes it visible.
    void selectNode(int number);
    int selectedNode() const;
    void ensureNodeVisible(int number);

    // The image list; the catalogue code refers to pictures by number from 1.
    void setImages(const QVector<QPixmap>& images);

    CatalogueModel* catalogueModel() const { return model_; }

signals:
    // Mouse button pressed on a node (0 when on empty space), with the button and position.
    void nodeMouseDown(int number, Qt::MouseButton button, QPoint pos);
    void nodeClicked(int number);
    void nodeDoubleClicked(int number);
    void nodeExpanded(int number);
    void nodeCollapsed(int number);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CatalogueModel* model_;
};

} // namespace widgets

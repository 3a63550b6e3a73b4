#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <functional>

namespace widgets {

// The nodes of a catalogue tree in insertion order: a flat vector, so that 100,000 nodes build in
// milliseconds. Node numbers are 1-based in insertion order, as the catalogue code counts them.
class CatalogueModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Node {
        QString key;
        QString text;
        int image = 0;
        int parent = 0; // 0: top level
        QVector<int> children;
        int row = 0;
        bool deferred = false; // has children that are added when the node first opens
    };

    explicit CatalogueModel(QObject* parent = nullptr);

    // Adds a node under parent (0 for the top level). Throws std::invalid_argument for a key that
    // is already taken or a parent that does not exist.
    int add(int parent, const QString& key, const QString& text, int image);
    void clear();
    // Room for this many nodes, so that a large build does not grow its tables step by step.
    void reserve(int count);
    int count() const { return int(nodes_.size()) - 1; }
    const Node& node(int number) const { return nodes_.at(number); }
    int find(const QString& key) const { return keys_.value(key, 0); }

    // While a batch is open, additions do not notify the view; closing it resets the model once.
    void beginBatch();
    void endBatch();

    // A node whose children are left out until it opens: the view shows it as expandable, and the
    // fetcher adds its children (and theirs) the first time the view expands it or fetch() asks.
    void setDeferred(int number);
    void setFetcher(std::function<void(int)> fetcher) { fetcher_ = std::move(fetcher); }
    // Adds a deferred node's children now; nothing for any other node. The view learns of the new
    // rows in one insertion.
    void fetch(int number);

    QModelIndex indexOf(int number) const;
    int numberOf(const QModelIndex& index) const { return index.isValid() ? int(index.internalId()) : 0; }

    void setImages(const QVector<QPixmap>& images) { images_ = images; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QVector<Node> nodes_; // nodes_[0] is the invisible root
    QHash<QString, int> keys_;
    QVector<QPixmap> images_;
    int batch_ = 0;
    std::function<void(int)> fetcher_;
    // While a deferred node is filled: its new children wait here until the view is told of them.
    int filling_ = 0;
    QVector<int> pending_;
};

} // namespace widgets

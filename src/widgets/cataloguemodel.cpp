/*
 * Keeps a one-column tree in a flat vector. Node 0 is the hidden root, and every other node's
 * number is its index, carried as each QModelIndex's internal id. add appends nodes and announces
 * them, unless a batch reset or a deferred fill is in progress. A deferred node reports children
 * before it has any. When the view fetches, fetch calls the fetcher to add them, and a guard
 * object commits them as one insert. A key hash maps each key to its node number and rejects
 * duplicates.
 */
#include "cataloguemodel.h"

#include <stdexcept>

namespace widgets {

CatalogueModel::CatalogueModel(QObject* parent) : QAbstractItemModel(parent) {
    // Creates the root at number 0, so real nodes start at 1 and 0 can mean "no node", as it does
    // for filling_.
    nodes_.resize(1);
}

int CatalogueModel::add(int parent, const QString& key, const QString& text, int image) {
    if (parent < 0 || parent >= nodes_.size())
        throw std::invalid_argument("no such parent node");
    // The new node's number is its index in nodes_, which only grows until clear.
    const int number = int(nodes_.size());
    // One hash lookup: a new key gets a slot holding 0.
    const qsizetype known = keys_.size();
    int& slot = keys_[key];
    // operator[] inserted nothing, so the key was already present; the earlier node keeps it.
    if (keys_.size() == known)
        throw std::invalid_argument("key is not unique: " + key.toStdString());
    slot = number;
    // Nodes added while a deferred node is filled are not in the view yet: it hears of them at once.
    const bool quiet = batch_ || filling_;
    const bool waiting = filling_ && parent == filling_;
    // Under the node being filled, the row is the node's place among the pending rows. This
    // matches the rows Commit later announces as 0 to n-1.
    const int row = int(waiting ? pending_.size() : nodes_[parent].children.size());
    if (!quiet)
        beginInsertRows(indexOf(parent), row, row);
    Node node;
    node.key = key;
    node.text = text;
    node.image = image;
    node.parent = parent;
    node.row = row;
    nodes_.append(std::move(node));
    (waiting ? pending_ : nodes_[parent].children).append(number);
    if (!quiet)
        endInsertRows();
    return number;
}

void CatalogueModel::clear() {
    if (!batch_)
        beginResetModel();
    nodes_.resize(1);
    nodes_[0].children.clear();
    keys_.clear();
    // With the fetcher dropped, a later fetch only clears the deferred flag and adds no children.
    fetcher_ = nullptr;
    if (!batch_)
        endResetModel();
}

void CatalogueModel::reserve(int count) {
    // One extra slot for the root.
    nodes_.reserve(count + 1);
    keys_.reserve(count);
}

void CatalogueModel::beginBatch() {
    // Batches nest: only the outermost begin and end reset the view, and add and clear stay silent
    // in between.
    if (batch_++ == 0)
        beginResetModel();
}

void CatalogueModel::endBatch() {
    // An unmatched endBatch is ignored rather than driving the count below zero.
    if (batch_ > 0 && --batch_ == 0)
        endResetModel();
}

void CatalogueModel::setDeferred(int number) {
    // Only a real node that has no children can be marked deferred.
    if (number > 0 && number < nodes_.size() && nodes_[number].children.isEmpty())
        nodes_[number].deferred = true;
}

void CatalogueModel::fetch(int number) {
    // Only one fill runs at a time: a fetch for another node during a fill is ignored, and that
    // node stays deferred.
    if (number <= 0 || number >= nodes_.size() || !nodes_[number].deferred || filling_)
        return;
    // The flag is cleared before the fetcher runs, so a node is fetched at most once, even if the
    // fetcher fails. Without a fetcher, the node simply becomes a leaf.
    nodes_[number].deferred = false;
    if (!fetcher_)
        return;
    filling_ = number;
    pending_.clear();
    // The rows found before a failure are still shown; the failure goes on to the caller.
    struct Commit {
        CatalogueModel* m;
        // Runs both on normal return and during unwinding, and resets filling_ before announcing
        // the rows.
        ~Commit() {
            const int parent = m->filling_;
            m->filling_ = 0;
            QVector<int> rows;
            rows.swap(m->pending_);
            if (rows.isEmpty())
                return;
            // Inside a batch, the reset at endBatch covers these rows.
            if (!m->batch_)
                m->beginInsertRows(m->indexOf(parent), 0, int(rows.size()) - 1);
            // The pending list replaces the node's child list.
            m->nodes_[parent].children = std::move(rows);
            if (!m->batch_)
                m->endInsertRows();
        }
    } commit{this};
    fetcher_(number);
}

QModelIndex CatalogueModel::indexOf(int number) const {
    // The root and any out-of-range number map to the invalid index, which Qt reads as the root.
    if (number <= 0 || number >= nodes_.size())
        return {};
    return createIndex(nodes_[number].row, 0, quintptr(number));
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const {
    const int p = numberOf(parent);
    // The model has a single column, and the row must lie inside the parent's child list.
    if (column != 0 || p >= nodes_.size() || row < 0 || row >= nodes_[p].children.size())
        return {};
    return createIndex(row, 0, quintptr(nodes_[p].children[row]));
}

QModelIndex CatalogueModel::parent(const QModelIndex& child) const {
    const int n = numberOf(child);
    if (n <= 0 || n >= nodes_.size())
        return {};
    return indexOf(nodes_[n].parent);
}

int CatalogueModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const int p = numberOf(parent);
    return p < nodes_.size() ? int(nodes_[p].children.size()) : 0;
}

bool CatalogueModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return false;
    const int p = numberOf(parent);
    // A deferred node with no children yet still reports children, so the view offers to expand
    // it.
    return p < nodes_.size() && (nodes_[p].deferred || !nodes_[p].children.isEmpty());
}

bool CatalogueModel::canFetchMore(const QModelIndex& parent) const {
    const int p = numberOf(parent);
    return p > 0 && p < nodes_.size() && nodes_[p].deferred;
}

void CatalogueModel::fetchMore(const QModelIndex& parent) {
    fetch(numberOf(parent));
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
    const int n = numberOf(index);
    if (n <= 0 || n >= nodes_.size())
        return {};
    const Node& node = nodes_[n];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node.text;
    case Qt::DecorationRole:
        // image is 1-based: 1 picks images_[0], and 0 or any number past the end of the list shows
        // no icon.
        if (node.image >= 1 && node.image <= images_.size())
            return images_[node.image - 1];
        return {};
    case Qt::UserRole:
        return node.key;
    default:
        return {};
    }
}

} // namespace widgets

/*
 * Finds the centre tables of a StoreModel by name and builds a model that holds one empty table
 * for each centre of store::layout, in the layout's order.
 */
#include "storemodel.h"

#include "store/layout.h"

#include <stdexcept>

namespace content {

CentreTable& StoreModel::table(const QString& name) {
    for (CentreTable& t : tables)
        if (t.name == name)
            return t;
    // Unlike findTable, which returns null, a missing name here is a programming error and throws.
    throw std::invalid_argument("no centre table " + name.toStdString());
}

const CentreTable* StoreModel::findTable(const QString& name) const {
    for (const CentreTable& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

StoreModel StoreModel::withEmptyTables() {
    StoreModel model;
    for (const store::layout::Centre& c : store::layout::centres())
        model.tables.append({c.table, {}, {}});
    return model;
}

} // namespace content

#include "storemodel.h"

#include "layout.h"

#include <stdexcept>

namespace content {

CentreTable& StoreModel::table(const QString& name) {
    for (CentreTable& t : tables)
        if (t.name == name)
            return t;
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
    for (const layout::Centre& c : layout::centres())
        model.tables.append({c.table, {}, {}});
    return model;
}

} // namespace content

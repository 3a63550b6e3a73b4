#include "resultlist.h"

#include "jet/recordset.h"
#include "mainwindow.h"

#include <QListWidget>

namespace reader {

int ResultList::fill(MainWindow& w, jet::Recordset& rs) {
    State& st = w.st;
    const int count = rs.recordCount();
    st.resultCount = count;
    // Entries 0 to resultCount; what lies beyond is kept, as the lists have always done.
    if (st.resultCodes.size() < count + 1)
        st.resultCodes.resize(count + 1);
    QStringList names;
    names.reserve(count);
    int i = 0;
    for (rs.moveFirst(); !rs.eof() && i < count; rs.moveNext()) {
        names << rs.field("name");
        st.resultCodes[i++] = rs.field("xxbh");
    }
    w.ui.resultList->clear();
    w.ui.resultList->addItems(names);
    rs.close();
    return count;
}

} // namespace reader

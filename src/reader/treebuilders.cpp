/*
 * Fills the catalogue tree from centre, module, open-record and personal code tables. Each builder
 * clears the tree and reads records in number order. Inside a Batch scope it gives each record a
 * level taken from the number's length, and a per-level array of the latest added nodes supplies
 * the parent through parentFor. The node image and the key's leading letter are chosen from the
 * level and the record's link. The by-branch centre build adds only levels 1 and 2 up front and
 * defers the level-2 nodes that have deeper records. It installs a loader that the tree calls with
 * such a node to add its levels 3 and 4.
 */
#include "treebuilders.h"

#include "failures.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "mainwindow.h"
#include "program.h"
#include "search/contentquery.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"

#include <QLabel>

namespace reader {

namespace {
// Column positions looked up once per build rather than by name for every record.
int column(const jet::Recordset& rs, const QString& name) {
    const QStringList names = rs.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // The name match ignores case, and a missing column throws before the caller has added any
    // node from the record set.
    throw jet::Error("no column " + name);
}
} // namespace

// Maps the lengths 8, 12, 16 and 20 to levels 1 to 4. Any other length, including 0 for an empty
// number, gives 0, and the builders skip those records.
int TreeBuilders::catalogueLevel(int length) {
    switch (length) {
    case 8:
        return 1;
    case 12:
        return 2;
    case 16:
        return 3;
    case 20:
        return 4;
    default:
        return 0;
    }
}

// Searches upward from the level just above. For example, with latest[1] = 5, latest[2] = 0 and
// level 3, latest[2] is passed over and 5 is returned. The result is 0, the top, when no level
// above has a node yet.
int TreeBuilders::parentFor(const int* latest, int level) const {
    for (int l = level - 1; l >= 1; --l)
        if (latest[l] != 0)
            return latest[l];
    return 0;
}

QString TreeBuilders::auxiliaryCategoryTable() {
    // Refers to a table in another database file under the data root, opened with the personal
    // password, so the name can stand in a FROM clause.
    return jet::externalTable(store::layout::programPath(Program::instance().dataRoot, store::layout::categoryDatabase),
                              jet::Passwords::instance().personal, "fzcd");
}

QString TreeBuilders::auxiliaryItemTable() {
    return jet::externalTable(store::layout::programPath(Program::instance().dataRoot, store::layout::personalDatabase),
                              jet::Passwords::instance().personal, "percode");
}

void TreeBuilders::buildCentreCatalogue() {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    jet::Recordset& rs = *w_.mainRecords;
    tree->clearNodes();
    {
        widgets::CatalogueTree::Batch batch(tree);
        // Indexed by level 1 to 4, with index 0 unused. It starts zeroed, so the first record of a
        // level finds no parent from a previous build.
        int latest[8] = {};
        // A closed or empty record set adds no nodes but still reaches the close below.
        if (rs.isOpen() && rs.recordCount() >= 1) {
            tree->reserveNodes(rs.recordCount());
            const int xxbh = column(rs, "xxbh"), title = column(rs, "name"), folder = column(rs, "link");
            rs.moveFirst();
            while (!rs.eof()) {
                addCentreRecord(latest, rs.field(xxbh).trimmed(), rs.field(title).trimmed(), rs.field(folder));
                rs.moveNext();
            }
        }
        rs.close();
    }
    // The selection comes after the batch block has ended.
    if (tree->nodeCount() >= 1)
        tree->selectNode(1);
}

int TreeBuilders::addCentreRecord(int* latest, const QString& number, const QString& name, const QString& link) {
    const int level = catalogueLevel(int(number.size()));
    if (level == 0)
        return 0;
    // A record with a link gets 5 + level (6 to 9); one without gets 10 + level (11 to 14). A
    // level-2 record with a link gets 7. The value is also left in the shared state.
    w_.st.nodeImage = qint16(!link.isEmpty() ? 5 + level : 10 + level);
    // The letter follows the link's length, not the level. Links shorter than 7 characters, the
    // empty one included, give "l", so a key looks like "l12345678".
    const QString letter = link.size() < 7 ? "l" : "m";
    latest[level] = w_.ui.catalogueTree->addNode(parentFor(latest, level), letter + number, name, w_.st.nodeImage);
    return latest[level];
}

bool TreeBuilders::buildsByBranch(const QString& table) const {
    jet::Recordset rs;
    openOnContent(rs, "select count(*) as n from " + table);
    // An empty count result counts as small. With the default limit of 5000, a table of 5001 rows
    // is built by branch and one of 5000 is built whole.
    const bool large = rs.recordCount() >= 1 && rs.field("n").toLongLong() > wholeBuildLimit_;
    rs.close();
    return large;
}

void TreeBuilders::buildCentreCatalogueByBranch(const QString& table) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    jet::Recordset& rs = *w_.mainRecords;
    tree->clearNodes();
    rs.close();
    // Lengths up to 12 are levels 1 and 2. Ordering by number puts each parent before its
    // children.
    openOnContent(rs, "select name,xxbh,link from " + table + " where len(xxbh) <= 12 order by xxbh");
    {
        widgets::CatalogueTree::Batch batch(tree);
        int latest[8] = {};
        const int xxbh = column(rs, "xxbh"), title = column(rs, "name"), folder = column(rs, "link");
        while (!rs.eof()) {
            addCentreRecord(latest, rs.field(xxbh).trimmed(), rs.field(title).trimmed(), rs.field(folder));
            rs.moveNext();
        }
        rs.close();
        // The level-2 nodes with records below them open as branches; only level-3 numbers are read.
        openOnContent(rs, "select xxbh from " + table + " where xxbh like '________________'");
        const int number = column(rs, "xxbh");
        QString last;
        while (!rs.eof()) {
            // The first 12 characters are the level-2 parent's number. Comparing with the last
            // head skips consecutive repeats, so a run of siblings costs one lookup.
            const QString head = rs.field(number).trimmed().left(12);
            if (head != last) {
                last = head;
                // Both letters are tried because the letter follows the link length. A head with
                // no node gives 0 and is skipped.
                for (const char* letter : {"l", "m"})
                    if (const int node = tree->findKey(letter + head))
                        tree->deferChildren(node);
            }
            rs.moveNext();
        }
        rs.close();
    }
    // Captures the table by value so the loader can still use it after this call returns. The tree
    // passes in the node whose children are wanted.
    tree->setChildLoader([this, table](int node) {
        // Called from the view's expansion too: nothing may escape into the event loop.
        try {
            loadCentreBranch(table, node);
        } catch (...) {
            logCaught();
            widgets::Dialogs::message("本模块的目录暂时无法读取，请检查数据文件是否完整。", {},
                                      widgets::Dialogs::Buttons::Ok, &w_);
        }
    });
    if (tree->nodeCount() >= 1)
        tree->selectNode(1);
}

void TreeBuilders::loadCentreBranch(const QString& table, int node) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    // Dropping the leading letter gives the number, so "m123456789012" becomes "123456789012".
    const QString number = tree->node(node).key.mid(1);
    jet::Recordset rs;
    // The prefix match reads the node's own row and every descendant up to 20 characters, in
    // number order.
    openOnContent(rs, "select name,xxbh,link from " + table + " where xxbh like '" + jet::quote(number) +
                          "%' and len(xxbh) <= 20 order by xxbh");
    const int xxbh = column(rs, "xxbh"), title = column(rs, "name"), folder = column(rs, "link");
    int latest[8] = {};
    // Seeding level 2 with the branch node attaches level-3 records to it. Level-4 records attach
    // to the latest level-3 record.
    latest[2] = node;
    while (!rs.eof()) {
        const QString n = rs.field(xxbh).trimmed();
        // Drops the branch's own level-2 row and rows of unknown length.
        if (catalogueLevel(int(n.size())) >= 3)
            addCentreRecord(latest, n, rs.field(title).trimmed(), rs.field(folder));
        rs.moveNext();
    }
    rs.close();
}

void TreeBuilders::openBranchesTo(const QString& number) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    // Walks the prefixes from the top down (8, 12, 16, then 20 characters, up to the number's
    // length), so each branch is loaded before its child is searched. A 16-digit number loads the
    // nodes for its first 8, 12 and 16 characters.
    for (int length = 8; length <= std::min(int(number.size()), 20); length += 4)
        for (const char* letter : {"l", "m"})
            if (const int node = tree->findKey(letter + number.left(length)))
                tree->loadChildren(node);
}

void TreeBuilders::buildModuleCatalogue(const QString& prefix) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    jet::Recordset& rs = *w_.mainRecords;
    tree->clearNodes();
    rs.close();
    // The prefix is a fixed code of the module, quoted all the same.
    rs.open(" select  name  ,xxbh,link  from " + w_.st.currentTable + " where xxbh like '" + jet::quote(prefix) + "%" +
                "'",
            Program::instance().connection());
    {
        widgets::CatalogueTree::Batch batch(tree);
        int latest[8] = {};
        // Index 0 is unused because level 0 is skipped. Level 4 without a document shares image 13
        // with level 3.
        static const int withDocument[] = {0, 6, 7, 8, 9};
        static const int withoutDocument[] = {0, 11, 12, 13, 13};
        const int xxbh = column(rs, "xxbh"), title = column(rs, "name"), folder = column(rs, "link");
        while (!rs.eof()) {
            const QString number = rs.field(xxbh).trimmed();
            const QString name = rs.field(title).trimmed();
            const QString link = rs.field(folder);
            const int level = catalogueLevel(int(number.size()));
            if (level > 0) {
                w_.st.nodeImage = qint16(!link.isEmpty() ? withDocument[level] : withoutDocument[level]);
                // Here the letter follows the level: "l" for levels 1 and 2, "m" for levels 3 and
                // 4.
                const QString letter = level <= 2 ? "l" : "m";
                latest[level] = tree->addNode(parentFor(latest, level), letter + number, name, w_.st.nodeImage);
            }
            rs.moveNext();
        }
        rs.close();
    }
    // Node numbers run from 1 to nodeCount, and every node is opened.
    for (int i = 1; i <= tree->nodeCount(); ++i)
        tree->setNodeExpanded(i, true);
    if (tree->nodeCount() >= 1)
        tree->selectNode(1);
}

void TreeBuilders::buildTreeFromRecords() {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    tree->clearNodes();
    // The personal code caption switches to that build, which reads its own tables.
    if (w_.ui.catalogueCaption->text() == "我的代码") {
        buildPersonalCodeTree("%");
        return;
    }
    jet::Recordset& rs = *w_.mainRecords;
    State& st = w_.st;
    {
        widgets::CatalogueTree::Batch batch(tree);
        if (rs.isOpen() && rs.recordCount() >= 1) {
            tree->reserveNodes(rs.recordCount());
            const int xxbh = column(rs, "xxbh"), title = column(rs, "name"), folder = column(rs, "link");
            rs.moveFirst();
            int i = 1;
            // Base image. For group "2" it starts at 10 and stays there while links are longer
            // than one character. A record without such a link sets it to 9, and the next linked
            // record resets 9 to 1.
            int b = st.moduleGroup == "2" ? 10 : 1;
            int latest[9] = {};
            while (!rs.eof()) {
                // The slot table grows with the build instead of refusing records past its end.
                if (i >= st.nodeSlots.size())
                    st.nodeSlots.resize(std::max<qsizetype>(i + 1, 2 * st.nodeSlots.size()));
                State::Slot& slot = st.nodeSlots[i];
                // Resets the slot so that a key or text from an earlier build does not remain when
                // this record's number or name is empty.
                slot = {};
                const QString number = rs.field(xxbh);
                const QString name = rs.field(title);
                if (!number.isEmpty())
                    slot.key = "a" + number.trimmed();
                if (!name.isEmpty())
                    slot.text = name.trimmed();
                const QString link = rs.field(folder);
                if (link.size() > 1) {
                    if (b == 9)
                        b = 1;
                } else {
                    b = 9;
                }
                // The key carries "a", so an 8-digit number gives length 9 and level 1, and each
                // further 4 characters adds a level, up to length 33 for level 7. The array of
                // nine entries holds level 7.
                const int level = slot.key.size() >= 9 && (slot.key.size() - 9) % 4 == 0 && slot.key.size() <= 33
                                      ? int(slot.key.size() - 9) / 4 + 1
                                      : 0;
                if (level > 0) {
                    // The offset stops at 5, so levels 6 and 7 share an image. For example, b = 9
                    // at level 3 gives 11.
                    const int image = b + std::min(level - 1, 5);
                    latest[level] = tree->addNode(parentFor(latest, level), slot.key, slot.text, image);
                }
                rs.moveNext();
                ++i;
            }
        }
    }
    // Leaves neither the main nor the auxiliary record set open after the build.
    if (rs.isOpen())
        rs.close();
    if (w_.auxRecords->isOpen())
        w_.auxRecords->close();
}

void TreeBuilders::buildPersonalCodeTree(const QString&) {
    widgets::CatalogueTree* tree = w_.ui.catalogueTree;
    jet::Recordset& rs = *w_.mainRecords;
    jet::Recordset& aux = *w_.auxRecords;
    jet::Connection& connection = Program::instance().connection();
    tree->clearNodes();
    rs.close();
    // Categories come in numall order. A 2-character numall is a top category (image 10). A
    // 6-character numall is a subcategory under the latest top one (image 11), and its items
    // (image 12) are the item-table rows whose number starts with it. Other lengths are skipped.
    rs.open("select * from " + auxiliaryCategoryTable() + " order by numall", connection);
    {
        widgets::CatalogueTree::Batch batch(tree);
        // Starts at 0, so a subcategory that comes before any top category goes to the top.
        int latestCategory = 0;
        while (!rs.eof()) {
            const QString numall = rs.field("numall");
            const QString type = rs.field("type").trimmed();
            // The length is checked before trimming, while the key uses the trimmed value.
            if (numall.size() == 2) {
                latestCategory = tree->addNode(0, "A" + numall.trimmed(), type, 10);
            } else if (numall.size() == 6) {
                const int category = tree->addNode(latestCategory, "A" + numall.trimmed(), type, 11);
                // The one auxiliary set is closed and reopened for each subcategory.
                aux.close();
                aux.open("select * from " + auxiliaryItemTable() + " where  xxbh like'" + jet::quote(numall.trimmed()) +
                             "%" + "'  order by xxbh",
                         connection);
                while (!aux.eof()) {
                    tree->addNode(category, "k" + aux.field("xxbh").trimmed(), aux.field("name").trimmed(), 12);
                    aux.moveNext();
                }
            }
            rs.moveNext();
        }
    }
    rs.close();
}

} // namespace reader

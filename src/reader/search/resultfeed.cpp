#include "resultfeed.h"

#include "../failures.h"
#include "../mainwindow.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "searchcentre.h"

#include <QElapsedTimer>
#include <QFont>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <optional>

namespace reader {

struct ResultFeed::Open {
    jet::Cursor cursor;
    const keywordsql::Centre* centre = nullptr;
    int name = -1, code = -1;
};

const char* const ResultFeed::tooLong = "查询内容太长，请缩短关键字后再查询！！";

namespace {
// A slice stays well below what the eye notices as a stall.
constexpr int sliceMs = 12;
} // namespace

ResultFeed::ResultFeed(MainWindow& w) : w_(w) {
    QListWidget* list = w_.ui.resultList;
    // Whoever else clears the list has refilled it: the rest of this search must not follow.
    connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!adding_)
            cancel();
    });
}

ResultFeed::~ResultFeed() = default;

int ResultFeed::start(const QList<Source>& sources, bool withCentre, QList<const keywordsql::Centre*>& unreadable,
                      const QString& wanted) {
    cancel();
    wanted_ = wanted;
    State& st = w_.st;
    ++generation_;
    refused_ = false;
    withCentre_ = withCentre;
    lateUnreadable_.clear();
    for (const Source& s : sources) {
        auto o = std::make_unique<Open>();
        o->centre = s.centre;
        std::optional<jet::Error> error;
        for (const Attempt& a : s.attempts) {
            try {
                o->cursor.open(a.sql, *a.connection);
                break;
            } catch (const jet::Error& e) {
                error = e;
            }
        }
        if (!o->cursor.isOpen()) {
            if (error)
                failed(*error, s.centre);
            continue;
        }
        o->name = o->cursor.fieldIndex(QStringLiteral("name"));
        o->code = o->cursor.fieldIndex(QStringLiteral("xxbh"));
        open_.push_back(std::move(o));
    }
    {
        const bool was = adding_;
        adding_ = true;
        w_.ui.resultList->clear();
        adding_ = was;
    }
    st.resultCount = 0;
    current_ = 0;
    filling_ = true;
    read(-1, firstScreen);
    for (const keywordsql::Centre* c : lateUnreadable_)
        if (!unreadable.contains(c))
            unreadable << c;
    lateUnreadable_.clear();
    const int shown = st.resultCount;
    if (filling_)
        QTimer::singleShot(0, this, [this, g = generation_] {
            if (g == generation_)
                slice();
        });
    return shown;
}

void ResultFeed::read(int budgetMs, int atLeast) {
    QElapsedTimer clock;
    clock.start();
    int rows = 0;
    while (current_ < open_.size()) {
        Open& o = *open_[current_];
        bool more = false;
        try {
            more = o.cursor.next();
        } catch (const jet::Error& e) {
            logCaught();
            failed(e, o.centre);
        }
        if (!more) {
            ++current_;
            continue;
        }
        const QString name = o.name >= 0 ? o.cursor.field(o.name) : QString();
        const QString code = o.code >= 0 ? o.cursor.field(o.code) : QString();
        const keywordsql::Centre* centre = o.centre ? o.centre : keywordsql::centreOfCode(code);
        texts_ << (withCentre_ && centre ? name + "  【" + centre->caption + "】" : name);
        titles_ << name;
        codes_ << code;
        ++rows;
        // The clock is asked now and then: it costs more than a row.
        if (rows >= atLeast && budgetMs >= 0 && (rows & 63) == 0 && clock.elapsed() >= budgetMs)
            break;
        if (atLeast > 0 && budgetMs < 0 && rows >= atLeast)
            break;
    }
    flush();
    if (current_ >= open_.size()) {
        open_.clear();
        filling_ = false;
    }
}

void ResultFeed::failed(const jet::Error& error, const keywordsql::Centre* centre) {
    // SQLite's own words: LIKE has a limit on the length of its pattern.
    if (error.message().contains(QLatin1String("pattern too complex"))) {
        refused_ = true;
        return;
    }
    if (centre && !lateUnreadable_.contains(centre))
        lateUnreadable_ << centre;
}

void ResultFeed::flush() {
    if (codes_.isEmpty())
        return;
    State& st = w_.st;
    QListWidget* list = w_.ui.resultList;
    const int first = st.resultCount;
    const int count = first + int(codes_.size());
    // Entries 0 to resultCount; what lies beyond is kept, as the lists have always done.
    if (st.resultCodes.size() < count + 1)
        st.resultCodes.resize(count + 1);
    for (int i = 0; i < codes_.size(); ++i)
        st.resultCodes[first + i] = codes_[i];
    st.resultCount = count;
    adding_ = true;
    list->addItems(texts_);
    if (withCentre_) {
        // The entry's own title, whatever the list shows beside it. The view shows no such data: it need
        // not hear of each entry.
        const QSignalBlocker quiet(list->model());
        for (int i = 0; i < titles_.size(); ++i)
            list->item(first + i)->setData(Qt::UserRole, titles_[i]);
    }
    adding_ = false;
    if (!wanted_.isEmpty()) {
        const qsizetype at = codes_.indexOf(wanted_);
        if (at >= 0) {
            wanted_.clear();
            QListWidgetItem* item = list->item(first + int(at));
            markAsWanted(item);
            // A choice the user made while the rest was read stands.
            if (list->currentRow() < 0) {
                list->setCurrentItem(item);
                list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            }
        }
    }
    texts_.clear();
    titles_.clear();
    codes_.clear();
}

namespace {
// Set on the entry the keyword names: the mark is more than its look, which a style may change.
constexpr int wantedRole = Qt::UserRole + 1;
} // namespace

void ResultFeed::markAsWanted(QListWidgetItem* item) {
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    // A light amber, as a marker pen leaves it: dark text stays readable on it.
    item->setBackground(QColor(0xff, 0xe8, 0xa3));
    item->setForeground(QColor(0x20, 0x20, 0x20));
    item->setData(wantedRole, true);
}

bool ResultFeed::isMarkedAsWanted(const QListWidgetItem* item) {
    return item && item->data(wantedRole).toBool();
}

void ResultFeed::slice() {
    if (!filling_)
        return;
    read(sliceMs, 1);
    if (filling_) {
        QTimer::singleShot(0, this, [this, g = generation_] {
            if (g == generation_)
                slice();
        });
        return;
    }
    if (!lateUnreadable_.isEmpty()) {
        const QList<const keywordsql::Centre*> late = lateUnreadable_;
        lateUnreadable_.clear();
        tryStep([&] { w_.searchCentre().tellUnreadable(late); });
    }
}

void ResultFeed::finish() {
    if (filling_)
        read(-1, 0);
}

void ResultFeed::cancel() {
    ++generation_;
    wanted_.clear();
    open_.clear();
    texts_.clear();
    titles_.clear();
    codes_.clear();
    filling_ = false;
}

} // namespace reader

/*
 * Keeps a label beside the caption that shows how many entries the result list holds, and keeps it
 * placed to the caption's right. The constructor hooks the list model's insert, remove and reset
 * signals and watches the list, the caption and the label's parent frame for events. refresh
 * rewrites the text, re-places the label and shows it only while the list is not hidden. place
 * derives the label's geometry from the caption and the frame.
 */
#include "resultcount.h"

#include "../failures.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>

namespace reader {

ResultCount::ResultCount(QLabel* label, QListWidget* list, QLabel* caption)
    : QObject(label), label_(label), list_(list), caption_(caption) {
    QAbstractItemModel* model = list_->model();
    // Each model change runs refresh through guarded, so a failure there does not escape the
    // signal.
    const auto again = [this] { guarded([this] { refresh(); })(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, again);
    connect(model, &QAbstractItemModel::rowsRemoved, this, again);
    connect(model, &QAbstractItemModel::modelReset, this, again);
    list_->installEventFilter(this);
    caption_->installEventFilter(this);
    if (QWidget* frame = label_->parentWidget())
        frame->installEventFilter(this);
    // The label matches the list from the start, before any change arrives.
    refresh();
}

QString ResultCount::text(int count) {
    // The English locale groups digits with commas: 2035 becomes "2,035".
    return QStringLiteral("共 ") + QLocale(QLocale::English).toString(count) + QStringLiteral(" 条");
}

bool ResultCount::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Only the list's visibility changes the label's text and visibility; the caption and the
        // frame only move it.
        if (watched == list_)
            guarded([this] { refresh(); })();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched != list_)
            guarded([this] { place(); })();
        break;
    default:
        break;
    }
    // Returning false lets every event reach its own widget as well.
    return false;
}

void ResultCount::refresh() {
    label_->setText(text(list_->count()));
    place();
    // Only the result list's own count: the caption row is empty otherwise.
    label_->setVisible(!list_->isHidden());
}

void ResultCount::place() {
    // To the right of the caption, up to the frame's edge: it never lies over the caption.
    QWidget* frame = label_->parentWidget();
    if (!frame)
        return;
    // With the caption's right edge at 100 and a frame 300 wide, left is 104 and width is 192; a
    // narrower frame clamps the width at 0.
    const int left = caption_->geometry().right() + 4;
    const int width = frame->width() - left - 4;
    label_->setGeometry(left, caption_->y(), std::max(0, width), caption_->height());
}

} // namespace reader

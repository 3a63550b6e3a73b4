#pragma once

#include <QObject>

class QLabel;
class QListWidget;

namespace reader {

// Says beside the centre's caption how many entries the result list holds, while the list shows; the
// count grows as a long list is read.
class ResultCount : public QObject {
public:
    ResultCount(QLabel* label, QListWidget* list, QLabel* caption);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The text for a count: "共 2,035 条".
    static QString text(int count);

private:
    void refresh();
    void place();

    QLabel* label_;
    QListWidget* list_;
    QLabel* caption_;
};

} // namespace reader

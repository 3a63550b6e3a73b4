#pragma once

#include <QList>
#include <QString>

class QLabel;

namespace reader {

class MainWindow;

// The automatic run through the catalogue ("自动执行", autoRunTimer (Timer2) while autoRunMode is 1) and the
// thumbnail page of a node's children.
class AutoRun {
public:
    explicit AutoRun(MainWindow& w) : w_(w) {}
    ~AutoRun();

    void connectControls();

    void runButton();
    void tick();
    // Selects the next sibling of the ancestor n + 1 levels up: "no" when done, "yes" when it could not.
    QString autoParenttreeview(double n);

    // The thumbnails of the selected node's children: page index from 0, 16 to a page.
    void setimagesmall(int page);
    void treesmall(const QString& number);
    void showThumbnails(); // 缩略图显示
    void nextPage();
    void previousPage();
    void restoreThumbnails();
    void thumbnailDoubleClick(int element);
    void thumbnailHover(int element);

    const QList<QLabel*>& thumbnails() const { return thumbnails_; }

private:
    QLabel* thumbnail(int element);

    MainWindow& w_;
    QList<QLabel*> thumbnails_; // Image7(0), Image7(1), ...
};

} // namespace reader

#pragma once

#include <QObject>

namespace reader {

class MainWindow;

// The keys and mouse buttons a reader of linked pages expects: Alt+Left / Alt+Right and the mouse's
// back and forward buttons step through the reading history as 后退 and 前进 do; Esc takes away the
// 收藏 or 心得 panel (a note being typed is asked about first).
class NavigationKeys : public QObject {
public:
    static void install(MainWindow& w);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc that no control in the window used; true when it closed a panel.
    static bool escape(MainWindow& w);

private:
    explicit NavigationKeys(MainWindow& w);
    MainWindow& w_;
};

} // namespace reader

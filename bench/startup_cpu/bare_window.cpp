// A bare Qt Widgets window of three widgets: what any window of this toolkit costs to start.
// With --maximised it takes the whole screen the way the reader's main window does, so that the
// cost of a window of that size can be told from the cost of the reader's own work. With --floor it
// also derives one password key the way the content databases' gate does: the least a reader that
// checks its store's password and opens maximised pays before any window of its own.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "jet/gate.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("标签")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QPushButton(QStringLiteral("确定")));
    const bool floor = app.arguments().contains(QStringLiteral("--floor"));
    if (floor && jet::gate::pbkdf2Sha256("password", "sixteen-byte-slt", jet::gate::rounds).size() != 32)
        return 1;
    if (floor || app.arguments().contains(QStringLiteral("--maximised"))) {
        // Without a window manager a maximised window keeps its size: the reader gives it the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
    } else {
        window.show();
    }
    return app.exec();
}

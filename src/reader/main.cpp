#include "platform/singleinstance.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("dexview"));
    platform::SingleInstance instance(QStringLiteral("dexview"));
    if (!instance.acquire())
        return 0;

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmmain"));
    window.setWindowTitle(QStringLiteral("ASP.NET Dexlore    全程服务　编程无忧"));
    auto* label = new QLabel(&window);
    label->setPixmap(widgets::Pictures::get(widgets::Pictures::StartupBackground));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(label->pixmap().size() + QSize(40, 40));
    window.show();
    return app.exec();
}

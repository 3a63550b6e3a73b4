#include "platform/singleinstance.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("install"));
    platform::SingleInstance instance(QStringLiteral("install"));
    if (!instance.acquire())
        return 0;
    QWidget window;
    window.setObjectName(QStringLiteral("frmwizard"));
    window.setWindowTitle(QStringLiteral("ASP.NET Dexlore 安装向导"));
    auto* label = new QLabel(QStringLiteral("欢迎使用安装向导"), &window);
    label->setFont(widgets::Pictures::chineseFont(15));
    label->move(40, 40);
    window.resize(480, 320);
    window.show();
    return app.exec();
}

#include "platform/singleinstance.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("setup"));
    platform::SingleInstance instance(QStringLiteral("setup"));
    if (!instance.acquire())
        return 0;
    QWidget window;
    window.setObjectName(QStringLiteral("frmsetup"));
    window.setWindowTitle(QStringLiteral("ASP.NET Dexlore"));
    auto* label = new QLabel(QStringLiteral("正在准备安装程序"), &window);
    label->setFont(widgets::Pictures::chineseFont(12));
    label->move(40, 40);
    window.resize(400, 200);
    window.show();
    return app.exec();
}

/*
 * Shows the progress of a removal in a fixed-size dialog, centred on its screen and without a
 * close button. Its step method is called once per removed path: it moves the bar, shows the path
 * and lets the event loop paint.
 */
#include "uninstallwindow.h"

#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace install {

UninstallWindow::UninstallWindow(const QString& productName)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm_uninstall"));
    setWindowTitle(QStringLiteral("卸载 ") + productName);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("正在从您的计算机中删除 ") + productName + QStringLiteral("，请稍候……"));
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(widgets::Pictures::chineseFont(10.5, true));
    currentLabel = new QLabel;
    currentLabel->setObjectName(QStringLiteral("Label2"));
    currentLabel->setFont(widgets::Pictures::chineseFont(9));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(caption);
    layout->addWidget(currentLabel);
    layout->addWidget(ProgressBar1);
    // The size is given in twips and then fixed, so the layout cannot be resized.
    widgets::TwipsGeometry::resize(this, 7200, 1800);
    setFixedSize(size());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void UninstallWindow::step(const QString& hostPath, int done, int total) {
    // A total of 0 still gives a maximum of 1, because a bar whose minimum and maximum are both 0
    // shows a busy indicator instead. done is clamped to that maximum, so done 7 of total 5 shows
    // a full bar.
    ProgressBar1->setMaximum(std::max(1, total));
    ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
    // Long paths are cut in the middle: the folder and the file name both stay readable.
    currentLabel->setText(
        QFontMetrics(currentLabel->font()).elidedText(hostPath, Qt::ElideMiddle, currentLabel->width()));
    // Events run at most every 50 ms and always at the last step. User input stays queued, so
    // clicks cannot act in the middle of the removal.
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= 50 || done >= total) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sincePaint_.restart();
    }
}

void UninstallWindow::closeEvent(QCloseEvent* event) {
    // The removal ends by itself; a window closed in the middle would hide what is going on.
    event->ignore();
}

} // namespace install

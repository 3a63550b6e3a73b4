#include "viewer.h"

#include "browsing.h"
#include "html/sourcecode.h"
#include "look.h"
#include "mainwindow.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "program.h"
#include "router.h"
#include "widgets/codefont.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"
#include "zoomsetting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;
using widgets::Dialogs;
using widgets::tryStep;

namespace {
const QString fileManagerFailed = QStringLiteral("无法启动文件管理器打开源代码文件夹：");
const QString videoMissing = QStringLiteral("找不到本讲的视频程序：");
const QString videoFailed = QStringLiteral("本讲的视频程序无法运行：");
} // namespace

QString Viewer::scratchPath() {
    return Program::instance().documentRoot + "\\orvane\\5617890123\\100378901021.htm";
}

QString Viewer::fallbackPicture() {
    return Program::instance().documentRoot + "\\orvane\\1999282828\\001.jpg";
}

bool Viewer::safeName(const QString& name) {
    return !name.isEmpty() && !name.contains("..") && !name.contains('/') && !name.contains('\\') &&
           !name.contains(':');
}

void Viewer::visibleweb() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (st.documentButtonSet == 1)
        ui.Command6[1]->setEnabled(false);
    st.hasSourceCode = 0;
    ui.Text15->hide();
    if (st.documentPath.right(3) != "htm")
        return;
    // A document too large to show has no source view either: reading it would cost what showing it did.
    if (ui.WebBrowser1 && ui.WebBrowser1->refused() && ui.WebBrowser1->locationPath() == st.documentPath)
        return;
    html::SourceCode code;
    try {
        code = html::readSourceCode(st.documentPath);
    } catch (...) {
        tryStep([&] { browse(ui.WebBrowser1, fallbackPicture()); });
        return;
    }
    if (!code.found)
        return;
    st.hasSourceCode = 1;
    tryStep([&] { platform::files::writeAll(scratchPath(), platform::gbk::encode(code.text + "\r\n")); });
    sourcePending_ = true;
    if (st.documentButtonSet == 1)
        ui.Command6[1]->setEnabled(true);
}

void Viewer::scrollBy(int dx, int dy) {
    if (widgets::WebBrowser* b = w_.ui.WebBrowser1)
        b->scrollBy(dx, dy);
}

void Viewer::loadSourceBrowser() {
    if (sourcePending_) {
        sourcePending_ = false;
        browse(w_.ui.WebBrowser3, scratchPath());
    }
}

void Viewer::showSourceBox() {
    Controls& ui = w_.ui;
    loadSourceBrowser();
    ui.Text15->setPlainText(ui.WebBrowser3->htmlDocument().bodyText());
    QWidget* browser = ui.WebBrowser1;
    G::set(ui.Text15, G::get(browser));
    ui.Text15->show();
    ui.Text15->raise();
    setBrowserVisible(ui.WebBrowser1, false);
}

void Viewer::documentButton(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString tag = look::tag(ui.Command6[index]);
    switch (index) {
    case 0:
        setBrowserVisible(ui.WebBrowser1, true);
        ui.Text15->hide();
        break;
    case 1:
        if (st.hasSourceCode == 1)
            showSourceBox();
        break;
    case 2: {
        // The tag comes from the record: it names one folder below the source-code folder.
        if (!safeName(tag))
            break;
        const QString folder = Program::instance().dataRoot + "\\orvane\\4629056127\\" + tag;
        // The opener reports a failure after it started; the window may be gone by then.
        QPointer<QWidget> window = ui.frmmain;
        const auto cannotOpen = [this, window, folder](int) {
            if (window)
                reportFailure(fileManagerFailed + folder);
        };
        switch (platform::launcher::openFolder(folder, cannotOpen)) {
        case platform::launcher::FolderOpening::Missing:
            reportFailure("找不到源代码文件夹：" + folder);
            break;
        case platform::launcher::FolderOpening::NoOpener:
            cannotOpen(-1);
            break;
        case platform::launcher::FolderOpening::Started:
            break;
        }
        break;
    }
    case 3:
        if (safeName(tag))
            startVideo(st.contentFolder + "\\1367490231\\" + tag + ".exe");
        break;
    default:
        break;
    }
}

void Viewer::reportFailure(const QString& text) {
    // The automatic run may route the next lesson while a message is open: one message at a time.
    if (reporting_)
        return;
    reporting_ = true;
    tryStep([&] { Dialogs::message(text, {}, Dialogs::Buttons::Ok, w_.ui.frmmain); });
    reporting_ = false;
}

void Viewer::startVideo(const QString& program) {
    QPointer<QWidget> window = w_.ui.frmmain;
    const auto failed = [this, window, program](int) {
        if (window)
            reportFailure(videoFailed + program);
    };
    switch (platform::launcher::startWatched(program, failed)) {
    case platform::launcher::Start::Missing:
        reportFailure(videoMissing + program);
        break;
    case platform::launcher::Start::CannotStart:
        failed(-1);
        break;
    case platform::launcher::Start::Started:
        break;
    }
}

void Viewer::documentComplete() {
    Controls& ui = w_.ui;
    tryStep([&] {
        w_.st.currentDocument = ui.WebBrowser1->htmlDocument();
        ui.WebBrowser1->setContextMenuHandler([](const QPoint&) { return false; });
    });
    tryStep([&] {
        if (!ui.Timer4->isActive())
            ui.Timer4->start();
    });
}

void Viewer::selectionGuard() {
    Controls& ui = w_.ui;
    // The message box runs its own event loop: later ticks must not stack more boxes on it.
    if (guarding_)
        return;
    // A selection still being dragged is judged once the button is released.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QString text = ui.WebBrowser1->selectionText();
    if (text.isEmpty() || text.split("\r\n").size() <= 1)
        return;
    guarding_ = true;
    tryStep([&] {
        widgets::Dialogs::message("要使用文档中的源代码,请选择\"显示源代码\"按钮,打开源代码窗口,进行复制!!!", {},
                                  widgets::Dialogs::Buttons::Ok, ui.frmmain);
    });
    tryStep([&] { ui.WebBrowser1->clearSelection(); });
    tryStep([&] { QGuiApplication::clipboard()->clear(); });
    // The selection went to the primary selection as well, where a middle click would paste it.
    tryStep([&] {
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
    });
    guarding_ = false;
}

void Viewer::listDoubleClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    QListWidget* list = ui.datalist2;
    if (list->count() == 0 || st.centreListQuery.isEmpty())
        return;
    const int row = list->currentRow();
    if (row < 0 || row >= st.resultCodes.size())
        return;
    st.currentTitle = list->item(row)->text();
    st.currentKey = st.resultCodes[row];
    w_.router().route(st.currentKey);
    scrollBy(0, 2000000);
    scrollBy(0, -2000000);
    setBrowserVisible(ui.WebBrowser1, true);
}

namespace {
// The documents' body text size; the source box shows code at the same size.
constexpr double bodyPointSize = 10.5;
} // namespace

void Viewer::zoomBy(int steps) {
    const double factor = widgets::WebBrowser::zoomStep(w_.ui.WebBrowser1->zoomFactor(), steps);
    applyZoom(factor);
    ZoomSetting::write(factor);
}

void Viewer::zoomReset() {
    applyZoom(1.0);
    ZoomSetting::write(1.0);
}

void Viewer::applyZoom(double factor) {
    Controls& ui = w_.ui;
    ui.WebBrowser1->setZoomFactor(factor);
    // Code keeps its columns in the source box: one fixed-pitch face, no wrapping.
    ui.Text15->setFont(widgets::CodeFont::font(bodyPointSize * ui.WebBrowser1->zoomFactor()));
    ui.Text15->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void Viewer::connectControls() {
    Controls& ui = w_.ui;
    using widgets::guarded;
    applyZoom(ZoomSetting::read());
    const auto shortcut = [&](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, ui.frmmain);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, ui.frmmain, guarded(std::move(action)));
    };
    shortcut(QKeySequence::ZoomIn, [this] { zoomBy(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(1); });
    shortcut(QKeySequence::ZoomOut, [this] { zoomBy(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoomReset(); });
    QObject::connect(ui.WebBrowser1, &widgets::WebBrowser::zoomStepRequested, ui.frmmain,
                     [this](int steps) { widgets::guarded([this, steps] { zoomBy(steps); })(); });
    for (int i = 0; i < int(ui.Command6.size()); ++i)
        QObject::connect(ui.Command6[i], &QPushButton::clicked, ui.frmmain, guarded([this, i] { documentButton(i); }));
    QObject::connect(ui.WebBrowser1, &widgets::WebBrowser::documentComplete, ui.frmmain,
                     guarded([this] { documentComplete(); }));
    QObject::connect(ui.Timer1, &QTimer::timeout, ui.frmmain, guarded([this] { selectionGuard(); }));
    QObject::connect(ui.datalist2, &QListWidget::itemDoubleClicked, ui.frmmain, guarded([this] { listDoubleClick(); }));
}

} // namespace reader

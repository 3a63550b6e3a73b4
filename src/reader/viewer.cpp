#include "viewer.h"

#include "browsing.h"
#include "failures.h"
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
#include "store/layout.h"
#include "widgets/codefont.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"
#include "zoomsetting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;
using widgets::Dialogs;

namespace {
const QString fileManagerFailed = QStringLiteral("无法启动文件管理器打开源代码文件夹：");
const QString videoMissing = QStringLiteral("找不到本讲的视频程序：");
const QString videoFailed = QStringLiteral("本讲的视频程序无法运行：");
} // namespace

QString Viewer::scratchPath() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::sourceCodePage);
}

QString Viewer::fallbackPicture() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::welcomePicture);
}

bool Viewer::safeName(const QString& name) {
    return !name.isEmpty() && !name.contains("..") && !name.contains('/') && !name.contains('\\') &&
           !name.contains(':');
}

void Viewer::extractSourceCode() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (st.documentButtonSet == 1)
        ui.documentButtons[1]->setEnabled(false);
    st.hasSourceCode = 0;
    ui.sourceCodeBox->hide();
    if (st.documentPath.right(3) != "htm")
        return;
    // A document too large to show has no source view either: reading it would cost what showing it did.
    if (ui.documentBrowser && ui.documentBrowser->refused() && ui.documentBrowser->locationPath() == st.documentPath)
        return;
    html::SourceCode code;
    try {
        code = html::readSourceCode(st.documentPath);
    } catch (...) {
        logCaught();
        tryStep([&] { browse(ui.documentBrowser, fallbackPicture()); });
        return;
    }
    if (!code.found)
        return;
    st.hasSourceCode = 1;
    tryStep([&] { platform::files::writeAll(scratchPath(), platform::gbk::encode(code.text + "\r\n")); });
    sourcePending_ = true;
    if (st.documentButtonSet == 1)
        ui.documentButtons[1]->setEnabled(true);
}

void Viewer::scrollBy(int dx, int dy) {
    if (widgets::WebBrowser* b = w_.ui.documentBrowser)
        b->scrollBy(dx, dy);
}

void Viewer::loadSourceBrowser() {
    if (sourcePending_) {
        sourcePending_ = false;
        browse(w_.ui.sourceBrowser, scratchPath());
    }
}

void Viewer::showSourceBox() {
    Controls& ui = w_.ui;
    loadSourceBrowser();
    ui.sourceCodeBox->setPlainText(ui.sourceBrowser->htmlDocument().bodyText());
    QWidget* browser = ui.documentBrowser;
    G::set(ui.sourceCodeBox, G::get(browser));
    ui.sourceCodeBox->show();
    ui.sourceCodeBox->raise();
    setBrowserVisible(ui.documentBrowser, false);
}

void Viewer::documentButton(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString tag = look::tag(ui.documentButtons[index]);
    switch (index) {
    case 0:
        setBrowserVisible(ui.documentBrowser, true);
        ui.sourceCodeBox->hide();
        break;
    case 1:
        if (st.hasSourceCode == 1)
            showSourceBox();
        break;
    case 2: {
        // The tag comes from the record: it names one folder below the source-code folder.
        if (!safeName(tag))
            break;
        const QString folder =
            store::layout::programPath(Program::instance().dataRoot, store::layout::sourceCodeFolder) + "\\" + tag;
        // The opener reports a failure after it started; the window may be gone by then.
        QPointer<QWidget> window = ui.mainWindow;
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
            startVideo(store::layout::programPath(st.contentFolder,
                                                  store::layout::belowContentFolder(store::layout::videoFolder)) +
                       "\\" + tag + ".exe");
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
    tryStep([&] { Dialogs::message(text, {}, Dialogs::Buttons::Ok, w_.ui.mainWindow); });
    reporting_ = false;
}

void Viewer::startVideo(const QString& program) {
    QPointer<QWidget> window = w_.ui.mainWindow;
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

namespace {
// Each page as it comes on screen ("dexview.pages", off unless QT_LOGGING_RULES turns it on): what the
// timing of a look-up from outside waits for.
Q_LOGGING_CATEGORY(pageLog, "dexview.pages", QtWarningMsg)
} // namespace

void Viewer::documentComplete() {
    Controls& ui = w_.ui;
    qCInfo(pageLog).noquote() << "shown" << w_.router().shownRecord() << ui.documentBrowser->locationPath();
    tryStep([&] {
        w_.st.currentDocument = ui.documentBrowser->htmlDocument();
        ui.documentBrowser->setContextMenuHandler([](const QPoint&) { return false; });
    });
    tryStep([&] {
        if (!ui.clipboardGuardTimer->isActive())
            ui.clipboardGuardTimer->start();
    });
    // A page that is no record (a welcome page, a module's picture) has no source code: the button
    // and the box of the record before it go.
    tryStep([&] {
        if (w_.st.documentButtonSet != 1 || !w_.router().shownRecord().isEmpty())
            return;
        ui.documentButtons[1]->setEnabled(false);
        ui.sourceCodeBox->hide();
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
    const QString text = ui.documentBrowser->selectionText();
    if (text.isEmpty() || text.split("\r\n").size() <= 1)
        return;
    guarding_ = true;
    tryStep([&] {
        widgets::Dialogs::message("要使用文档中的源代码,请选择\"显示源代码\"按钮,打开源代码窗口,进行复制!!!", {},
                                  widgets::Dialogs::Buttons::Ok, ui.mainWindow);
    });
    tryStep([&] { ui.documentBrowser->clearSelection(); });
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
    QListWidget* list = ui.resultList;
    if (list->count() == 0 || st.centreListQuery.isEmpty())
        return;
    const int row = list->currentRow();
    if (row < 0 || row >= st.resultCodes.size())
        return;
    // An entry that shows its centre keeps its own title beside it.
    const QVariant title = list->item(row)->data(Qt::UserRole);
    st.currentTitle = title.isValid() ? title.toString() : list->item(row)->text();
    st.currentKey = st.resultCodes[row];
    w_.router().route(st.currentKey);
    scrollBy(0, 2000000);
    scrollBy(0, -2000000);
    setBrowserVisible(ui.documentBrowser, true);
}

namespace {
// The documents' body text size; the source box shows code at the same size.
constexpr double bodyPointSize = 10.5;
} // namespace

void Viewer::zoomBy(int steps) {
    const double factor = widgets::WebBrowser::zoomStep(w_.ui.documentBrowser->zoomFactor(), steps);
    applyZoom(factor);
    ZoomSetting::write(factor);
}

void Viewer::zoomReset() {
    applyZoom(1.0);
    ZoomSetting::write(1.0);
}

void Viewer::applyZoom(double factor) {
    Controls& ui = w_.ui;
    ui.documentBrowser->setZoomFactor(factor);
    // Code keeps its columns in the source box: one fixed-pitch face, no wrapping.
    ui.sourceCodeBox->setFont(widgets::CodeFont::font(bodyPointSize * ui.documentBrowser->zoomFactor()));
    ui.sourceCodeBox->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void Viewer::connectControls() {
    Controls& ui = w_.ui;
    applyZoom(ZoomSetting::read());
    const auto shortcut = [&](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, ui.mainWindow);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, ui.mainWindow, guarded(std::move(action)));
    };
    shortcut(QKeySequence::ZoomIn, [this] { zoomBy(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(1); });
    shortcut(QKeySequence::ZoomOut, [this] { zoomBy(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoomReset(); });
    QObject::connect(ui.documentBrowser, &widgets::WebBrowser::zoomStepRequested, ui.mainWindow,
                     [this](int steps) { guarded([this, steps] { zoomBy(steps); })(); });
    for (int i = 0; i < int(ui.documentButtons.size()); ++i)
        QObject::connect(ui.documentButtons[i], &QPushButton::clicked, ui.mainWindow,
                         guarded([this, i] { documentButton(i); }));
    QObject::connect(ui.documentBrowser, &widgets::WebBrowser::documentComplete, ui.mainWindow,
                     guarded([this] { documentComplete(); }));
    QObject::connect(ui.pollTimer, &QTimer::timeout, ui.mainWindow, guarded([this] { selectionGuard(); }));
    QObject::connect(ui.resultList, &QListWidget::itemDoubleClicked, ui.mainWindow,
                     guarded([this] { listDoubleClick(); }));
    // Enter on the current entry opens it as a double click does.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), ui.resultList);
        open->setContext(Qt::WidgetShortcut);
        QObject::connect(open, &QShortcut::activated, ui.mainWindow, guarded([this] { listDoubleClick(); }));
    }
}

} // namespace reader

/*
 * Builds every control of the reader's main window in code and keeps the pointers in Controls for
 * the rest of the reader. Each control is placed through TwipsGeometry::set in the units the form
 * used, and keeps the form's control name, with array members named like Label1(0). build runs the
 * sections in a fixed order because a later sibling stacks above an earlier one, and it ends with
 * the timers, which are only named and given intervals here. Colours come from palettes and two
 * small painted classes rather than style sheets.
 */
#include "controls.h"

#include "look.h"
#include "modulegroups.h"
#include "readerpictures.h"
#include "widgets/cataloguetree.h"
#include "widgets/pictures.h"
#include "widgets/textbox.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace reader {

using widgets::TwipsGeometry;

// arrayName("Label1", 2) gives "Label1(2)".
QString arrayName(const char* name, int index) {
    return QString::fromLatin1(name) + '(' + QString::number(index) + ')';
}

namespace {

// The parent takes ownership through Qt's parent-child tree, so no pointer made here needs
// deleting by hand.
template <typename W> W* make(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    W* w = new W(parent);
    w->setObjectName(name);
    TwipsGeometry::set(w, left, top, width, height);
    return w;
}

// button, label, check and option share one pattern: make the control, set its caption, and give
// it the 9-point Chinese font.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h) {
    auto* b = make<QPushButton>(parent, name, l, t, w, h);
    b->setText(caption);
    b->setFont(widgets::Pictures::chineseFont(9));
    b->setAutoFillBackground(true);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h) {
    auto* x = make<QLabel>(parent, name, l, t, w, h);
    x->setText(caption);
    x->setFont(widgets::Pictures::chineseFont(9));
    return x;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h) {
    auto* c = make<QCheckBox>(parent, name, l, t, w, h);
    c->setText(caption);
    c->setFont(widgets::Pictures::chineseFont(9));
    return c;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h) {
    auto* o = make<QRadioButton>(parent, name, l, t, w, h);
    o->setText(caption);
    o->setFont(widgets::Pictures::chineseFont(9));
    return o;
}

// border chooses a styled panel outline; without it the frame draws no outline.
QFrame* frame(QWidget* parent, const QString& name, int l, int t, int w, int h, bool border = false) {
    auto* f = make<QFrame>(parent, name, l, t, w, h);
    f->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    return f;
}

// The caption of a frame, as a group box draws it.
QLabel* caption(QWidget* parent, const QString& text, int l, int t) {
    // Each caption has a fixed 3800 by 255 box and is named after its parent with " caption"
    // added, so every caption gets its own name.
    auto* x = make<QLabel>(parent, parent->objectName() + " caption", l, t, 3800, 255);
    x->setText(text);
    x->setFont(widgets::Pictures::chineseFont(9, true));
    return x;
}

// A sunken horizontal rule with a fixed height of 15.
QFrame* line(QWidget* parent, const QString& name, int l, int t, int w) {
    auto* f = make<QFrame>(parent, name, l, t, w, 15);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// The interval is in milliseconds. The timer is not started here.
QTimer* timer(QObject* parent, const char* name, int interval) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
}

widgets::WebBrowser* browser(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    return make<widgets::WebBrowser>(parent, name, l, t, w, h);
}

// The window's colours go through palettes and a little painting rather than style sheets: a style
// sheet puts the slower style sheet style on its widget and every widget inside it, and the window
// would start and draw noticeably slower.
void fillWith(QWidget* w, const QColor& colour) {
    // Auto-fill is needed because a widget does not paint the palette's Window colour behind
    // itself without it.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A pop-up panel: a light fill inside a thin blue-grey line.
class ControlsPopupPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // QFrame's own paintEvent is not called, so the frame shape set on the panel is not drawn;
    // this outline takes its place. The rectangle is shrunk by one so the right and bottom edges
    // fall inside the widget. The fill comes from fillWith.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(0x5b, 0x7f, 0xa8));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The toolbar's strip: a blue gradient with rounded corners.
class ControlsToolbarStrip : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The gradient is painted first and the painter ended before QLabel paints, so the label's
    // text or picture lies on top and no two painters are active on the widget at once.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(0x4f, 0x7f, 0xb8));
        fill.setColorAt(1, QColor(0x2c, 0x56, 0x88));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

// Both panels start hidden at the browser's top (590) in the right pane. deleteFavourite starts
// disabled.
void Controls::buildUserPanels() {
    // Small pop-ups over the document; they are raised above the browser when shown.
    const auto panel = [&](const char* name, int width, int height) {
        QFrame* f = make<ControlsPopupPanel>(rightPane, name, 0, 590, width, height);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
        fillWith(f, QColor(0xf4, 0xf7, 0xfb));
        f->hide();
        return f;
    };
    // Titles are bold and dark blue, set through the palette like the other coloured captions.
    const auto title = [](QWidget* parent, const char* name, const QString& caption) {
        QLabel* l = label(parent, name, caption, 120, 90, 3000, 260);
        l->setFont(widgets::Pictures::chineseFont(9, true));
        look::setForeColour(l, QColor(0x0d, 0x47, 0xa1));
        return l;
    };

    // The panel and the list keep the form's names Frame22 and List3.
    favouritesPanel = panel("Frame22", 3900, 3650);
    title(favouritesPanel, "favouritesTitle", "我的收藏");
    favouritesList = make<QListWidget>(favouritesPanel, "List3", 120, 420, 3660, 2600);
    favouritesList->setUniformItemSizes(true);
    favouritesList->setFont(widgets::Pictures::chineseFont(10.5));
    addFavourite = button(favouritesPanel, "addFavourite", "添加新收藏", 120, 3130, 1300, 360);
    deleteFavourite = button(favouritesPanel, "deleteFavourite", "删除收藏", 1480, 3130, 1150, 360);
    closeFavourites = button(favouritesPanel, "closeFavourites", "关闭", 2690, 3130, 1090, 360);
    deleteFavourite->setEnabled(false);

    // The notes panel is 6300 by 4650; its title field is read-only, and its text box always shows
    // a vertical scroll bar.
    notesPanel = panel("Frame24", 6300, 4650);
    title(notesPanel, "notesTitle", "心得管理");
    label(notesPanel, "notesRecordLabel", "心得标题:", 120, 470, 1000, 260);
    noteTitle = make<QLineEdit>(notesPanel, "Text10", 1120, 420, 5060, 330);
    noteTitle->setReadOnly(true);
    noteTitle->setFont(widgets::Pictures::chineseFont(9));
    QLabel* content = label(notesPanel, "notesTextLabel", "心得内容(只管理纯文本文件格式,图文格式请使用个人开发管理器)",
                            120, 840, 6060, 260);
    content->setWordWrap(false);
    noteText = make<widgets::TextBox>(notesPanel, "Text9", 120, 1120, 6060, 1750);
    noteText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteText->setFont(widgets::Pictures::chineseFont(10.5));
    label(notesPanel, "notesListLabel", "查看心得:", 120, 3010, 1000, 260);
    notesList = make<QComboBox>(notesPanel, "Combo7", 1120, 2960, 5060, 330);
    notesList->setFont(widgets::Pictures::chineseFont(9));
    notesButtonOption = check(notesPanel, "Option7", "查询时是否显示心得查看按钮", 120, 3400, 3800, 270);
    addNote = button(notesPanel, "addNote", "添加开发心得", 120, 3900, 1500, 360);
    deleteNote = button(notesPanel, "deleteNote", "删除", 1700, 3900, 1000, 360);
    closeNotes = button(notesPanel, "closeNotes", "关闭", 2780, 3900, 1000, 360);
}

// The module row: the filler sits right after the bar and stretches its picture, and the tile is a
// hidden picture placed at the first entry. The entries are translucent, mouse-tracked labels with
// their captions at the bottom.
void Controls::buildTop(QWidget* form) {
    // Top.
    moduleBar =
        make<QLabel>(form, "Imagebar", modules::barLeft, modules::barTop, modules::barWidth, modules::barHeight);
    moduleBarFiller =
        make<QLabel>(form, "Imagebar1", modules::barLeft + modules::barWidth, modules::barTop, 15, modules::barHeight);
    moduleBarFiller->setScaledContents(true);
    moduleTile = make<QLabel>(form, "Image3", modules::entryLefts[0], 180, modules::entryWidth, 1230);
    moduleTile->hide();
    // modules::entryLefts must hold at least entryCount positions.
    for (int i = 0; i < modules::entryCount; ++i) {
        moduleEntries[i] =
            label(form, arrayName("Label1", i), {}, modules::entryLefts[i], 180, modules::entryWidth, 1200);
        moduleEntries[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        moduleEntries[i]->setFont(widgets::Pictures::chineseFont(10.5, true));
        moduleEntries[i]->setAttribute(Qt::WA_TranslucentBackground);
        moduleEntries[i]->setMouseTracking(true);
        moduleEntries[i]->setCursor(Qt::PointingHandCursor);
    }
    // tabArea starts at -15, so it overlaps the strip's left edge.
    tabStrip = make<QLabel>(form, "Picture13", 0, 0, 2565, 1395);
    tabArea = make<QLabel>(tabStrip, "Label45", -15, 360, 2535, 975);
    tabArea->setMouseTracking(true);
    tabStrip->setMouseTracking(true);
}

// The content frame holds both panes, with the 90-wide splitter between them (4200 to 4290) and
// the right pane starting at 4320. The ticker line lies below the content at top 10000. The hidden
// label at the same place holds the text that AutoScroll::readingTick shortens.
void Controls::buildPanes(QWidget* form) {
    // Content frame and panes.
    contentFrame = frame(form, "usekz", 10, 1425, 15000, 8000);
    contentFrame->setMouseTracking(true);
    leftPane = frame(contentFrame, "Picture2", 10, 20, 4150, 8000);
    leftPane->setMouseTracking(true);
    splitter = frame(contentFrame, "image1", 4200, 0, 90, 8000);
    splitter->setCursor(Qt::SizeHorCursor);
    fillWith(splitter, QColor(0xd6, 0xdd, 0xe6));
    rightPane = frame(contentFrame, "Picture1", 4320, 20, 10500, 8000);
    rightPane->setMouseTracking(true);

    tickerLine = make<QLineEdit>(form, "Text2", -20, 10000, 15400, 300);
    tickerLine->setReadOnly(true);
    tickerLine->setFrame(false);
    // Only words to read: Tab goes past it.
    tickerLine->setFocusPolicy(Qt::NoFocus);
    tickerLine->setFont(widgets::Pictures::chineseFont(9));
    tickerLabel = label(form, "Label12", {}, 0, 10000, 15000, 300);
    tickerLabel->hide();
}

// Several controls share a place and are shown in turn: the tree at 615, the result, history and
// index lists at 965, and the four option boxes at 6700, two of which start hidden.
void Controls::buildCatalogueControls() {
    // Left pane. The learning frame holds the catalogue and search panels.
    learningFrame = frame(leftPane, "Frame5", 10, 50, 4150, 8300);
    learningFrame->setMouseTracking(true);
    QWidget* lp = learningFrame;
    catalogueCaption = label(lp, "Label5", "从零开始", 60, 0, 3000, 200);
    catalogueCaption->setFont(widgets::Pictures::chineseFont(9, true));
    look::setForeColour(catalogueCaption, QColor(0x0d, 0x47, 0xa1));
    resultCountLabel = label(lp, "resultCountLabel", {}, 3080, 0, 1030, 200);
    resultCountLabel->setFont(widgets::Pictures::chineseFont(9));
    resultCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resultCountLabel->hide();
    // Four buttons at an 810 pitch (40, 850, 1660, 2470) and a fifth at 3280, each 780 wide.
    treeButton = button(lp, "Command4", "目录", 40, 200, 780, 375);
    listButton = button(lp, "Command8", "查询", 850, 200, 780, 375);
    historyButton = button(lp, "Command9", "历史", 1660, 200, 780, 375);
    settingsButton = button(lp, "Command10", "设置", 2470, 200, 780, 375);
    autoRunButton = button(lp, "Command91", "自动执行", 3280, 200, 780, 375);
    treeButton->setToolTip("根据技术分类，形成循序渐进的技术目录树，适合学习和查询定位");
    listButton->setToolTip("根据技术分类，形成循序渐进的技术列表，适合学习和查询");

    searchBox = make<QComboBox>(lp, "Combo2", 40, 615, 2700, 330);
    searchBox->setEditable(true);
    searchBox->setFont(widgets::Pictures::chineseFont(10.5));
    searchBox->setInsertPolicy(QComboBox::NoInsert);
    searchButton = button(lp, "Command3", "搜索", 2780, 615, 650, 330);
    advancedButton = button(lp, "Command11", "高级", 3430, 615, 650, 330);
    // queryFrameButton lies exactly on advancedButton's place and starts hidden.
    queryFrameButton = button(lp, "Command2", "查询", 3430, 615, 650, 330);
    queryFrameButton->hide();

    catalogueTree = make<widgets::CatalogueTree>(lp, "TreeView1", 10, 615, 4100, 6000);
    // A group's count stands at the end of its text.
    catalogueTree->setTextElideMode(Qt::ElideMiddle);
    catalogueTree->setFont(widgets::Pictures::chineseFont(10.5));
    catalogueTree->setMouseTracking(true);
    resultList = make<QListWidget>(lp, "datalist2", 20, 965, 4100, 5700);
    resultList->setUniformItemSizes(true);
    // A title cut short keeps its end, where the centre's name stands.
    resultList->setTextElideMode(Qt::ElideMiddle);
    resultList->setFont(widgets::Pictures::chineseFont(10.5));
    resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultList->setMouseTracking(true);
    resultList->hide();
    resultScroll = make<QScrollBar>(lp, "HScroll1", 20, 6655, 4100, 240);
    resultScroll->setOrientation(Qt::Horizontal);
    resultScroll->hide();
    historyList = make<QListWidget>(lp, "dataList6", 10, 965, 4100, 5400);
    historyList->setUniformItemSizes(true);
    historyList->setFont(widgets::Pictures::chineseFont(10.5));
    historyList->hide();
    indexList = make<QListWidget>(lp, "List5", 40, 965, 2700, 3000);
    indexList->setUniformItemSizes(true);
    indexList->setFont(widgets::Pictures::chineseFont(10.5));
    indexList->hide();

    // Index 0 of Check2 and Check3 is a catalogue option and index 1 a search option, at the same
    // positions.
    clickRunsBox = check(lp, arrayName("Check2", 0), "单击执行 ", 60, 6700, 1400, 255);
    titlesOnlyBox = check(lp, arrayName("Check2", 1), "只查询标题 ", 60, 6700, 1400, 255);
    manualExpandBox = check(lp, arrayName("Check3", 0), "手动展开 ", 1600, 6700, 1400, 255);
    showRecordPlaceBox = check(lp, arrayName("Check3", 1), "显示记录位置", 1600, 6700, 1600, 255);
    // The search options share the places of the catalogue options: each covers the one below it.
    for (QCheckBox* c : {clickRunsBox, titlesOnlyBox, manualExpandBox, showRecordPlaceBox})
        c->setAutoFillBackground(true);
    // Click-to-run starts checked, and the two search options start hidden.
    clickRunsBox->setChecked(true);
    titlesOnlyBox->hide();
    showRecordPlaceBox->hide();

    // The history frame lies over the search row at 575, with ordering by date chosen.
    historyFrame = frame(lp, "Frame99", 0, 575, 4100, 420);
    historyFilter = make<QComboBox>(historyFrame, "Combo99", 40, 40, 2000, 330);
    historyOrder[0] = option(historyFrame, arrayName("Option99", 0), "次数", 2200, 60, 800, 270);
    historyOrder[1] = option(historyFrame, arrayName("Option99", 1), "日期", 3100, 60, 800, 270);
    historyOrder[1]->setChecked(true);
    historyFilter->setEditable(true);
    historyFilter->setToolTip("在输入框输入查询内容，回车或单击“搜索”按纽，即可进行查询。");
    historyFrame->hide();
}

// The menu opens at 525, over the search row. Its three group frames are 700 high at a 740 pitch,
// with tops at 60, 800 and 1540. The suggestions box is at 2290 and the buttons at 2650.
void Controls::buildAdvancedMenu() {
    QWidget* lp = learningFrame;
    // The advanced menu: three option groups, the index suggestions and its three buttons.
    advancedMenu = frame(lp, arrayName("Frame8", 0), 0, 525, 4100, 3050, true);
    advancedMenu->setAutoFillBackground(true); // it covers the search box and the lists below it
    const char* const groupCaptions[] = {"设置范围选择", "查询结果包含关键字设置", "设置查询字段"};
    QFrame** groups[] = {&rangeGroup, &locationGroup, &fieldGroup};
    // Counting from 1 names the groups Frame8(1) to Frame8(3), after the menu's own Frame8(0),
    // while the arrays are indexed from 0.
    for (int i = 1; i <= 3; ++i) {
        *groups[i - 1] = frame(advancedMenu, arrayName("Frame8", i), 15, 60 + (i - 1) * 740, 4070, 700, true);
        caption(*groups[i - 1], groupCaptions[i - 1], 60, 30);
    }
    advancedMenu->hide();
    techCentreOption = option(rangeGroup, "Option8", "技术中心", 200, 330, 1700, 300);
    allCentresOption = option(rangeGroup, "Option9", "所有中心", 2000, 330, 1700, 300);
    showLocationOption = option(locationGroup, "Option1", "显示位置", 200, 330, 1700, 300);
    hideLocationOption = option(locationGroup, "Option2", "不显示位置", 2000, 330, 1700, 300);
    fieldOptions[0] = option(fieldGroup, arrayName("Option4", 0), "标题字段", 200, 330, 1700, 300);
    fieldOptions[1] = option(fieldGroup, arrayName("Option4", 1), "所有字段", 2000, 330, 1700, 300);
    techCentreOption->setToolTip("查询结果包含记录来源位置");
    allCentresOption->setToolTip("查询结果中不显示记录来源位置");
    showLocationOption->setToolTip("查询结果包含记录来源位置");
    hideLocationOption->setToolTip("查询结果中不显示记录来源位置");
    for (QRadioButton* o : fieldOptions)
        o->setToolTip("查询结果包含其中一个关键字，如查询sql where,查询结果只需包含sql或where");
    // The defaults are all centres, show the location and search all fields.
    allCentresOption->setChecked(true);
    showLocationOption->setChecked(true);
    fieldOptions[1]->setChecked(true);
    suggestionsOption = check(advancedMenu, "suggestionsOption", "输入时显示索引提示", 215, 2290, 3000, 300);
    suggestionsOption->setChecked(true);
    searchInResults = button(advancedMenu, "Command13", "在结果中查询", 40, 2650, 1400, 330);
    showAllData = button(advancedMenu, "Command18", "全部数据", 1480, 2650, 1100, 330);
    closeAdvancedMenu = button(advancedMenu, "Command19", "关闭", 2620, 2650, 800, 330);
    searchInResults->setToolTip("对查询结果中继续查询,但只能查询一个关键字");
    showAllData->setToolTip("显示所有数据");
    closeAdvancedMenu->setToolTip("关闭高级查询菜单");
    // The three menu buttons start hidden, and searchInResults also starts disabled.
    for (QPushButton* b : {searchInResults, showAllData, closeAdvancedMenu})
        b->hide();
    searchInResults->setEnabled(false);
    advancedButton->setToolTip("显示高级查询菜单");
}

void Controls::buildSearchCentre() {
    QWidget* lp = learningFrame;
    // The search centre panel: the multi-keyword query, the range and the content-type frames.
    multiKeywordPanel = frame(lp, "Frame15", -50, 200, 4300, 2100, true);
    caption(multiKeywordPanel, " 多关键字查询", 150, 30);
    firstKeyword = make<QLineEdit>(multiKeywordPanel, "Text1", 150, 300, 2850, 330);
    firstKeyword->setText("group");
    secondKeyword = make<QLineEdit>(multiKeywordPanel, "Text3", 150, 1000, 2850, 330);
    thirdKeyword = make<QLineEdit>(multiKeywordPanel, "Text4", 150, 1700, 2850, 330);
    // Four join options in two pairs: i % 2 picks the column (400 or 1400) and i / 2 the row (650
    // or 1350). Options 0 and 1 lie between the first and second keyword, and 2 and 3 between the
    // second and third.
    for (int i = 0; i < 4; ++i) {
        keywordJoinOptions[i] = option(multiKeywordPanel, arrayName("Option3", i), i % 2 == 0 ? "与" : "或",
                                       400 + (i % 2) * 1000, 650 + (i / 2) * 700, 900, 300);
        // Auto-exclusivity is off because all four share one parent. Each pair gets its own
        // QButtonGroup below, which is exclusive by default and starts on its "与" option.
        keywordJoinOptions[i]->setAutoExclusive(false);
    }
    for (int pair = 0; pair < 2; ++pair) {
        auto* join = new QButtonGroup(multiKeywordPanel);
        join->addButton(keywordJoinOptions[pair * 2]);
        join->addButton(keywordJoinOptions[pair * 2 + 1]);
        keywordJoinOptions[pair * 2]->setChecked(true);
    }
    runMultiKeyword = button(multiKeywordPanel, "Command20", "查询", 3100, 300, 950, 360);
    viewMultiKeywordResults = button(multiKeywordPanel, "Command21", "查看结果", 3100, 1000, 950, 360);
    closeSearchCentre = button(multiKeywordPanel, "closeSearchCentre", "关闭", 3100, 1700, 950, 360);
    closeSearchCentre->setToolTip("关闭查询中心，回到之前的模块");
    multiKeywordPanel->hide();
    rangeFrame = frame(lp, "Frame9", -50, 2300, 4300, 1950, true);
    caption(rangeFrame, "选择查询范围", 150, 30);
    struct Box {
        int index;
        const char* caption;
    };
    // rangeBoxes is keyed by the form's check index, not by position: the dictionaries are 0 to 5
    // and the rest 91 to 141 in steps of 10, so rangeBoxes must accept index 141.
    static const Box ranges[] = {{0, "技术词典"}, {1, "实例词典"}, {2, "项目词典"},   {3, "方案词典"},
                                 {4, "界面词典"}, {5, "视频词典"}, {141, "入门学习"}, {131, "入门训练"},
                                 {121, "源码"},   {111, "工具集"}, {101, "白宝箱"},   {91, "英语词典"}};
    // Two columns 2000 apart and rows 270 apart: i = 5 goes to column 1, row 2, at (2200, 840).
    // Only the first six boxes are checked and enabled.
    for (int i = 0; i < 12; ++i) {
        const Box& b = ranges[i];
        QCheckBox* c = check(rangeFrame, arrayName("Check4", b.index), b.caption, 200 + (i % 2) * 2000,
                             300 + (i / 2) * 270, 1800, 255);
        c->setChecked(i < 6);
        c->setEnabled(i < 6);
        rangeBoxes[b.index] = c;
    }
    rangeFrame->hide();
    typeFrame = frame(lp, "Frame10", -50, 4250, 4300, 650, true);
    caption(typeFrame, "选择内容所属类型", 150, 30);
    // The types take indices 6 to 8 in the same map. Only the first listed, 8, is checked and
    // enabled.
    static const Box types[] = {{8, "本词典"}, {7, "辅助词典"}, {6, "个人资源"}};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* c =
            check(typeFrame, arrayName("Check4", types[i].index), types[i].caption, 200 + i * 1350, 300, 1300, 255);
        c->setChecked(i == 0);
        c->setEnabled(i == 0);
        rangeBoxes[types[i].index] = c;
    }
    typeFrame->hide();
    // The panel covers the search row below it, as the form's opaque frames did.
    for (QFrame* f : {multiKeywordPanel, rangeFrame, typeFrame})
        f->setAutoFillBackground(true);
}

// The three retrieval panels share top 3000 in the learning frame and start hidden.
void Controls::buildRetrievalPanels() {
    QWidget* lp = learningFrame;
    batchPanel = frame(lp, "Frame18", 0, 3000, 4100, 1250, true);
    batchPanel->setAutoFillBackground(true);
    batchTitle = label(batchPanel, "batchTitle", "自动批量检索", 100, 80, 2000, 260);
    backFromBatch = button(batchPanel, "backFromBatch", "返回查询中心", 2640, 40, 1400, 330);
    batchKeywords = make<QLineEdit>(batchPanel, "batchKeywords", 100, 440, 2800, 330);
    batchKeywords->setPlaceholderText("10个以内关键字，用空格分开");
    runBatch = button(batchPanel, "runBatch", "开始检索", 2950, 420, 1090, 370);
    batchFieldOptions[0] = option(batchPanel, arrayName("Option5", 0), "标题", 100, 880, 1000, 280);
    batchFieldOptions[1] = option(batchPanel, arrayName("Option5", 1), "内容", 1200, 880, 1000, 280);
    batchFieldOptions[0]->setChecked(true);
    batchPanel->hide();

    intelligentPanel = frame(lp, "Frame19", 0, 3000, 4100, 900, true);
    intelligentPanel->setAutoFillBackground(true);
    intelligentTitle = label(intelligentPanel, "intelligentTitle", "数据智能检索", 100, 80, 2000, 260);
    backFromIntelligent = button(intelligentPanel, "backFromIntelligent", "返回查询中心", 2640, 40, 1400, 330);
    intelligentKeyword = make<QComboBox>(intelligentPanel, "Combo5", 100, 440, 2500, 330);
    intelligentKeyword->setEditable(true);
    intelligentKeyword->setInsertPolicy(QComboBox::NoInsert);
    runIntelligent = button(intelligentPanel, "runIntelligent", "数据智能检索", 2650, 420, 1390, 370);
    runIntelligent->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    intelligentPanel->hide();

    keyDataPanel = frame(lp, "Frame20", 0, 3000, 4100, 2330, true);
    keyDataPanel->setAutoFillBackground(true);
    keyDataTitle = label(keyDataPanel, "keyDataTitle", "自动提取关键字", 100, 80, 2000, 260);
    backFromKeyData = button(keyDataPanel, "backFromKeyData", "返回查询中心", 2640, 40, 1400, 330);
    keyDataKeyword = make<QLineEdit>(keyDataPanel, "Text7", 100, 440, 1100, 330);
    runExtraction = button(keyDataPanel, "runExtraction", "继续查询", 1250, 420, 1050, 370);
    runExtraction->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    refineResults = button(keyDataPanel, "refineResults", "内部结果中查询", 2330, 420, 1710, 370);
    refineResults->setToolTip("内部查询");
    refineResults->setEnabled(false);
    savedReportsLabel = label(keyDataPanel, "savedReportsLabel", "请选择历史查询", 100, 900, 1500, 260);
    currentReportOption = option(keyDataPanel, "Option6", "当前查询", 1600, 880, 1150, 300);
    // Not auto-exclusive, so a click on the checked option can also uncheck it.
    currentReportOption->setAutoExclusive(false);
    currentReportOption->hide();
    saveReport = button(keyDataPanel, "saveReport", "保存当前数据", 2780, 860, 1260, 340);
    saveReport->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    savedReportsList = make<QListWidget>(keyDataPanel, "List2", 100, 1250, 3940, 1000);
    savedReportsList->setFont(widgets::Pictures::chineseFont(10.5));
    // The hint lies on the same rectangle as savedReportsList. It is created later, so it stacks
    // above the list.
    savedReportsHint = make<widgets::TextBox>(keyDataPanel, "Text8", 100, 1250, 3940, 1000);
    savedReportsHint->setReadOnly(true);
    savedReportsHint->setPlainText(
        "单击“保存当前数据”按钮，可\n以将查询报表临时保存起来，想\n用时单击相应列表项即可。省去查询的等待时间。\n");
    savedReportsHint->viewport()->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {batchTitle, intelligentTitle, keyDataTitle}) {
        l->setFont(widgets::Pictures::chineseFont(9, true));
        look::setForeColour(l, QColor(0x0d, 0x47, 0xa1));
    }
    keyDataPanel->hide();

    // The four large launch buttons are at a 550 pitch from 5000 and full width. All four start
    // hidden with picture 102, the picture setcommandchange puts back.
    openIntelligentRetrieval = button(lp, "Command27", "数据智能查询", 30, 5000, 4080, 510);
    openBatchRetrieval = button(lp, "Command14", "自动批量数据检索", 30, 5550, 4080, 510);
    openKeyDataExtraction = button(lp, "Command15", "自动提取关键数据", 30, 6100, 4080, 510);
    explainKeyword = button(lp, "Command28", "关键词解释", 30, 6650, 4080, 510);
    openIntelligentRetrieval->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    openBatchRetrieval->setToolTip(
        "设置好10个以内关键字，计算机将查找包含这些关键字的信息，按关键字输入顺序显示查询结果");
    openKeyDataExtraction->setToolTip(
        "查询结果很多时，浏览这些文档要浪费很多宝贵时间，使用本功能，可以将查询关键字的关键内容形成报表，"
        "快速找到所需内容");
    for (QPushButton* b : {openBatchRetrieval, openKeyDataExtraction, openIntelligentRetrieval, explainKeyword}) {
        b->setIcon(QIcon(widgets::Pictures::get(102)));
        b->hide();
    }
    // The two back buttons start hidden. backToSearchView is created later, so where they overlap
    // it stacks above.
    backToSearchCentre = button(lp, "Command29", "返回查询中心", 2700, 0, 1400, 300);
    backToSearchCentre->hide();
    backToSearchView = button(lp, "Command25", "返回查询界面", 2700, 90, 1400, 300);
    backToSearchView->hide();
    // Starts hidden at settingsButton's place. At 1300 wide it reaches into autoRunButton's place.
    thumbnailsButton = button(lp, "Command48", "缩略图显示", 2470, 200, 1300, 375);
    thumbnailsButton->hide();

    // Of the four rules, only the one under the side buttons starts visible.
    sideButtonsRule = line(lp, "Line4", 0, 590, 4100);
    middleRule = line(lp, "Line6", 0, 2990, 4100);
    lowerRule = line(lp, "Line9", 0, 3990, 4100);
    upperRule = line(lp, "Line10", 0, 1890, 4100);
    for (QFrame* l : {middleRule, lowerRule, upperRule})
        l->hide();
}

void Controls::buildRightPane() {
    // Right pane: toolbar, browser, document buttons.
    toolbarFrame = frame(rightPane, "Frame4", 0, 0, 10500, 560);
    toolbarStrip = make<ControlsToolbarStrip>(toolbarFrame, "Image5", 0, 0, 6400, 560);
    toolbarStrip->setMouseTracking(true);
    toolbarPressedFrame = frame(toolbarFrame, "Shape9", 100, 30, 680, 500, true);
    toolbarPressedFrame->hide();
    const char* toolbar[] = {"后退", "前进", "复制", "收藏", "搜索", "心得", "页首", "切换", "书签"};
    // Nine entries at a 700 pitch from 100; the last spans 5700 to 6380, inside the 6400 strip.
    // Each has a 240 icon 220 in, a caption at 290, and an empty label over the whole 680 by 500
    // cell. The empty label is created last, so it stacks above the icon and caption.
    for (int i = 0; i < 9; ++i) {
        const int left = 100 + i * 700;
        toolbarIcons[i] = make<QLabel>(toolbarFrame, arrayName("Image6", i), left + 220, 50, 240, 240);
        toolbarIcons[i]->hide();
        toolbarCaptions[i] = label(toolbarFrame, arrayName("Label30", i), toolbar[i], left, 290, 680, 240);
        toolbarCaptions[i]->setAlignment(Qt::AlignCenter);
        // Through the palette, so that the hover can recolour a caption.
        look::setForeColour(toolbarCaptions[i], Qt::white);
        toolbarCaptions[i]->setMouseTracking(true);
        toolbarEntries[i] = label(toolbarFrame, arrayName("Label2", i), {}, left, 30, 680, 500);
        toolbarEntries[i]->setMouseTracking(true);
        toolbarEntries[i]->setCursor(Qt::PointingHandCursor);
    }
    // Entry 2 is "复制".
    toolbarEntries[2]->setToolTip("可以选择12行以内的数据进行复制!!");

    highlightModes[0] = option(toolbarFrame, arrayName("check1", 0), {}, 6600, 40, 240, 240);
    highlightModes[1] = option(toolbarFrame, arrayName("check1", 1), {}, 6600, 300, 240, 240);
    // One pair of options: exactly one of the two modes is selected.
    auto* modes = new QButtonGroup(toolbarFrame);
    // The group's ids match the array indices 0 and 1.
    modes->addButton(highlightModes[0], 0);
    modes->addButton(highlightModes[1], 1);
    highlightModes[0]->setChecked(true); // 快速描红
    highlightModeLabels[0] = label(toolbarFrame, arrayName("Label25", 0), "快速描红", 6840, 40, 1000, 240);
    highlightModeLabels[1] = label(toolbarFrame, arrayName("Label25", 1), "逐渐描红", 6840, 300, 1000, 240);
    // The box has no text. Its caption is the separate autoScrollLabel, which AutoScroll toggles
    // through an event filter.
    autoScrollBox = check(toolbarFrame, "Check6", {}, 7840, 40, 240, 240);
    autoScrollLabel = label(toolbarFrame, "check6label", "自动滚动阅读", 8140, 40, 1300, 240);
    viewNotesButton = button(rightPane, "Command45", "查看心得", 11840, 290, 1100, 280);
    viewNotesButton->hide();
    // The progress strip starts 0 wide at the browser's top.
    highlightProgressStrip = frame(rightPane, "Frame12", 0, 590, 0, 400, true);
    sourceCodeBox = make<widgets::TextBox>(rightPane, "Text15", 0, 590, 6000, 4000);
    sourceCodeBox->hide();
    // The user panels are built before the browsers, so the browsers created next stack above them
    // until a panel is raised.
    buildUserPanels();

    // Only WebBrowser1 is shown. The other two are 100 by 100 and hidden, and AutoScroll reads
    // either WebBrowser1 or WebBrowser2 by workBrowserIsSource.
    documentBrowser = browser(rightPane, "WebBrowser1", 0, 590, 10480, 7050);
    workBrowser = browser(rightPane, "WebBrowser2", 0, 590, 100, 100);
    workBrowser->hide();
    sourceBrowser = browser(rightPane, "WebBrowser3", 0, 590, 100, 100);
    sourceBrowser->hide();

    // The search-count strip, above the document it counts: in the toolbar's free end, or over the
    // document's top edge where the pane is too narrow for that (the layout decides).
    searchCountStrip = frame(rightPane, "Frame13", 9600, 40, 3000, 480, true);
    searchCountStrip->setAutoFillBackground(true);
    searchCountLabel = label(searchCountStrip, "Label7", {}, 60, 100, 2880, 280);
    look::setForeColour(searchCountLabel, Qt::red);
    searchCountStrip->hide();

    documentButtonStrip = frame(rightPane, "Picture11", -20, 7640, 10540, 400);
    const char* documentButtonCaptions[] = {"显示文档",     "显示文档中的源代码", "打开源代码文件夹",
                                            "观看学习视频", "边看边听",           "学习论坛"};
    // Six buttons 1800 wide at a 1830 pitch from 40.
    for (int i = 0; i < 6; ++i) {
        // Room for the longest caption a centre gives them ("显现文档中的源程序").
        documentButtons[i] = button(documentButtonStrip, arrayName("Command6", i), documentButtonCaptions[i],
                                    40 + i * 1830, 30, 1800, 340);
        // Only "显示文档" works before a record says what the document has.
        documentButtons[i]->setEnabled(i == 0);
    }

    // The thumbnail page buttons start hidden.
    previousThumbnails = button(rightPane, "Command49", "上一页", 5000, 7000, 900, 330);
    nextThumbnails = button(rightPane, "Command50", "下一页", 5930, 7000, 900, 330);
    restoreThumbnails = button(rightPane, "Command51", "恢复缩略图", 6860, 7000, 1200, 330);
    for (QPushButton* b : {previousThumbnails, nextThumbnails, restoreThumbnails})
        b->hide();
}

// Made on the form after the content frame, so it stacks above it. The bar starts 100 wide. The
// field is created after the bar and then lowered, so the bar shows above it, and the message
// label, created last, stacks above both.
void Controls::buildBusyIndicator(QWidget* form) {
    // Busy indicator, above everything while shown.
    busyFrame = frame(form, "Frame21", 3000, 5000, 10200, 675);
    fillWith(busyFrame, QColor(0xe0, 0xe0, 0xe0));
    busyBar = make<QLabel>(busyFrame, "Picture4", 15, 30, 100, 615);
    busyBar->setScaledContents(true);
    fillWith(busyBar, Qt::red);
    busyBar->setPixmap(widgets::Pictures::get(progressBarPicture));
    busyField = make<QLineEdit>(busyFrame, "Text6(1)", 15, 30, 10150, 615);
    busyField->setEnabled(false);
    busyField->setText("请等候,正在查询!!!  取消本次操作,请双击进度条");
    busyField->lower();
    busyMessage = label(busyFrame, "Label44", "请等候,正在查询!!!  取消本次操作,请双击进度条", 300, 180, 9000, 300);
    busyMessage->setAttribute(Qt::WA_TranslucentBackground);
    busyFrame->hide();
}

// The intervals are in milliseconds. autoRunTimer's 1500 serves both the scroll and the catalogue
// run, depending on autoRunMode. None of the timers is started here.
void Controls::buildTimers(QWidget* form) {
    pollTimer = timer(form, "Timer1", 300);
    autoRunTimer = timer(form, "Timer2", 1500);
    highlightTimer = timer(form, "Timer3", 300);
    clipboardGuardTimer = timer(form, "Timer4", 300);
    keyDataTimer = timer(form, "Timer5", 2000);
    busyAnimationTimer = timer(form, "Timer6", 60);
}

void Controls::build(QWidget* form) {
    // mainWindow is set before anything else because connectControls uses it as the context of
    // every connection. Each section after buildPanes needs the panes made before it.
    mainWindow = form;
    form->setObjectName("frmmain");
    // In this order: a control created later lies above its siblings.
    buildTop(form);
    buildPanes(form);
    buildCatalogueControls();
    buildAdvancedMenu();
    buildSearchCentre();
    buildRetrievalPanels();
    buildRightPane();
    buildBusyIndicator(form);
    buildTimers(form);
}

} // namespace reader

#include "controls.h"

#include "look.h"
#include "modulegroups.h"
#include "readerpictures.h"
#include "widgets/cataloguetree.h"
#include "widgets/pictures.h"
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

QString arrayName(const char* name, int index) {
    return QString::fromLatin1(name) + '(' + QString::number(index) + ')';
}

namespace {

template <typename W> W* make(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    W* w = new W(parent);
    w->setObjectName(name);
    TwipsGeometry::set(w, left, top, width, height);
    return w;
}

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

QFrame* frame(QWidget* parent, const QString& name, int l, int t, int w, int h, bool border = false) {
    auto* f = make<QFrame>(parent, name, l, t, w, h);
    f->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    return f;
}

// The caption of a frame, as a group box draws it.
QLabel* caption(QWidget* parent, const QString& text, int l, int t) {
    auto* x = make<QLabel>(parent, parent->objectName() + " caption", l, t, 3800, 255);
    x->setText(text);
    x->setFont(widgets::Pictures::chineseFont(9, true));
    return x;
}

QFrame* line(QWidget* parent, const QString& name, int l, int t, int w) {
    auto* f = make<QFrame>(parent, name, l, t, w, 15);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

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

void Controls::buildUserPanels() {
    // Small pop-ups over the document; they are raised above the browser when shown.
    const auto panel = [&](const char* name, int width, int height) {
        QFrame* f = make<ControlsPopupPanel>(Picture1, name, 0, 590, width, height);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
        fillWith(f, QColor(0xf4, 0xf7, 0xfb));
        f->hide();
        return f;
    };
    const auto title = [](QWidget* parent, const char* name, const QString& caption) {
        QLabel* l = label(parent, name, caption, 120, 90, 3000, 260);
        l->setFont(widgets::Pictures::chineseFont(9, true));
        look::setForeColour(l, QColor(0x0d, 0x47, 0xa1));
        return l;
    };

    Frame22 = panel("Frame22", 3900, 3650);
    title(Frame22, "favouritesTitle", "我的收藏");
    List3 = make<QListWidget>(Frame22, "List3", 120, 420, 3660, 2600);
    List3->setUniformItemSizes(true);
    List3->setFont(widgets::Pictures::chineseFont(10.5));
    addFavourite = button(Frame22, "addFavourite", "添加新收藏", 120, 3130, 1300, 360);
    deleteFavourite = button(Frame22, "deleteFavourite", "删除收藏", 1480, 3130, 1150, 360);
    closeFavourites = button(Frame22, "closeFavourites", "关闭", 2690, 3130, 1090, 360);
    deleteFavourite->setEnabled(false);

    Frame24 = panel("Frame24", 6300, 4650);
    title(Frame24, "notesTitle", "心得管理");
    label(Frame24, "notesRecordLabel", "心得标题:", 120, 470, 1000, 260);
    Text10 = make<QLineEdit>(Frame24, "Text10", 1120, 420, 5060, 330);
    Text10->setReadOnly(true);
    Text10->setFont(widgets::Pictures::chineseFont(9));
    QLabel* content = label(Frame24, "notesTextLabel", "心得内容(只管理纯文本文件格式,图文格式请使用个人开发管理器)",
                            120, 840, 6060, 260);
    content->setWordWrap(false);
    Text9 = make<QPlainTextEdit>(Frame24, "Text9", 120, 1120, 6060, 1750);
    Text9->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text9->setFont(widgets::Pictures::chineseFont(10.5));
    label(Frame24, "notesListLabel", "查看心得:", 120, 3010, 1000, 260);
    Combo7 = make<QComboBox>(Frame24, "Combo7", 1120, 2960, 5060, 330);
    Combo7->setFont(widgets::Pictures::chineseFont(9));
    Option7 = check(Frame24, "Option7", "查询时是否显示心得查看按钮", 120, 3400, 3800, 270);
    addNote = button(Frame24, "addNote", "添加开发心得", 120, 3900, 1500, 360);
    deleteNote = button(Frame24, "deleteNote", "删除", 1700, 3900, 1000, 360);
    closeNotes = button(Frame24, "closeNotes", "关闭", 2780, 3900, 1000, 360);
}

void Controls::build(QWidget* form) {
    frmmain = form;
    form->setObjectName("frmmain");

    // Top.
    Imagebar = make<QLabel>(form, "Imagebar", modules::barLeft, modules::barTop, modules::barWidth, modules::barHeight);
    Imagebar1 =
        make<QLabel>(form, "Imagebar1", modules::barLeft + modules::barWidth, modules::barTop, 15, modules::barHeight);
    Imagebar1->setScaledContents(true);
    Image3 = make<QLabel>(form, "Image3", modules::entryLefts[0], 180, modules::entryWidth, 1230);
    Image3->hide();
    for (int i = 0; i < modules::entryCount; ++i) {
        Label1[i] = label(form, arrayName("Label1", i), {}, modules::entryLefts[i], 180, modules::entryWidth, 1200);
        Label1[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        Label1[i]->setFont(widgets::Pictures::chineseFont(10.5, true));
        Label1[i]->setAttribute(Qt::WA_TranslucentBackground);
        Label1[i]->setMouseTracking(true);
        Label1[i]->setCursor(Qt::PointingHandCursor);
    }
    Picture13 = make<QLabel>(form, "Picture13", 0, 0, 2565, 1395);
    Label45 = make<QLabel>(Picture13, "Label45", -15, 360, 2535, 975);
    Label45->setMouseTracking(true);
    Picture13->setMouseTracking(true);

    // Content frame and panes.
    usekz = frame(form, "usekz", 10, 1425, 15000, 8000);
    usekz->setMouseTracking(true);
    Picture2 = frame(usekz, "Picture2", 10, 20, 4150, 8000);
    Picture2->setMouseTracking(true);
    image1 = frame(usekz, "image1", 4200, 0, 90, 8000);
    image1->setCursor(Qt::SizeHorCursor);
    fillWith(image1, QColor(0xd6, 0xdd, 0xe6));
    Picture1 = frame(usekz, "Picture1", 4320, 20, 10500, 8000);
    Picture1->setMouseTracking(true);

    Text2 = make<QLineEdit>(form, "Text2", -20, 10000, 15400, 300);
    Text2->setReadOnly(true);
    Text2->setFrame(false);
    Text2->setFont(widgets::Pictures::chineseFont(9));
    Label12 = label(form, "Label12", {}, 0, 10000, 15000, 300);
    Label12->hide();

    // Left pane. The learning frame holds the catalogue and search panels.
    Frame5 = frame(Picture2, "Frame5", 10, 50, 4150, 8300);
    Frame5->setMouseTracking(true);
    QWidget* lp = Frame5;
    Label5 = label(lp, "Label5", "从零开始", 60, 0, 3000, 200);
    Label5->setFont(widgets::Pictures::chineseFont(9, true));
    look::setForeColour(Label5, QColor(0x0d, 0x47, 0xa1));
    Command4 = button(lp, "Command4", "目录", 40, 200, 780, 375);
    Command8 = button(lp, "Command8", "查询", 850, 200, 780, 375);
    Command9 = button(lp, "Command9", "历史", 1660, 200, 780, 375);
    Command10 = button(lp, "Command10", "设置", 2470, 200, 780, 375);
    Command91 = button(lp, "Command91", "自动执行", 3280, 200, 780, 375);
    Command4->setToolTip("根据技术分类，形成循序渐进的技术目录树，适合学习和查询定位");
    Command8->setToolTip("根据技术分类，形成循序渐进的技术列表，适合学习和查询");

    Combo2 = make<QComboBox>(lp, "Combo2", 40, 615, 2700, 330);
    Combo2->setEditable(true);
    Combo2->setFont(widgets::Pictures::chineseFont(10.5));
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Command3 = button(lp, "Command3", "搜索", 2780, 615, 650, 330);
    Command11 = button(lp, "Command11", "高级", 3430, 615, 650, 330);
    Command2 = button(lp, "Command2", "查询", 3430, 615, 650, 330);
    Command2->hide();

    TreeView1 = make<widgets::CatalogueTree>(lp, "TreeView1", 10, 615, 4100, 6000);
    // A group's count stands at the end of its text.
    TreeView1->setTextElideMode(Qt::ElideMiddle);
    TreeView1->setFont(widgets::Pictures::chineseFont(10.5));
    TreeView1->setMouseTracking(true);
    datalist2 = make<QListWidget>(lp, "datalist2", 20, 965, 4100, 5700);
    datalist2->setUniformItemSizes(true);
    // A title cut short keeps its end, where the centre's name stands.
    datalist2->setTextElideMode(Qt::ElideMiddle);
    datalist2->setFont(widgets::Pictures::chineseFont(10.5));
    datalist2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    datalist2->setMouseTracking(true);
    datalist2->hide();
    HScroll1 = make<QScrollBar>(lp, "HScroll1", 20, 6655, 4100, 240);
    HScroll1->setOrientation(Qt::Horizontal);
    HScroll1->hide();
    dataList6 = make<QListWidget>(lp, "dataList6", 10, 965, 4100, 5400);
    dataList6->setUniformItemSizes(true);
    dataList6->setFont(widgets::Pictures::chineseFont(10.5));
    dataList6->hide();
    List5 = make<QListWidget>(lp, "List5", 40, 965, 2700, 3000);
    List5->setUniformItemSizes(true);
    List5->setFont(widgets::Pictures::chineseFont(10.5));
    List5->hide();

    Check2[0] = check(lp, arrayName("Check2", 0), "单击执行 ", 60, 6700, 1400, 255);
    Check2[1] = check(lp, arrayName("Check2", 1), "只查询标题 ", 60, 6700, 1400, 255);
    Check3[0] = check(lp, arrayName("Check3", 0), "手动展开 ", 1600, 6700, 1400, 255);
    Check3[1] = check(lp, arrayName("Check3", 1), "显示记录位置", 1600, 6700, 1600, 255);
    // The search options share the places of the catalogue options: each covers the one below it.
    for (QCheckBox* c : {Check2[0], Check2[1], Check3[0], Check3[1]})
        c->setAutoFillBackground(true);
    Check2[0]->setChecked(true);
    Check2[1]->hide();
    Check3[1]->hide();

    Frame99 = frame(lp, "Frame99", 0, 575, 4100, 420);
    Combo99 = make<QComboBox>(Frame99, "Combo99", 40, 40, 2000, 330);
    Option99[0] = option(Frame99, arrayName("Option99", 0), "次数", 2200, 60, 800, 270);
    Option99[1] = option(Frame99, arrayName("Option99", 1), "日期", 3100, 60, 800, 270);
    Option99[1]->setChecked(true);
    Combo99->setEditable(true);
    Combo99->setToolTip("在输入框输入查询内容，回车或单击“搜索”按纽，即可进行查询。");
    Frame99->hide();

    // The advanced menu: three option groups, the index suggestions and its three buttons.
    Frame8[0] = frame(lp, arrayName("Frame8", 0), 0, 525, 4100, 3050, true);
    Frame8[0]->setAutoFillBackground(true); // it covers the search box and the lists below it
    const char* const groupCaptions[] = {"设置范围选择", "查询结果包含关键字设置", "设置查询字段"};
    for (int i = 1; i <= 3; ++i) {
        Frame8[i] = frame(Frame8[0], arrayName("Frame8", i), 15, 60 + (i - 1) * 740, 4070, 700, true);
        caption(Frame8[i], groupCaptions[i - 1], 60, 30);
    }
    Frame8[0]->hide();
    Option8 = option(Frame8[1], "Option8", "技术中心", 200, 330, 1700, 300);
    Option9 = option(Frame8[1], "Option9", "所有中心", 2000, 330, 1700, 300);
    Option1 = option(Frame8[2], "Option1", "显示位置", 200, 330, 1700, 300);
    Option2 = option(Frame8[2], "Option2", "不显示位置", 2000, 330, 1700, 300);
    Option4[0] = option(Frame8[3], arrayName("Option4", 0), "标题字段", 200, 330, 1700, 300);
    Option4[1] = option(Frame8[3], arrayName("Option4", 1), "所有字段", 2000, 330, 1700, 300);
    Option8->setToolTip("查询结果包含记录来源位置");
    Option9->setToolTip("查询结果中不显示记录来源位置");
    Option1->setToolTip("查询结果包含记录来源位置");
    Option2->setToolTip("查询结果中不显示记录来源位置");
    for (QRadioButton* o : Option4)
        o->setToolTip("查询结果包含其中一个关键字，如查询sql where,查询结果只需包含sql或where");
    Option9->setChecked(true);
    Option1->setChecked(true);
    Option4[1]->setChecked(true);
    suggestionsOption = check(Frame8[0], "suggestionsOption", "输入时显示索引提示", 215, 2290, 3000, 300);
    suggestionsOption->setChecked(true);
    Command13 = button(Frame8[0], "Command13", "在结果中查询", 40, 2650, 1400, 330);
    Command18 = button(Frame8[0], "Command18", "全部数据", 1480, 2650, 1100, 330);
    Command19 = button(Frame8[0], "Command19", "关闭", 2620, 2650, 800, 330);
    Command13->setToolTip("对查询结果中继续查询,但只能查询一个关键字");
    Command18->setToolTip("显示所有数据");
    Command19->setToolTip("关闭高级查询菜单");
    for (QPushButton* b : {Command13, Command18, Command19})
        b->hide();
    Command13->setEnabled(false);
    Command11->setToolTip("显示高级查询菜单");

    // The search centre panel: the multi-keyword query, the range and the content-type frames.
    Frame15 = frame(lp, "Frame15", -50, 200, 4300, 2100, true);
    caption(Frame15, " 多关键字查询", 150, 30);
    Text1 = make<QLineEdit>(Frame15, "Text1", 150, 300, 2850, 330);
    Text1->setText("group");
    Text3 = make<QLineEdit>(Frame15, "Text3", 150, 1000, 2850, 330);
    Text4 = make<QLineEdit>(Frame15, "Text4", 150, 1700, 2850, 330);
    for (int i = 0; i < 4; ++i) {
        Option3[i] = option(Frame15, arrayName("Option3", i), i % 2 == 0 ? "与" : "或", 400 + (i % 2) * 1000,
                            650 + (i / 2) * 700, 900, 300);
        Option3[i]->setAutoExclusive(false);
    }
    for (int pair = 0; pair < 2; ++pair) {
        auto* join = new QButtonGroup(Frame15);
        join->addButton(Option3[pair * 2]);
        join->addButton(Option3[pair * 2 + 1]);
        Option3[pair * 2]->setChecked(true);
    }
    Command20 = button(Frame15, "Command20", "查询", 3100, 300, 950, 360);
    Command21 = button(Frame15, "Command21", "查看结果", 3100, 1000, 950, 360);
    closeSearchCentre = button(Frame15, "closeSearchCentre", "关闭", 3100, 1700, 950, 360);
    closeSearchCentre->setToolTip("关闭查询中心，回到之前的模块");
    Frame15->hide();
    Frame9 = frame(lp, "Frame9", -50, 2300, 4300, 1950, true);
    caption(Frame9, "选择查询范围", 150, 30);
    struct Box {
        int index;
        const char* caption;
    };
    static const Box ranges[] = {{0, "技术词典"}, {1, "实例词典"}, {2, "项目词典"},   {3, "方案词典"},
                                 {4, "界面词典"}, {5, "视频词典"}, {141, "入门学习"}, {131, "入门训练"},
                                 {121, "源码"},   {111, "工具集"}, {101, "白宝箱"},   {91, "英语词典"}};
    for (int i = 0; i < 12; ++i) {
        const Box& b = ranges[i];
        QCheckBox* c = check(Frame9, arrayName("Check4", b.index), b.caption, 200 + (i % 2) * 2000, 300 + (i / 2) * 270,
                             1800, 255);
        c->setChecked(i < 6);
        c->setEnabled(i < 6);
        Check4[b.index] = c;
    }
    Frame9->hide();
    Frame10 = frame(lp, "Frame10", -50, 4250, 4300, 650, true);
    caption(Frame10, "选择内容所属类型", 150, 30);
    static const Box types[] = {{8, "本词典"}, {7, "辅助词典"}, {6, "个人资源"}};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* c =
            check(Frame10, arrayName("Check4", types[i].index), types[i].caption, 200 + i * 1350, 300, 1300, 255);
        c->setChecked(i == 0);
        c->setEnabled(i == 0);
        Check4[types[i].index] = c;
    }
    Frame10->hide();
    // The panel covers the search row below it, as the form's opaque frames did.
    for (QFrame* f : {Frame15, Frame9, Frame10})
        f->setAutoFillBackground(true);

    Frame18 = frame(lp, "Frame18", 0, 3000, 4100, 1250, true);
    Frame18->setAutoFillBackground(true);
    batchTitle = label(Frame18, "batchTitle", "自动批量检索", 100, 80, 2000, 260);
    backFromBatch = button(Frame18, "backFromBatch", "返回查询中心", 2640, 40, 1400, 330);
    batchKeywords = make<QLineEdit>(Frame18, "batchKeywords", 100, 440, 2800, 330);
    batchKeywords->setPlaceholderText("10个以内关键字，用空格分开");
    runBatch = button(Frame18, "runBatch", "开始检索", 2950, 420, 1090, 370);
    Option5[0] = option(Frame18, arrayName("Option5", 0), "标题", 100, 880, 1000, 280);
    Option5[1] = option(Frame18, arrayName("Option5", 1), "内容", 1200, 880, 1000, 280);
    Option5[0]->setChecked(true);
    Frame18->hide();

    Frame19 = frame(lp, "Frame19", 0, 3000, 4100, 900, true);
    Frame19->setAutoFillBackground(true);
    intelligentTitle = label(Frame19, "intelligentTitle", "数据智能检索", 100, 80, 2000, 260);
    backFromIntelligent = button(Frame19, "backFromIntelligent", "返回查询中心", 2640, 40, 1400, 330);
    Combo5 = make<QComboBox>(Frame19, "Combo5", 100, 440, 2500, 330);
    Combo5->setEditable(true);
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    runIntelligent = button(Frame19, "runIntelligent", "数据智能检索", 2650, 420, 1390, 370);
    runIntelligent->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    Frame19->hide();

    Frame20 = frame(lp, "Frame20", 0, 3000, 4100, 2330, true);
    Frame20->setAutoFillBackground(true);
    keyDataTitle = label(Frame20, "keyDataTitle", "自动提取关键字", 100, 80, 2000, 260);
    backFromKeyData = button(Frame20, "backFromKeyData", "返回查询中心", 2640, 40, 1400, 330);
    Text7 = make<QLineEdit>(Frame20, "Text7", 100, 440, 1100, 330);
    runExtraction = button(Frame20, "runExtraction", "继续查询", 1250, 420, 1050, 370);
    runExtraction->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    refineResults = button(Frame20, "refineResults", "内部结果中查询", 2330, 420, 1710, 370);
    refineResults->setToolTip("内部查询");
    refineResults->setEnabled(false);
    savedReportsLabel = label(Frame20, "savedReportsLabel", "请选择历史查询", 100, 900, 1500, 260);
    Option6 = option(Frame20, "Option6", "当前查询", 1600, 880, 1150, 300);
    Option6->setAutoExclusive(false);
    Option6->hide();
    saveReport = button(Frame20, "saveReport", "保存当前数据", 2780, 860, 1260, 340);
    saveReport->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    List2 = make<QListWidget>(Frame20, "List2", 100, 1250, 3940, 1000);
    List2->setFont(widgets::Pictures::chineseFont(10.5));
    Text8 = make<QPlainTextEdit>(Frame20, "Text8", 100, 1250, 3940, 1000);
    Text8->setReadOnly(true);
    Text8->setPlainText(
        "单击“保存当前数据”按钮，可\n以将查询报表临时保存起来，想\n用时单击相应列表项即可。省去查询的等待时间。\n");
    Text8->viewport()->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {batchTitle, intelligentTitle, keyDataTitle}) {
        l->setFont(widgets::Pictures::chineseFont(9, true));
        look::setForeColour(l, QColor(0x0d, 0x47, 0xa1));
    }
    Frame20->hide();

    Command27 = button(lp, "Command27", "数据智能查询", 30, 5000, 4080, 510);
    Command14 = button(lp, "Command14", "自动批量数据检索", 30, 5550, 4080, 510);
    Command15 = button(lp, "Command15", "自动提取关键数据", 30, 6100, 4080, 510);
    Command28 = button(lp, "Command28", "关键词解释", 30, 6650, 4080, 510);
    Command27->setToolTip("首先查询关键词的含义、讲解，然后给出相应应用");
    Command14->setToolTip("设置好10个以内关键字，计算机将查找包含这些关键字的信息，按关键字输入顺序显示查询结果");
    Command15->setToolTip(
        "查询结果很多时，浏览这些文档要浪费很多宝贵时间，使用本功能，可以将查询关键字的关键内容形成报表，"
        "快速找到所需内容");
    for (QPushButton* b : {Command14, Command15, Command27, Command28}) {
        b->setIcon(QIcon(widgets::Pictures::get(102)));
        b->hide();
    }
    Command29 = button(lp, "Command29", "返回查询中心", 2700, 0, 1400, 300);
    Command29->hide();
    Command25 = button(lp, "Command25", "返回查询界面", 2700, 90, 1400, 300);
    Command25->hide();
    Command48 = button(lp, "Command48", "缩略图显示", 2470, 200, 1300, 375);
    Command48->hide();

    Line4 = line(lp, "Line4", 0, 590, 4100);
    Line6 = line(lp, "Line6", 0, 2990, 4100);
    Line9 = line(lp, "Line9", 0, 3990, 4100);
    Line10 = line(lp, "Line10", 0, 1890, 4100);
    for (QFrame* l : {Line6, Line9, Line10})
        l->hide();

    // Right pane: toolbar, browser, document buttons.
    Frame4 = frame(Picture1, "Frame4", 0, 0, 10500, 560);
    Image5 = make<ControlsToolbarStrip>(Frame4, "Image5", 0, 0, 6400, 560);
    Image5->setMouseTracking(true);
    Shape9 = frame(Frame4, "Shape9", 100, 30, 680, 500, true);
    Shape9->hide();
    const char* toolbar[] = {"后退", "前进", "复制", "收藏", "搜索", "心得", "页首", "切换", "书签"};
    for (int i = 0; i < 9; ++i) {
        const int left = 100 + i * 700;
        Image6[i] = make<QLabel>(Frame4, arrayName("Image6", i), left + 220, 50, 240, 240);
        Image6[i]->hide();
        Label30[i] = label(Frame4, arrayName("Label30", i), toolbar[i], left, 290, 680, 240);
        Label30[i]->setAlignment(Qt::AlignCenter);
        // Through the palette, so that the hover can recolour a caption.
        look::setForeColour(Label30[i], Qt::white);
        Label30[i]->setMouseTracking(true);
        Label2[i] = label(Frame4, arrayName("Label2", i), {}, left, 30, 680, 500);
        Label2[i]->setMouseTracking(true);
        Label2[i]->setCursor(Qt::PointingHandCursor);
    }
    Label2[2]->setToolTip("可以选择12行以内的数据进行复制!!");

    check1[0] = option(Frame4, arrayName("check1", 0), {}, 6600, 40, 240, 240);
    check1[1] = option(Frame4, arrayName("check1", 1), {}, 6600, 300, 240, 240);
    // One pair of options: exactly one of the two modes is selected.
    auto* modes = new QButtonGroup(Frame4);
    modes->addButton(check1[0], 0);
    modes->addButton(check1[1], 1);
    check1[0]->setChecked(true); // 快速描红
    Label25[0] = label(Frame4, arrayName("Label25", 0), "快速描红", 6840, 40, 1000, 240);
    Label25[1] = label(Frame4, arrayName("Label25", 1), "逐渐描红", 6840, 300, 1000, 240);
    Check6 = check(Frame4, "Check6", {}, 7840, 40, 240, 240);
    check6label = label(Frame4, "check6label", "自动滚动阅读", 8140, 40, 1300, 240);
    Command45 = button(Picture1, "Command45", "查看心得", 11840, 290, 1100, 280);
    Command45->hide();
    Frame12 = frame(Picture1, "Frame12", 0, 590, 0, 400, true);
    Text15 = make<QPlainTextEdit>(Picture1, "Text15", 0, 590, 6000, 4000);
    Text15->hide();
    buildUserPanels();

    WebBrowser1 = browser(Picture1, "WebBrowser1", 0, 590, 10480, 7050);
    WebBrowser2 = browser(Picture1, "WebBrowser2", 0, 590, 100, 100);
    WebBrowser2->hide();
    WebBrowser3 = browser(Picture1, "WebBrowser3", 0, 590, 100, 100);
    WebBrowser3->hide();

    // The search-count strip, above the document it counts: in the toolbar's free end, or over the
    // document's top edge where the pane is too narrow for that (the layout decides).
    Frame13 = frame(Picture1, "Frame13", 9600, 40, 3000, 480, true);
    Frame13->setAutoFillBackground(true);
    Label7 = label(Frame13, "Label7", {}, 60, 100, 2880, 280);
    look::setForeColour(Label7, Qt::red);
    Frame13->hide();

    Picture11 = frame(Picture1, "Picture11", -20, 7640, 10540, 400);
    const char* documentButtons[] = {"显示文档",     "显示文档中的源代码", "打开源代码文件夹",
                                     "观看学习视频", "边看边听",           "学习论坛"};
    for (int i = 0; i < 6; ++i) {
        // Room for the longest caption a centre gives them ("显现文档中的源程序").
        Command6[i] = button(Picture11, arrayName("Command6", i), documentButtons[i], 40 + i * 1830, 30, 1800, 340);
        // Only "显示文档" works before a record says what the document has.
        Command6[i]->setEnabled(i == 0);
    }

    Command49 = button(Picture1, "Command49", "上一页", 5000, 7000, 900, 330);
    Command50 = button(Picture1, "Command50", "下一页", 5930, 7000, 900, 330);
    Command51 = button(Picture1, "Command51", "恢复缩略图", 6860, 7000, 1200, 330);
    for (QPushButton* b : {Command49, Command50, Command51})
        b->hide();

    // Busy indicator, above everything while shown.
    Frame21 = frame(form, "Frame21", 3000, 5000, 10200, 675);
    fillWith(Frame21, QColor(0xe0, 0xe0, 0xe0));
    Picture4 = make<QLabel>(Frame21, "Picture4", 15, 30, 100, 615);
    Picture4->setScaledContents(true);
    fillWith(Picture4, Qt::red);
    Picture4->setPixmap(widgets::Pictures::get(progressBarPicture));
    Text6_1 = make<QLineEdit>(Frame21, "Text6(1)", 15, 30, 10150, 615);
    Text6_1->setEnabled(false);
    Text6_1->setText("请等候,正在查询!!!  取消本次操作,请双击进度条");
    Text6_1->lower();
    Label44 = label(Frame21, "Label44", "请等候,正在查询!!!  取消本次操作,请双击进度条", 300, 180, 9000, 300);
    Label44->setAttribute(Qt::WA_TranslucentBackground);
    Frame21->hide();

    Timer1 = timer(form, "Timer1", 300);
    Timer2 = timer(form, "Timer2", 1500);
    Timer3 = timer(form, "Timer3", 300);
    Timer4 = timer(form, "Timer4", 300);
    Timer5 = timer(form, "Timer5", 2000);
    Timer6 = timer(form, "Timer6", 60);
}

} // namespace reader

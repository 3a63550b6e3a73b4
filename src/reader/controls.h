#pragma once

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace widgets {
class CatalogueTree;
class WebBrowser;
} // namespace widgets

namespace reader {

// The controls of the main window, named for their role. Each carries its given (designer) name,
// noted beside it, as objectName ("Label1(3)" for an element of a control array): tests and
// acceptance scripts find controls by it.
// Geometry is set in twips through widgets::TwipsGeometry.
struct Controls {
    QWidget* mainWindow = nullptr; // frmmain

    // Top: tab strip, module bar, highlight tile.
    QLabel* tabStrip = nullptr;             // Picture13
    QLabel* tabArea = nullptr;              // Label45: the transparent click area of the tab strip
    QLabel* moduleBar = nullptr;            // Imagebar
    QLabel* moduleBarFiller = nullptr;      // Imagebar1
    std::array<QLabel*, 8> moduleEntries{}; // Label1: the click areas of the module bar
    QLabel* moduleTile = nullptr;           // Image3: the highlight tile under the module shown

    // Content frame, panes, splitter, ticker.
    QFrame* contentFrame = nullptr;  // usekz
    QFrame* leftPane = nullptr;      // Picture2
    QFrame* splitter = nullptr;      // image1
    QFrame* rightPane = nullptr;     // Picture1
    QLineEdit* tickerLine = nullptr; // Text2
    QLabel* tickerLabel = nullptr;   // Label12

    // Left pane.
    QPushButton* treeButton = nullptr;               // Command4: 目录
    QPushButton* listButton = nullptr;               // Command8: 查询
    QPushButton* historyButton = nullptr;            // Command9: 历史
    QPushButton* settingsButton = nullptr;           // Command10: 设置
    QPushButton* autoRunButton = nullptr;            // Command91: 自动执行
    QLabel* catalogueCaption = nullptr;              // Label5
    QLabel* resultCountLabel = nullptr;              // beside Label5: how many entries the result list holds
    widgets::CatalogueTree* catalogueTree = nullptr; // TreeView1
    QListWidget* resultList = nullptr;               // datalist2
    QScrollBar* resultScroll = nullptr;              // HScroll1
    QListWidget* historyList = nullptr;              // dataList6: the search-history listing
    QComboBox* searchBox = nullptr;                  // Combo2
    QPushButton* searchButton = nullptr;             // Command3: 搜索
    QPushButton* advancedButton = nullptr;           // Command11: 高级
    QPushButton* queryFrameButton = nullptr;         // Command2: hidden 查询 of the query frame
    QListWidget* indexList = nullptr;                // List5: the quick-index suggestions
    QCheckBox* clickRunsBox = nullptr;               // Check2(0): 单击执行
    QCheckBox* titlesOnlyBox = nullptr;              // Check2(1): 只查询标题
    QCheckBox* manualExpandBox = nullptr;            // Check3(0): 手动展开
    QCheckBox* showRecordPlaceBox = nullptr;         // Check3(1): 显示记录位置
    QFrame* historyFrame = nullptr;                  // Frame99
    QComboBox* historyFilter = nullptr;              // Combo99
    std::array<QRadioButton*, 2> historyOrder{};     // Option99: 次数 / 日期
    QFrame* advancedMenu = nullptr;                  // Frame8(0)
    QFrame* rangeGroup = nullptr;                    // Frame8(1)
    QFrame* locationGroup = nullptr;                 // Frame8(2)
    QFrame* fieldGroup = nullptr;                    // Frame8(3)
    QFrame* rangeFrame = nullptr;                    // Frame9
    QFrame* typeFrame = nullptr;                     // Frame10
    QFrame* searchCountStrip = nullptr;              // Frame13
    QLabel* searchCountLabel = nullptr;              // Label7
    QFrame* multiKeywordPanel = nullptr;             // Frame15
    QFrame* batchPanel = nullptr;                    // Frame18
    QFrame* intelligentPanel = nullptr;              // Frame19
    QFrame* keyDataPanel = nullptr;                  // Frame20
    // Key-data panel with the saved reports.
    QLabel* keyDataTitle = nullptr;              // 自动提取关键字
    QLineEdit* keyDataKeyword = nullptr;         // Text7
    QPushButton* runExtraction = nullptr;        // 继续查询
    QPushButton* refineResults = nullptr;        // 内部结果中查询
    QPushButton* backFromKeyData = nullptr;      // 返回查询中心
    QLabel* savedReportsLabel = nullptr;         // 请选择历史查询
    QListWidget* savedReportsList = nullptr;     // List2: one keyword per saved report
    QRadioButton* currentReportOption = nullptr; // Option6: 当前查询
    QPushButton* saveReport = nullptr;           // 保存当前数据
    QPlainTextEdit* savedReportsHint = nullptr;  // Text8: hint over the list
    // Intelligent retrieval panel.
    QLabel* intelligentTitle = nullptr;         // 数据智能检索
    QComboBox* intelligentKeyword = nullptr;    // Combo5
    QPushButton* runIntelligent = nullptr;      // 数据智能检索
    QPushButton* backFromIntelligent = nullptr; // 返回查询中心
    // Batch retrieval panel.
    QLabel* batchTitle = nullptr;                      // 自动批量检索
    QLineEdit* batchKeywords = nullptr;                // up to ten keywords
    QPushButton* runBatch = nullptr;                   // 开始检索
    std::array<QRadioButton*, 2> batchFieldOptions{};  // Option5: 标题 / 内容
    QPushButton* backFromBatch = nullptr;              // 返回查询中心
    QFrame* learningFrame = nullptr;                   // Frame5
    QRadioButton* techCentreOption = nullptr;          // Option8: 技术中心
    QRadioButton* allCentresOption = nullptr;          // Option9: 所有中心
    QRadioButton* showLocationOption = nullptr;        // Option1: 显示位置
    QRadioButton* hideLocationOption = nullptr;        // Option2: 不显示位置
    std::array<QRadioButton*, 2> fieldOptions{};       // Option4: 标题字段 / 所有字段
    QCheckBox* suggestionsOption = nullptr;            // index suggestions while typing
    std::array<QRadioButton*, 4> keywordJoinOptions{}; // Option3: 与 / 或 of keywords 1-2 and 2-3
    // Check4: range boxes 0 to 5 and the disabled 91 to 141 (steps of 10); content types 6 to 8.
    std::array<QCheckBox*, 142> rangeBoxes{};
    QCheckBox* notesButtonOption = nullptr;          // Option7: 查询时是否显示心得查看按钮
    QLineEdit* firstKeyword = nullptr;               // Text1
    QLineEdit* secondKeyword = nullptr;              // Text3
    QLineEdit* thirdKeyword = nullptr;               // Text4
    QPushButton* runMultiKeyword = nullptr;          // Command20: 查询
    QPushButton* viewMultiKeywordResults = nullptr;  // Command21: 查看结果
    QPushButton* closeSearchCentre = nullptr;        // 关闭: leaves the search centre
    QPushButton* searchInResults = nullptr;          // Command13: 在结果中查询
    QPushButton* openBatchRetrieval = nullptr;       // Command14: 自动批量数据检索
    QPushButton* openKeyDataExtraction = nullptr;    // Command15: 自动提取关键数据
    QPushButton* showAllData = nullptr;              // Command18: 全部数据
    QPushButton* closeAdvancedMenu = nullptr;        // Command19: 关闭
    QPushButton* backToSearchView = nullptr;         // Command25: 返回查询界面
    QPushButton* openIntelligentRetrieval = nullptr; // Command27: 数据智能查询
    QPushButton* explainKeyword = nullptr;           // Command28: 关键词解释
    QPushButton* backToSearchCentre = nullptr;       // Command29: 返回查询中心
    QPushButton* thumbnailsButton = nullptr;         // Command48: 缩略图显示
    QPushButton* previousThumbnails = nullptr;       // Command49: 上一页
    QPushButton* nextThumbnails = nullptr;           // Command50: 下一页
    QPushButton* restoreThumbnails = nullptr;        // Command51: 恢复缩略图
    QFrame* sideButtonsRule = nullptr;               // Line4
    QFrame* middleRule = nullptr;                    // Line6
    QFrame* lowerRule = nullptr;                     // Line9
    QFrame* upperRule = nullptr;                     // Line10

    // Right pane.
    QFrame* toolbarFrame = nullptr;                 // Frame4: the reader toolbar
    QLabel* toolbarStrip = nullptr;                 // Image5
    std::array<QLabel*, 9> toolbarEntries{};        // Label2: the click areas
    std::array<QLabel*, 9> toolbarCaptions{};       // Label30
    std::array<QLabel*, 9> toolbarIcons{};          // Image6
    QFrame* toolbarPressedFrame = nullptr;          // Shape9
    widgets::WebBrowser* documentBrowser = nullptr; // WebBrowser1
    widgets::WebBrowser* workBrowser = nullptr;     // WebBrowser2: never seen
    widgets::WebBrowser* sourceBrowser = nullptr;   // WebBrowser3: renders the extracted source code
    QFrame* documentButtonStrip = nullptr;          // Picture11
    std::array<QPushButton*, 6> documentButtons{};  // Command6
    QPushButton* viewNotesButton = nullptr;         // Command45: 查看心得
    std::array<QRadioButton*, 2> highlightModes{};  // check1: 快速描红 / 逐渐描红
    std::array<QLabel*, 2> highlightModeLabels{};   // Label25
    QCheckBox* autoScrollBox = nullptr;             // Check6: 自动滚动阅读
    QLabel* autoScrollLabel = nullptr;              // check6label
    QFrame* highlightProgressStrip = nullptr;       // Frame12
    QPlainTextEdit* sourceCodeBox = nullptr;        // Text15

    // Favourites panel.
    QFrame* favouritesPanel = nullptr;      // Frame22
    QListWidget* favouritesList = nullptr;  // List3
    QPushButton* addFavourite = nullptr;    // 添加新收藏
    QPushButton* deleteFavourite = nullptr; // 删除收藏
    QPushButton* closeFavourites = nullptr; // 关闭

    // Development notes panel (notesButtonOption sits in it too).
    QFrame* notesPanel = nullptr;       // Frame24
    QPlainTextEdit* noteText = nullptr; // Text9
    QLineEdit* noteTitle = nullptr;     // Text10
    QComboBox* notesList = nullptr;     // Combo7
    QPushButton* addNote = nullptr;     // 添加开发心得
    QPushButton* deleteNote = nullptr;  // 删除
    QPushButton* closeNotes = nullptr;  // 关闭

    // Busy indicator.
    QFrame* busyFrame = nullptr;    // Frame21
    QLabel* busyBar = nullptr;      // Picture4
    QLabel* busyMessage = nullptr;  // Label44
    QLineEdit* busyField = nullptr; // Text6(1)

    QTimer* pollTimer = nullptr;           // Timer1: splitter drag and the multi-line selection guard
    QTimer* autoRunTimer = nullptr;        // Timer2: automatic run or automatic scrolling
    QTimer* highlightTimer = nullptr;      // Timer3: one highlighting pass after a routing
    QTimer* clipboardGuardTimer = nullptr; // Timer4: clipboard guard and ticker
    QTimer* keyDataTimer = nullptr;        // Timer5: one step of the key-data extraction
    QTimer* busyAnimationTimer = nullptr;  // Timer6

    // Creates every control on the form in its design state.
    void build(QWidget* form);

private:
    void buildTop(QWidget* form); // tab strip, module bar and its tile
    void buildPanes(QWidget* form);
    void buildCatalogueControls(); // side buttons, tree, lists, search box, history frame
    void buildAdvancedMenu();
    void buildSearchCentre();
    void buildRetrievalPanels(); // batch, intelligent and key-data panels and their buttons
    void buildRightPane();
    void buildUserPanels(); // the favourites and notes panels
    void buildBusyIndicator(QWidget* form);
    void buildTimers(QWidget* form);
};

// The name of an element of a control array: "Label1(3)".
QString arrayName(const char* name, int index);

} // namespace reader

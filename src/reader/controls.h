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

// The controls of the main window under their given names, as a form designer would declare them.
// Each also carries its name as objectName ("Label1(3)" for an element of a control array).
// Geometry is set in twips through widgets::TwipsGeometry.
struct Controls {
    QWidget* frmmain = nullptr;

    // Top: tab strip, module bar, highlight tile.
    QLabel* Picture13 = nullptr;
    QLabel* Label45 = nullptr;
    QLabel* Imagebar = nullptr;
    QLabel* Imagebar1 = nullptr;
    std::array<QLabel*, 8> Label1{};
    QLabel* Image3 = nullptr;

    // Content frame, panes, splitter, ticker.
    QFrame* usekz = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* image1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label12 = nullptr;

    // Left pane.
    QPushButton* Command4 = nullptr;  // 目录
    QPushButton* Command8 = nullptr;  // 查询
    QPushButton* Command9 = nullptr;  // 历史
    QPushButton* Command10 = nullptr; // 设置
    QPushButton* Command91 = nullptr; // 自动执行
    QLabel* Label5 = nullptr;         // catalogue caption
    widgets::CatalogueTree* TreeView1 = nullptr;
    QListWidget* datalist2 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QListWidget* dataList6 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command3 = nullptr;  // 搜索
    QPushButton* Command11 = nullptr; // 高级
    QPushButton* Command2 = nullptr;  // hidden 查询 of the query frame
    QListWidget* List5 = nullptr;
    std::array<QCheckBox*, 2> Check2{}; // 单击执行 / 只查询标题
    std::array<QCheckBox*, 2> Check3{}; // 手动展开 / 显示记录位置
    QFrame* Frame99 = nullptr;
    QComboBox* Combo99 = nullptr;
    std::array<QRadioButton*, 2> Option99{}; // 次数 / 日期
    std::array<QFrame*, 4> Frame8{};
    QFrame* Frame9 = nullptr;
    QFrame* Frame10 = nullptr;
    QFrame* Frame13 = nullptr;
    QLabel* Label7 = nullptr;
    QFrame* Frame15 = nullptr;
    QFrame* Frame18 = nullptr;
    QFrame* Frame19 = nullptr;
    QFrame* Frame20 = nullptr;
    // Key-data panel (Frame20) with the saved reports.
    QLabel* keyDataTitle = nullptr;         // 自动提取关键字
    QLineEdit* Text7 = nullptr;             // keyword
    QPushButton* runExtraction = nullptr;   // 继续查询
    QPushButton* refineResults = nullptr;   // 内部结果中查询
    QPushButton* backFromKeyData = nullptr; // 返回查询中心
    QLabel* savedReportsLabel = nullptr;    // 请选择历史查询
    QListWidget* List2 = nullptr;           // one keyword per saved report
    QRadioButton* Option6 = nullptr;        // 当前查询
    QPushButton* saveReport = nullptr;      // 保存当前数据
    QPlainTextEdit* Text8 = nullptr;        // hint over the list
    // Intelligent retrieval panel (Frame19).
    QLabel* intelligentTitle = nullptr;         // 数据智能检索
    QComboBox* Combo5 = nullptr;                // keyword
    QPushButton* runIntelligent = nullptr;      // 数据智能检索
    QPushButton* backFromIntelligent = nullptr; // 返回查询中心
    // Batch retrieval panel (Frame18).
    QLabel* batchTitle = nullptr;           // 自动批量检索
    QLineEdit* batchKeywords = nullptr;     // up to ten keywords
    QPushButton* runBatch = nullptr;        // 开始检索
    std::array<QRadioButton*, 2> Option5{}; // 标题 / 内容
    QPushButton* backFromBatch = nullptr;   // 返回查询中心
    QFrame* Frame5 = nullptr;
    QRadioButton* Option8 = nullptr;        // 技术中心
    QRadioButton* Option9 = nullptr;        // 所有中心
    QRadioButton* Option1 = nullptr;        // 显示位置
    QRadioButton* Option2 = nullptr;        // 不显示位置
    std::array<QRadioButton*, 2> Option4{}; // 标题字段 / 所有字段
    QCheckBox* suggestionsOption = nullptr; // index suggestions while typing
    std::array<QRadioButton*, 4> Option3{}; // 与 / 或 of keywords 1-2 and 2-3
    // Range boxes 0 to 5 and the disabled 91 to 141 (steps of 10); content types 6 to 8.
    std::array<QCheckBox*, 142> Check4{};
    QCheckBox* Option7 = nullptr; // 查询时是否显示心得查看按钮
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command20 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* closeSearchCentre = nullptr; // 关闭: leaves the search centre
    QPushButton* Command13 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command27 = nullptr;
    QPushButton* Command28 = nullptr;
    QPushButton* Command29 = nullptr;
    QPushButton* Command48 = nullptr;
    QPushButton* Command49 = nullptr;
    QPushButton* Command50 = nullptr;
    QPushButton* Command51 = nullptr;
    QFrame* Line4 = nullptr;
    QFrame* Line6 = nullptr;
    QFrame* Line9 = nullptr;
    QFrame* Line10 = nullptr;

    // Right pane.
    QFrame* Frame4 = nullptr; // reader toolbar
    QLabel* Image5 = nullptr;
    std::array<QLabel*, 9> Label2{};
    std::array<QLabel*, 9> Label30{};
    std::array<QLabel*, 9> Image6{};
    QFrame* Shape9 = nullptr;
    widgets::WebBrowser* WebBrowser1 = nullptr;
    widgets::WebBrowser* WebBrowser2 = nullptr;
    widgets::WebBrowser* WebBrowser3 = nullptr;
    QFrame* Picture11 = nullptr;
    std::array<QPushButton*, 6> Command6{};
    QPushButton* Command45 = nullptr;
    std::array<QRadioButton*, 2> check1{};
    std::array<QLabel*, 2> Label25{};
    QCheckBox* Check6 = nullptr;
    QLabel* check6label = nullptr;
    QFrame* Frame12 = nullptr;
    QPlainTextEdit* Text15 = nullptr; // source-code text box

    // Favourites panel.
    QFrame* Frame22 = nullptr;
    QListWidget* List3 = nullptr;
    QPushButton* addFavourite = nullptr;    // 添加新收藏
    QPushButton* deleteFavourite = nullptr; // 删除收藏
    QPushButton* closeFavourites = nullptr; // 关闭

    // Development notes panel (Option7, the view-notes option, sits in it too).
    QFrame* Frame24 = nullptr;
    QPlainTextEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QComboBox* Combo7 = nullptr;
    QPushButton* addNote = nullptr;    // 添加开发心得
    QPushButton* deleteNote = nullptr; // 删除
    QPushButton* closeNotes = nullptr; // 关闭

    // Busy indicator.
    QFrame* Frame21 = nullptr;
    QLabel* Picture4 = nullptr;
    QLabel* Label44 = nullptr;
    QLineEdit* Text6_1 = nullptr; // "Text6(1)"

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;
    QTimer* Timer6 = nullptr;

    // Creates every control on the form in its design state.
    void build(QWidget* form);

private:
    void buildUserPanels(); // the favourites and notes panels
};

// The name of an element of a control array: "Label1(3)".
QString arrayName(const char* name, int index);

} // namespace reader

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace install {

class WizardFrame;
class WizardState;

// What every page of the wizard shares: a fixed dialog-style window of the frame, centred on the
// screen, its picture from "res", the grey product line at the bottom, the three buttons and the
// quit question of its close box.
class Page : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageWidth = 7500; // twips
    static constexpr int pageHeight = 5400;

    Page(WizardFrame* frame, const QString& name, int widthTwips = pageWidth, int heightTwips = pageHeight);

    // -1 while a close of the window must be confirmed; 0 once one of the page's buttons leaves it.
    qint16 closeGuard = -1;

    WizardFrame* frame() const { return frame_; }
    WizardState& module() const;

    // Called by the frame once the page is in place; the page fills its texts here.
    virtual void activate() {}

    // Centres the window on the screen.
    void centre();
    // The picture of the page from the installer's "res" folder; a missing picture leaves the page plain.
    QLabel* addPicture(const QString& fileName, int left, int top, int width, int height);
    QLabel* addLabel(const QString& name, const QString& text, int left, int top, int width, int height,
                     double points = 9, bool bold = false);
    QPushButton* addButton(const QString& name, const QString& caption, int left, int top, int width = 1215,
                           int height = 375);
    // The disabled grey line with the product title, and the rule above the buttons.
    QLabel* addBottomLine();
    // The usual three buttons: "上一步(B)", "下一步(N)>", "退出(C)" with the given trailing marks.
    void addNavigation(const QString& backCaption, const QString& nextCaption, const QString& quitCaption);

    // "退出": the quit question; Yes ends the installer.
    void askQuit();

    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* quitButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Shows another page in place of this one.
    void go(const QString& pageName);

private:
    WizardFrame* frame_;
};

} // namespace install

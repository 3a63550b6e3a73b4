/*
 * Builds the page for choosing a full or a partial install, with six component boxes in two
 * columns, and switches the boxes when the full-install box is clicked; back and next go to the
 * pages named frm_yhxx and frm_pathwhere.
 */
#include "componentspage.h"

#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QPushButton>

namespace install {

ComponentsPage::ComponentsPage(WizardFrame* frame) : Page(frame, QStringLiteral("FRM_select")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("选择安装方式"), 240, 120, 3000, 375, 14.25, true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("请选择安装方式。"), 480, 540, 4000, 300);
    auto box = [this](const QString& name, const QString& caption, int left, int top) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        widgets::TwipsGeometry::set(check, left, top, 3000, 330);
        return check;
    };
    allBox = box(QStringLiteral("allBox"), QStringLiteral("全部安装"), 480, 1080);
    partialBox = box(QStringLiteral("partialBox"), QStringLiteral("部分安装"), 3960, 1080);
    const QStringList captions = {QStringLiteral("安装技术文档"),       QStringLiteral("安装视频讲座"),
                                  QStringLiteral("安装界面及资源"),     QStringLiteral("安装源程序"),
                                  QStringLiteral("安装工具集及百宝箱"), QStringLiteral("安装辅助词典")};
    // Column from i % 2, row from i / 2: the fourth box, i = 3, sits at left 3960, top 2100.
    for (int i = 0; i < captions.size(); ++i)
        Check1 << box(QStringLiteral("Check1(%1)").arg(i + 1), captions[i], 960 + (i % 2) * 3000, 1620 + (i / 2) * 480);
    allBox->setChecked(true);
    partialBox->setEnabled(false);
    for (int i = 0; i < Check1.size(); ++i) {
        // The first three start half-checked and the other three unchecked; all six start
        // disabled.
        Check1[i]->setTristate(i < 3);
        Check1[i]->setCheckState(i < 3 ? Qt::PartiallyChecked : Qt::Unchecked);
        Check1[i]->setEnabled(false);
    }
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)"));
    connect(allBox, &QCheckBox::clicked, this, widgets::guarded([this] { allClicked(); }));
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_yhxx")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_pathwhere")); }));
}

void ComponentsPage::activate() {
    // The boxes take the page's colour.
    for (QCheckBox* check : findChildren<QCheckBox*>()) {
        check->setAutoFillBackground(true);
        check->setBackgroundRole(QPalette::Window);
    }
}

void ComponentsPage::allClicked() {
    for (QCheckBox* check : Check1)
        check->setCheckState(Qt::Checked);
    // The click has already toggled allBox, so unchecking it switches to a partial install and
    // checking it again returns to a full one.
    setPartial(!allBox->isChecked());
}

void ComponentsPage::setPartial(bool checked) {
    partialBox->setChecked(checked);
    allBox->setChecked(!checked);
    for (int i = 0; i < Check1.size(); ++i) {
        Check1[i]->setCheckState(Qt::Checked);
        // The first component box is never enabled here, so it stays checked and fixed; in a
        // partial install only the other five can be changed.
        if (i > 0)
            Check1[i]->setEnabled(checked);
    }
}

} // namespace install

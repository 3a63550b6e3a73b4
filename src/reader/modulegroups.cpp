/*
 * Maps a module group code to its eight entry captions and to the picture numbers of its bar, tab
 * strip and hover tiles, and hit-tests the slanted tab strip. Every function that picks by group
 * treats an unknown code as "0", except tileTop, which treats it like "1" or "2".
 */
#include "modulegroups.h"

#include <QStringList>
#include <cmath>

namespace reader::modules {

namespace {
const QStringList centres = {"我的代码", "技术中心", "视频中心", "实例中心",
                             "项目中心", "方案中心", "界面中心", "图书中心"};
const QStringList study = {"编程课堂", "实战训练", "编程驿站", "过关斩将",
                           "项目实战", "英才计划", "编程规划", "面试指南"};
const QStringList tools = {"目录", "查询", "检索", "源码管理", "英语辞典", "辅助词典", "工具集管理", "百宝箱"};

// The slant: tan(60 degrees) with pi taken as 3.14, the offset rounded to single precision.
float slantOffset(double y) {
    const double t = std::tan(60 * 3.14 / 180);
    return float((975 - y) / t);
}
} // namespace

QString entryCaption(const QString& group, int index) {
    const QStringList& list = group == "1" ? study : group == "2" ? tools : centres;
    return list.value(index);
}

int barPicture(const QString& group) {
    return group == "1" ? 802 : group == "2" ? 803 : 801;
}
int tabPicture(const QString& group) {
    return group == "1" ? 811 : group == "2" ? 813 : 812;
}
int tileBase(const QString& group) {
    return group == "1" ? 820 : group == "2" ? 950 : 920;
}
int tileTop(const QString& group) {
    return group == "0" ? 445 : 180;
}

QString tooltip(int index) {
    switch (index) {
    case 0:
        return "可以对词典内的内容进行高级查询";
    case 1:
        return "查询、检索相关开发技术。目录适合学习，索引适合查找所查技术";
    case 2:
        return "用视频解决您开发、学习中遇到的各种问题";
    default:
        return {};
    }
}

int tabAt(double x, double y) {
    // With y = 975 the offset is 0, so x = 100 gives tab 1, x = 500 tab 2, x = 1500 tab 3 and x =
    // 2000 gives 0; at y = 0 the offset is about 564, moving every border right by that much. A
    // point exactly on a border, such as x = d + 200, fits no range and gives 0.
    const float d = slantOffset(y);
    if (x < d + 200.0f)
        return 1;
    if (d + 200.0f < x && x < d + 1000.0f)
        return 2;
    if (d + 1000.0f < x && x < d + 1900.0f)
        return 3;
    return 0;
}

bool rightOfTabs(double x, double y) {
    return x > slantOffset(y) + 1900.0f;
}

} // namespace reader::modules

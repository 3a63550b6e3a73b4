#pragma once

#include <QString>
#include <array>

// The three module groups of the top bar and their entries.
namespace reader::modules {

constexpr int entryCount = 8;
// Lefts of the eight entry areas (Label1) on the window, in twips.
constexpr std::array<int, entryCount> entryLefts = {2580, 3915, 5310, 6660, 7995, 9315, 10680, 12030};
constexpr int barLeft = 1095;
constexpr int barTop = 15;
constexpr int barWidth = 13920;
constexpr int barHeight = 1380;
constexpr int entryWidth = 1300;

// Entry captions of group "0" (centres), "1" (study) and "2" (tools).
QString entryCaption(const QString& group, int index);
// The bar picture, the tab-strip picture and the first tile picture of a group.
int barPicture(const QString& group);
int tabPicture(const QString& group);
int tileBase(const QString& group);
int tileTop(const QString& group);
QString tooltip(int index);

// Which tab a point of the tab area (twips, relative to the area, height 975) falls in: 1, 2 or 3,
// or 0 on a border or right of the last tab. The borders slant at 60 degrees.
int tabAt(double x, double y);
// True right of the last tab's border, where the pointer leaves the tabs.
bool rightOfTabs(double x, double y);

} // namespace reader::modules

#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace install {

// The destination page's disk figures. F is the number of bytes available to the user.
class DiskSpace {
public:
    static constexpr double requiredSpace = 520;
    static constexpr double spaceNeeded = 2 * 520 + 80; // 1120 units of 100,000 bytes
    static constexpr int spaceShown = 520 + 80;         // MB, only shown
    static constexpr double spaceWarn = 520 + 0.2;      // units: leaving the path box warns below it
    static constexpr int requiredBarDesign = 2640;      // twips
    static constexpr int availableBarDesign = 6945;
    static constexpr int barFull = 7000;

    // F / 100,000 and F / 1,048,570,000, each rounded to two decimals as the "0.00" pattern shows them.
    static double freeUnits(qint64 f);
    static double freeGiga(qint64 f);
    // F / 100,000 to the nearest whole number (the folder dialog's figure).
    static qint64 dialogUnits(qint64 f);
    static QString twoDecimals(double value);

    // Whether a drive may take the installation; "下一步" and the typed-path checks use this.
    static bool enough(qint64 f) { return freeUnits(f) >= spaceNeeded; }
    // Whether the page load proposes a drive (strictly more than needed).
    static bool proposable(qint64 f) { return freeUnits(f) > spaceNeeded; }

    struct Figures {
        QString path;           // the path box
        QString availableLabel; // the available-space label
        int requiredBar = requiredBarDesign;
        int availableBar = availableBarDesign;
        bool proposed = false; // false: no drive has room, only "退出" stays
    };

    // The page load: the first drive from c to z with room, else the one with the most free space.
    // query gives a drive root's free bytes, or nothing for a drive that does not exist.
    using Query = std::function<std::optional<qint64>(const QString& driveRoot)>;
    static Figures propose(const QString& productName, const Query& query);

    // The figures after the user typed a folder (Enter or leaving the box): the label and bars.
    static Figures typed(qint64 f);
};

} // namespace install

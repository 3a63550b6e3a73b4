/*
 * Computes the destination page's space figures from free-byte counts: the rounded units behind
 * the checks, the label texts and the bar widths in twips. propose scans drives c to z through a
 * caller-supplied query and stops at the first proposable one. typed works out the figures for the
 * single drive the user named.
 */
#include "diskspace.h"

#include <algorithm>
#include <cmath>

namespace install {

namespace {
double roundTwo(double value) {
    return std::round(value * 100.0) / 100.0;
}
int clampBar(double twips) {
    // A bar is never narrower than 15 twips nor wider than barFull.
    return int(std::clamp(twips, 15.0, double(DiskSpace::barFull)));
}
double megabytes(qint64 f) {
    return double(f) / 1048576.0;
}
} // namespace

double DiskSpace::freeUnits(qint64 f) {
    return roundTwo(double(f) / 100000.0);
}
double DiskSpace::freeGiga(qint64 f) {
    return roundTwo(double(f) / 1048570000.0);
}
qint64 DiskSpace::dialogUnits(qint64 f) {
    return qint64(std::llround(double(f) / 100000.0));
}
QString DiskSpace::twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

DiskSpace::Figures DiskSpace::propose(const QString& productName, const Query& query) {
    Figures figures;
    double best = 0;
    // Drives a and b are never queried.
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const QString root = QString(QLatin1Char(letter)) + QStringLiteral(":\\");
        const std::optional<qint64> f = query(root);
        // A drive that is not there has no room.
        if (!f)
            continue;
        if (proposable(*f)) {
            figures.proposed = true;
            figures.availableLabel = QStringLiteral("选定磁盘驱动器的可用空间：") + twoDecimals(freeGiga(*f)) + "GB";
            figures.availableBar = barFull;
            const double quotient = double(*f) / 1048570000.0;
            if (quotient > 1)
                figures.requiredBar = int(7 * requiredSpace / std::floor(quotient));
            figures.path = root + productName;
            return figures;
        }
        // The fallback shows megabytes: such a drive holds less than a tenth of a gigabyte.
        const double mb = roundTwo(megabytes(*f));
        if (mb > best) {
            best = mb;
            figures.path = root + productName;
            figures.availableLabel = QStringLiteral("剩余磁盘容量最大的驱动器的可用空间：") + twoDecimals(best) + "MB";
            // requiredBar still holds its design width here, since only the proposed branch
            // changes it. For example, 50 MB gives 50 × 2640 / 520 ≈ 253 twips.
            figures.availableBar = clampBar(best * figures.requiredBar / requiredSpace);
        }
    }
    return figures;
}

DiskSpace::Figures DiskSpace::typed(qint64 f) {
    Figures figures;
    figures.proposed = enough(f);
    figures.availableLabel = QStringLiteral("选定磁盘驱动器的可用空间：") + twoDecimals(freeGiga(f)) + "GB";
    // The 0.001 floor keeps the division in the enough branch away from zero.
    const double mb = std::max(megabytes(f), 0.001);
    // The larger quantity always gets the full bar. For example, 1040 MB free gives a required bar
    // of 7000 × 520 / 1040 = 3500 twips.
    if (figures.proposed) {
        figures.availableBar = barFull;
        figures.requiredBar = clampBar(barFull * requiredSpace / mb);
    } else {
        figures.requiredBar = barFull;
        figures.availableBar = clampBar(barFull * mb / requiredSpace);
    }
    return figures;
}

} // namespace install

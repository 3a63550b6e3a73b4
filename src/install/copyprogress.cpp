/*
 * Turns the copy's byte counts and finished folders into what the copy page shows: a time
 * estimate, its text, a slide index and the step arrow. Only folderDone keeps state between calls:
 * the last step digit and the arrow step.
 */
#include "copyprogress.h"

#include <algorithm>

namespace install {

qint64 CopyProgress::remainingSeconds(qint64 elapsedMs, qint64 doneBytes, qint64 totalBytes) {
    if (doneBytes <= 0)
        return totalBytes <= 0 ? 0 : -1;
    const qint64 left = std::max<qint64>(0, totalBytes - doneBytes);
    // Example: 30,000 ms for 100 of 400 bytes gives 30 × 300 / 100 = 90 s. The added 0.5 rounds to
    // the nearest second.
    return qint64(double(elapsedMs) / 1000.0 * double(left) / double(doneBytes) + 0.5);
}

QString CopyProgress::remainingText(qint64 remainingSeconds) {
    if (remainingSeconds < 0)
        return QStringLiteral(" 正在估算");
    if (remainingSeconds < 60)
        return QStringLiteral(" 不到1分钟");
    // Adding 59 before dividing rounds up, so 61 s shows 2 minutes.
    return QStringLiteral(" 约") + QString::number((remainingSeconds + 59) / 60) + QStringLiteral("分钟");
}

int CopyProgress::slideFor(qint64 doneBytes, qint64 totalBytes) {
    if (totalBytes <= 0 || doneBytes <= 0)
        return 0;
    return int(std::min<qint64>(slides - 1, doneBytes * slides / totalBytes));
}

int CopyProgress::stepDigit(const QString& folderName) {
    if (folderName.length() < 2 || !folderName.at(1).isDigit())
        return -1;
    return folderName.at(1).digitValue();
}

bool CopyProgress::folderDone(int digit) {
    bool moved = false;
    // A repeated digit keeps the arrow still, and it stops at the last step.
    if (digit != lastStepDigit_ && arrowStep_ < steps - 1) {
        ++arrowStep_;
        moved = true;
    }
    lastStepDigit_ = digit;
    return moved;
}

} // namespace install

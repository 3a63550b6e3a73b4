#include "copyprogress.h"

namespace install {

int CopyProgress::remainingMinutes(int done, int folderCount, int installMinutes) {
    if (folderCount <= 0)
        return 0;
    return installMinutes - int(double(done) / double(folderCount) * installMinutes);
}

QString CopyProgress::remainingText(int remainingMinutes) {
    const int shown = remainingMinutes >= 10 ? remainingMinutes : remainingMinutes + 1;
    return QStringLiteral(" ") + QString::number(shown) + QStringLiteral("分钟");
}

int CopyProgress::stepDigit(const QString& folderName) {
    if (folderName.length() < 2 || !folderName.at(1).isDigit())
        return -1;
    return folderName.at(1).digitValue();
}

bool CopyProgress::folderDone(int digit) {
    bool moved = false;
    if (digit != lastStepDigit_ && arrowStep_ < steps - 1) {
        ++arrowStep_;
        moved = true;
    }
    lastStepDigit_ = digit;
    return moved;
}

} // namespace install

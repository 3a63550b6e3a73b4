#pragma once

#include <QString>

namespace install {

// What the copy page shows after each folder: the remaining time and the step arrow.
class CopyProgress {
public:
    static constexpr int steps = 11;

    // 10 minutes scaled by the share of folders not yet done (whole part of the done share).
    static int remainingMinutes(int done, int folderCount, int installMinutes = 10);
    // The label never shows 0: below 10 the figure is one more.
    static QString remainingText(int remainingMinutes);

    // The second digit of a ten-digit folder name; -1 when it is no digit.
    static int stepDigit(const QString& folderName);

    // Feeds the step digit of a finished folder; true when the arrow moves one step down.
    bool folderDone(int digit);
    // The step the arrow points at; -1 before the first move.
    int arrowStep() const { return arrowStep_; }

private:
    int lastStepDigit_ = 0;
    int arrowStep_ = -1;
};

} // namespace install

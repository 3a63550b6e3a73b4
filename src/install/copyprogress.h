#pragma once

#include <QString>

namespace install {

// What the copy page shows after each folder: the remaining time and the step arrow.
class CopyProgress {
public:
    static constexpr int steps = 11;

    static constexpr int slides = 12;

    // The time left, measured: the time so far scaled by the bytes still to copy; -1 before any
    // byte has arrived.
    static qint64 remainingSeconds(qint64 elapsedMs, qint64 doneBytes, qint64 totalBytes);
    // " 约N分钟" (whole minutes, rounded up), " 不到1分钟", or " 正在估算" for -1.
    static QString remainingText(qint64 remainingSeconds);
    // The slide (0 to slides - 1) for the share of bytes copied: the show keeps pace with the copy.
    static int slideFor(qint64 doneBytes, qint64 totalBytes);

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

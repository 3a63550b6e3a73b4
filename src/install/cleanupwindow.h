#pragma once

#include "page.h"

class QTimer;

namespace install {

// After a cancelled copy: about four seconds later it removes what this run made, and no more,
// and ends the installer.
class CleanupWindow : public Page {
    Q_OBJECT
public:
    static constexpr int width = 7920; // twips
    static constexpr int height = 4290;

    explicit CleanupWindow(WizardFrame* frame);

    void activate() override;
    // The timer's handler; tests call it in place of waiting.
    void Timer1_Timer();
    void deletefold();

    QTimer* Timer1 = nullptr;
    int tickCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace install

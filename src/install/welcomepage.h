#pragma once

#include "page.h"

class QAction;
class QLabel;
class QMenuBar;

namespace install {

// The first page: the welcome picture, the greeting and the advice to close other programs.
class WelcomePage : public Page {
    Q_OBJECT
public:
    explicit WelcomePage(WizardFrame* frame);

    QLabel* Label1 = nullptr; // the greeting
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QMenuBar* menuBar = nullptr; // hidden; carries Ctrl+N
    QAction* nextItem = nullptr;

    void next();
};

} // namespace install

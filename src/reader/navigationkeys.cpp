/*
 * Installs Alt+Left and Alt+Right shortcuts and an application-wide mouse filter that both press
 * toolbar entries 0 and 1, and closes the favourites or notes panel on Esc. The filter object is
 * parented to the window, so it is destroyed with it.
 */
#include "navigationkeys.h"

#include "failures.h"
#include "favourites.h"
#include "mainwindow.h"
#include "notes.h"
#include "toolbar.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QShortcut>

namespace reader {

NavigationKeys::NavigationKeys(MainWindow& w) : QObject(&w), w_(w) {}

void NavigationKeys::install(MainWindow& w) {
    auto* keys = new NavigationKeys(w);
    const auto step = [&w](const QKeySequence& sequence, int entry) {
        auto* s = new QShortcut(sequence, &w);
        // WindowShortcut fires while focus is anywhere inside the main window, not only on one
        // control.
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, &w, guarded([&w, entry] { w.toolbar().click(entry); }));
    };
    step(QKeySequence(Qt::ALT | Qt::Key_Left), 0);
    step(QKeySequence(Qt::ALT | Qt::Key_Right), 1);
    // The mouse's side buttons press on whatever control lies under it: the application sees them all.
    qApp->installEventFilter(keys);
}

bool NavigationKeys::eventFilter(QObject* watched, QEvent* event) {
    // The event type and widget type are checked before either static_cast, because the filter
    // sees every event of every object in the application.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    // Presses in other top-level windows, such as dialogs, pass through untouched.
    if (static_cast<QWidget*>(watched)->window() != &w_)
        return false;
    guarded([this, button] { w_.toolbar().click(button == Qt::BackButton ? 0 : 1); })();
    // Returning true consumes the press, so the control under the pointer never sees it.
    return true;
}

// Only one panel closes per Esc, favourites first. The result is true even when the notes panel
// stays up for a typed note, because the key was still used.
bool NavigationKeys::escape(MainWindow& w) {
    if (w.ui.favouritesPanel->isVisible()) {
        w.favourites().close();
        return true;
    }
    if (w.ui.notesPanel->isVisible()) {
        w.notes().hidePanel();
        return true;
    }
    return false;
}

} // namespace reader

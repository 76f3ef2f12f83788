/*
 * Closes a window on an Escape pressed without modifiers, and reports whether it did.
 */
#include "shell/escape_closes.h"

#include <QKeyEvent>
#include <QWidget>

namespace formwick {

bool close_on_escape(QWidget& window, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape || event.modifiers() != Qt::NoModifier) return false;
    window.close();
    return true;
}

} // namespace formwick

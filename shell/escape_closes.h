// Escape closes a tool window (Terminal Files, Received Data Files), as it
// does a dialog.
#pragma once

class QKeyEvent;
class QWidget;

namespace formwick {

// Closes `window` when `event` is a plain Escape; true when it did.
bool close_on_escape(QWidget& window, const QKeyEvent& event);

} // namespace formwick

// Line edits that take only what their model field can hold, as it is typed
// or pasted: a UTF-8 field refuses what goes beyond its bytes (and, where
// texts are long, shows the room left while it has the focus); an ANSI
// field refuses characters the code page cannot hold and says which.
#pragma once

#include <QString>

class QLineEdit;

namespace formwick {

class CDialogs;

// The edit takes at most `maxBytes` bytes of UTF-8; with `showRoom` a small
// "N left" shows at its right end while it has the focus.
void limit_utf8_edit(QLineEdit* edit, int maxBytes, bool showRoom);

// The edit takes at most `maxChars` characters of the ANSI code page;
// others are refused and named in an error through `dialogs` (when given).
void limit_ansi_edit(QLineEdit* edit, int maxChars, CDialogs* dialogs);

// "The character "Ω" cannot be stored here: ..." for the refused characters.
// Empty when nothing was refused.
QString unholdable_message(const QString& refused);

} // namespace formwick

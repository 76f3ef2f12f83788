// What the main window's command owners work on, handed to each: the
// terminal window (its run and face, and the parent of their dialogs), the
// definition's document, the stored settings and the dialogs. All of them
// outlive the owners; tests hand a bare terminal window in place of the
// main window.
#pragma once

namespace formwick {

class CDialogs;
class CTerminalDialog;
class DefinitionDocument;
class StoredSettings;

struct CommandContext {
    CTerminalDialog& terminal;
    DefinitionDocument& document;
    StoredSettings& settings;
    CDialogs& dialogs;
};

} // namespace formwick

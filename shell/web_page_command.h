// WebPageCommand: "Share as Web Page...": the current definition, the lookup
// files on the terminal's RAM disk and the terminal's model, written as one
// HTML page that runs in any browser.
#pragma once

#include <QObject>
#include <QString>

namespace formwick {

class CDialogs;
class CTerminalDialog;
class DefinitionDocument;
class StoredSettings;

class WebPageCommand : public QObject {
    Q_OBJECT
public:
    // Of the definition run on `terminal`; all of them outlive it.
    WebPageCommand(CTerminalDialog& terminal, DefinitionDocument& document, StoredSettings& settings,
                   CDialogs& dialogs);

    void cmd_share_web();

signals:
    // The page was written; `text` says where, for the notice on the face.
    void written(const QString& text);

private:
    CTerminalDialog& terminal_;
    DefinitionDocument& document_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
};

} // namespace formwick

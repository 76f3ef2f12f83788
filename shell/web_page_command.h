// WebPageCommand: "Share as Web Page...": the current definition, the lookup
// files on the terminal's RAM disk and the terminal's model, written as one
// HTML page that runs in any browser.
#pragma once

#include "shell/command_context.h"

#include <QObject>
#include <QString>

namespace formwick {

class WebPageCommand : public QObject {
    Q_OBJECT
public:
    // Of the definition run on the context's terminal.
    explicit WebPageCommand(const CommandContext& context);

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

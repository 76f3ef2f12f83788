// NewFromTemplateCommand: "New from Template...": the templates with the
// picture of their first screen; the one chosen opens as an unsaved
// definition and its lookup file is offered for the RAM disk.
#pragma once

#include "shell/command_context.h"

#include <QObject>

namespace formwick {

class TerminalFilesCommands;
struct AppTemplate;

class NewFromTemplateCommand : public QObject {
    Q_OBJECT
public:
    // Over the run on the context's terminal; `files` offers the lookup
    // files (it outlives this).
    NewFromTemplateCommand(const CommandContext& context, TerminalFilesCommands& files);

    // Opens the chooser (not blocking); the caller has asked about unsaved
    // work first.
    void cmd_new_from_template();

signals:
    // No template was opened: the run stopped for the pictures starts again.
    void restartRun();

private:
    // Opens `t` as an unsaved definition; false (said why) when it is refused.
    bool open_template(const AppTemplate& t);

    CTerminalDialog& terminal_;
    DefinitionDocument& document_;
    CDialogs& dialogs_;
    TerminalFilesCommands& files_;
};

} // namespace formwick

// HelpCommands: Help (the user guide in a window of its own, opened once
// and brought to the front after) and About, for the window that owns it.
#pragma once

#include "shell/help_window.h"

#include <QObject>
#include <QPointer>

namespace formwick {

class CDialogs;

class HelpCommands : public QObject {
    Q_OBJECT
public:
    // `owner` and `dialogs` outlive it.
    HelpCommands(QWidget& owner, CDialogs& dialogs);

    void cmd_help();
    void cmd_about();
    HelpWindow* window() const { return help_; }
    void close();

private:
    QWidget& owner_;
    CDialogs& dialogs_;
    QPointer<HelpWindow> help_;
};

} // namespace formwick

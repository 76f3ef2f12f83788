/*
 * Opens the user guide in a single help window and shows the About box, both above the owning
 * window. The window is made on the first Help and brought forward on later ones.
 */
#include "shell/help_commands.h"

#include "shell/main_window_title.h"
#include "widgets/dialogs.h"

namespace formwick {

HelpCommands::HelpCommands(QWidget& owner, CDialogs& dialogs) : QObject(&owner), owner_(owner), dialogs_(dialogs) {}

void HelpCommands::cmd_help() {
    // help_ turns null once the window is closed, because it deletes itself on close, so the next
    // Help builds a fresh one.
    if (!help_) {
        const QString guide = find_user_guide();
        // An empty path means no searched folder holds the guide. The error is shown and no window
        // is made.
        if (guide.isEmpty()) {
            dialogs_.error(&owner_, QStringLiteral("The user guide (%1) cannot be found.\nIt belongs in "
                                                   "/usr/share/doc/formwick.")
                                        .arg(QString::fromLatin1(kGuideFile)));
            return;
        }
        help_ = new HelpWindow(guide, &owner_);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void HelpCommands::cmd_about() {
    dialogs_.information(&owner_, QStringLiteral("About Formwick"),
                         QStringLiteral("%1\nVersion: %2").arg(QString::fromLatin1(kMainWindowTitle),
                                                               QStringLiteral(FORMWICK_VERSION)));
}

void HelpCommands::close() {
    if (help_) help_->close();
}

} // namespace formwick

// The window's terminal with the PC's side of Communicate (network): once
// the user has chosen a receive folder, Transmit on the simulated terminal
// delivers its data files there and Receive takes the definition's files
// from there, as a real terminal and "Receive Data Files..." would. Without
// a chosen folder the PC waits until the user cancels, as before.
#include "cli/pcfolder/pc_folder.h"
#include "shell/main_window.h"
#include "shell/stored_settings.h"

#include <QFile>

namespace formwick {

void CFormwickDlg::connect_pc_folder() {
    const QString folder = settings_.chosen_receive_folder();
    session().set_protocols(folder.isEmpty() ? CommProtocols{}
                                             : cli::pc_folder_protocols(QFile::encodeName(folder).toStdString(), definition_));
}

void CFormwickDlg::run_definition() {
    connect_pc_folder();
    start_run(definition_);
}

} // namespace formwick

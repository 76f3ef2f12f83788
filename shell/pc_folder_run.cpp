// The window's terminal with the PC's side of Communicate (network): once
// the user has chosen a receive folder, Transmit on the simulated terminal
// delivers its data files there and Receive takes the definition's files
// from there, as a real terminal and "Receive Data Files..." would. Without
// a chosen folder the PC waits until the user cancels, as before. Xaplink,
// the serial protocol, still only waits; the first time it does with a
// folder chosen, the status line says why nothing arrives there.
#include "simulator/core/pcfolder/pc_folder.h"
#include "shell/main_window.h"
#include "shell/stored_settings.h"
#include "runtime/ui/communicate.h"

#include <QFile>

namespace formwick {

void CFormwickDlg::connect_pc_folder() {
    const QString folder = settings_.chosen_receive_folder();
    if (folder.isEmpty()) {
        session().set_protocols(CommProtocols{});
        return;
    }
    // What arrived where is told on the face: the terminal's own screen
    // has no room for a folder. The report comes on the runtime's thread.
    auto told = [this](const std::string& line) {
        QMetaObject::invokeMethod(this, [this, text = QString::fromStdString(line)] { show_notice(text); },
                                  Qt::QueuedConnection);
    };
    CommProtocols protocols = pc_folder_protocols(QFile::encodeName(folder).toStdString(), definition_, told);
    protocols.xaplink = [this, pc = rt_pc_protocols().xaplink] {
        QMetaObject::invokeMethod(this, [this] { tell_xaplink_delivers_nothing(); }, Qt::QueuedConnection);
        return pc();
    };
    session().set_protocols(std::move(protocols));
}

void CFormwickDlg::tell_xaplink_delivers_nothing() {
    if (xaplinkTold_) return;
    xaplinkTold_ = true;
    set_status_line(QString::fromLatin1(kXaplinkStatus));
}

void CFormwickDlg::run_definition() {
    set_status_line(QString()); // said for the run before
    connect_pc_folder();
    start_run(definition_);
}

} // namespace formwick

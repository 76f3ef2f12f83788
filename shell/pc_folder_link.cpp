/*
 * Sets the simulated terminal's Communicate protocols. With a receive folder chosen it installs
 * the PC-folder protocols; otherwise it installs empty ones. Reports and the Xaplink notice come
 * from the runtime's thread, so they reach this object as queued calls.
 */
#include "shell/pc_folder_link.h"

#include "runtime/ui/communicate.h"
#include "shell/stored_settings.h"
#include "simulator/core/pcfolder/pc_folder.h"
#include "simulator/window/terminal_dialog.h"

#include <QFile>

namespace formwick {

PcFolderLink::PcFolderLink(CTerminalDialog& terminal, StoredSettings& settings, const CParameters& definition)
    : QObject(&terminal), terminal_(terminal), settings_(settings), definition_(definition) {}

void PcFolderLink::connect_folder() {
    const QString folder = settings_.chosen_receive_folder();
    if (folder.isEmpty()) {
        terminal_.session().set_protocols(CommProtocols{});
        return;
    }
    // The report comes on the runtime's thread.
    auto told = [this](const std::string& line) {
        QMetaObject::invokeMethod(this, [this, text = QString::fromStdString(line)] { emit delivered(text); },
                                  Qt::QueuedConnection);
    };
    CommProtocols protocols = pc_folder_protocols(QFile::encodeName(folder).toStdString(), definition_, told);
    // Xaplink keeps the runtime's default PC side. The wrapper only queues the notice and then
    // delegates to it.
    protocols.xaplink = [this, pc = rt_pc_protocols().xaplink] {
        QMetaObject::invokeMethod(this, [this] { tell_xaplink_delivers_nothing(); }, Qt::QueuedConnection);
        return pc();
    };
    terminal_.session().set_protocols(std::move(protocols));
}

void PcFolderLink::tell_xaplink_delivers_nothing() {
    // Nothing here resets xaplinkTold_, so later connect_folder calls never repeat the notice.
    if (xaplinkTold_) return;
    xaplinkTold_ = true;
    terminal_.set_status_line(QString::fromLatin1(kXaplinkStatus));
}

} // namespace formwick

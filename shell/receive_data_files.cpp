#include "shell/receive_data_files.h"

#include "comm/transfer_event.h"
#include "shell/main_window.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QTimer>

#include <memory>

namespace formwick {

QString received_files_message(const QStringList& results, const QString& final_text) {
    // A batch that broke off says why once: the file under way already does.
    if (!results.isEmpty() && results.back().endsWith(QStringLiteral(": ") + final_text)) return results.join(u'\n');
    QString text = results.join(u'\n');
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    return text + final_text;
}

void CFormwickDlg::cmd_receive_data_files() {
    if (transfer_.running()) return;
    const QString folder =
        dialogs_.existingFolder(this, QString::fromLatin1(kReceiveDataFilesTitle), settings_.receive_folder());
    if (folder.isEmpty()) return;
    settings_.set_receive_folder(folder);
    connect_pc_folder(); // the simulated terminal's Communicate delivers there too
    if (!open_transfer_port()) return;
    // The list of what arrived, once, at the end of this batch.
    auto listed = std::make_shared<QMetaObject::Connection>();
    *listed = connect(&transfer_, &SerialTransferDriver::progress, this, [this, listed](int, int status, const QString& text) {
        const auto s = static_cast<TransferStatus>(status);
        if (is_under_way(s)) return;
        disconnect(*listed);
        // The list is shown when a batch ended, or broke off after a file
        // had begun; a batch that never began has said why in the progress
        // window. After Cancel it is shown only when some file arrived
        // whole before.
        if (s == TransferStatus::Aborted ? transfer_.arrived() == 0
                                          : transfer_.results().isEmpty() && s != TransferStatus::Complete)
            return;
        const QString message = received_files_message(transfer_.results(), text);
        const bool whole = transfer_.all_arrived();
        // After the event has been handled: a message box runs its own loop.
        QTimer::singleShot(0, this, [this, message, whole] {
            if (whole)
                dialogs_.information(this, QString::fromLatin1(kReceiveDataFilesTitle), message);
            else
                dialogs_.error(this, message);
        });
    });
    transfer_.receive(settings_.port(), folder);
}

} // namespace formwick

#include "shell/receive_data_files.h"

#include "comm/transfer_event.h"
#include "shell/main_window.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <memory>

namespace formwick {

void CFormwickDlg::cmd_receive_data_files() {
    if (transfer_.running()) return;
    const QString folder =
        dialogs_.existingFolder(this, QString::fromLatin1(kReceiveDataFilesTitle), settings_.receive_folder());
    if (folder.isEmpty()) return;
    settings_.set_receive_folder(folder);
    connect_pc_folder(); // the simulated terminal's Communicate delivers there too
    if (!open_transfer_port()) return;
    // What arrived, once, at the end of this batch.
    auto listed = std::make_shared<QMetaObject::Connection>();
    *listed = connect(&transfer_, &SerialTransferDriver::progress, this, [this, listed, folder](int, int status, const QString& text) {
        const auto s = static_cast<TransferStatus>(status);
        if (is_under_way(s)) return;
        disconnect(*listed);
        // The files are shown when a batch ended, or broke off after a file
        // had begun; a batch that never began has said why in the progress
        // window. After Cancel they are shown only when some file arrived
        // whole before.
        if (s == TransferStatus::Aborted ? transfer_.arrived() == 0
                                          : transfer_.results().isEmpty() && s != TransferStatus::Complete)
            return;
        const QString summary = transfer_.all_arrived() ? text : QStringLiteral("Not every file arrived: ") + text;
        show_received_files({folder, transfer_.received_files(), summary, QString::fromStdString(transfer_.device())});
    });
    transfer_.receive(settings_.port(), folder);
}

void CFormwickDlg::show_received_files(ReceivedBatch batch) {
    if (!received_) {
        received_ = new ReceivedFilesWindow(definition_, dialogs_, settings_, this);
        received_->setAttribute(Qt::WA_DeleteOnClose);
        received_->set_export_folder([this] { return dialog_folder(); });
    }
    received_->show_batch(std::move(batch));
    received_->show();
    received_->raise();
    received_->activateWindow();
}

} // namespace formwick

// The main window's Communication commands: the serial port, Transmit, and
// the progress window that follows a transfer (of Transmit and of Receive
// Data Files, receive_data_files.cpp).
#include "comm/loader_event.h"
#include "shell/com_select_dialog.h"
#include "shell/data_files_receiver.h"
#include "shell/main_window.h"
#include "widgets/dialogs.h"

namespace formwick {

namespace {
// The same command sends an application file or a terminal's operating
// system or interpreter file.
constexpr const char* kTransmitFilter = "Terminal Files (*.HEX;*.HIX)|*.HEX;*.HIX|Formwick Files (*.HIX)|*.HIX|"
                                        "OS, Interpreter Files (*.HEX)|*.HEX|All Files (*.*)|*.*||";
} // namespace

void CFormwickDlg::cmd_com_port() {
    CDlgComSelect dialog(enumerate_serial_ports(), settings_.port(), this);
    if (dialog.exec() == QDialog::Accepted) settings_.set_port(dialog.port());
}

void CFormwickDlg::cmd_transmit() {
    // One transfer at a time: both share the port and the progress window.
    const auto* receiver = findChild<DataFilesReceiver*>();
    if (transmitter_.running() || (receiver && receiver->running())) return;
    const QString path = dialogs_.openFileName(this, QStringLiteral("Transmit Build Application"),
                                               QString::fromLatin1(kTransmitFilter), dialog_folder());
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);
    transmitter_.transmit(settings_.port(), path);
}

void CFormwickDlg::on_progress(int position, int status, const QString& text) {
    // After Cancel the window stays hidden: the final "Aborted" event that
    // follows once the other side has stopped only updates its text.
    if (status == static_cast<int>(LoaderStatus::Aborted) && progress_->isHidden()) {
        progress_->set_text(text);
        return;
    }
    progress_->set_text(text);
    progress_->set_pos(position);
    // Ended as the user wanted: the window goes 5 s later. A failure stays
    // up until the user has read it and pressed Cancel; a new transfer
    // within those 5 s keeps it up.
    if (status < static_cast<int>(LoaderStatus::Waiting))
        progress_->start_hide_timer();
    else
        progress_->stop_hide_timer();
}

void CFormwickDlg::on_progress_cancelled() {
    transmitter_.abort();
    progress_->reset();
}

} // namespace formwick

// The main window's Communication commands: the serial port, Transmit, the
// port a transfer opens first, and the progress window that follows a
// transfer (of Transmit and of Receive Data Files, receive_data_files.cpp).
#include "comm/transfer_event.h"
#include "shell/com_select_dialog.h"
#include "shell/main_window.h"
#include "widgets/dialogs.h"

namespace formwick {

namespace {
// The same command sends an application file or a terminal's operating
// system or interpreter file.
constexpr const char* kTransmitFilter = "Terminal Files (*.HEX;*.HIX)|*.HEX;*.HIX|Formwick Files (*.HIX)|*.HIX|"
                                        "OS, Interpreter Files (*.HEX)|*.HEX|All Files (*.*)|*.*||";
constexpr const char* kChoosePort = "Choose the serial port the terminal is connected to.";

// The port `question` gives, or the COM port dialog's when there is none.
std::optional<int> ask_port(const PortQuestion& question, QWidget* parent, int current, const QString& why) {
    if (question) return question(current, why);
    CDlgComSelect dialog(enumerate_serial_ports(), current, parent);
    dialog.set_note(why);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.port();
}

} // namespace

void CFormwickDlg::cmd_com_port() {
    if (const std::optional<int> port = ask_port(portQuestion_, this, settings_.port(), QString()))
        settings_.choose_port(*port);
}

bool CFormwickDlg::open_transfer_port() {
    QString why;
    if (!settings_.port_chosen())
        why = QString::fromLatin1(kChoosePort);
    else if (transfer_.open_port(settings_.port(), why))
        return true;
    // Until a port opens, or the user cancels; the dialog says why it came.
    for (;;) {
        const std::optional<int> port = ask_port(portQuestion_, this, settings_.port(), why);
        if (!port) return false;
        settings_.choose_port(*port);
        if (transfer_.open_port(*port, why)) return true;
    }
}

void CFormwickDlg::cmd_transmit() {
    // One transfer at a time: Transmit and Receive share the port and the
    // progress window.
    if (transfer_.running()) return;
    const QString path = dialogs_.openFileName(this, QStringLiteral("Transmit Build Application"),
                                               QString::fromLatin1(kTransmitFilter), dialog_folder());
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);
    if (!open_transfer_port()) return;
    transfer_.transmit(settings_.port(), path);
}

void CFormwickDlg::on_progress(int position, int status, const QString& text) {
    // After Cancel the window stays hidden: the final "Aborted" event that
    // follows once the other side has stopped only updates its text.
    if (status == static_cast<int>(TransferStatus::Aborted) && progress_->isHidden()) {
        progress_->set_text(text);
        return;
    }
    const auto s = static_cast<TransferStatus>(status);
    // A new transfer within the 5 s of the last one keeps the window up.
    if (is_under_way(s)) progress_->show_under_way();
    progress_->set_text(text);
    progress_->set_pos(position);
    if (is_under_way(s)) return;
    // Ended: the button closes the window. Ended as the user wanted, it goes
    // 5 s later; a failure says so and stays up until the user has read it.
    progress_->show_ended(is_failure(s));
    if (!is_failure(s)) progress_->start_hide_timer();
}

void CFormwickDlg::on_progress_cancelled() {
    transfer_.abort();
    progress_->reset();
}

} // namespace formwick

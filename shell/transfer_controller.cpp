#include "shell/transfer_controller.h"

#include "comm/transfer_event.h"
#include "shell/com_select_dialog.h"
#include "shell/definition_document.h"
#include "shell/progress_window.h"
#include "shell/serial_ports.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <memory>

namespace formwick {

namespace {
// The same command sends an application file or a terminal's operating
// system or interpreter file.
constexpr const char* kTransmitFilter = "Terminal Files (*.HEX;*.HIX)|*.HEX;*.HIX|Formwick Files (*.HIX)|*.HIX|"
                                        "OS, Interpreter Files (*.HEX)|*.HEX|All Files (*.*)|*.*||";
constexpr const char* kChoosePort = "Choose the serial port the terminal is connected to.";
} // namespace

TransferController::TransferController(QWidget& owner, DefinitionDocument& document, StoredSettings& settings,
                                       CDialogs& dialogs)
    : QObject(&owner), owner_(owner), document_(document), settings_(settings), dialogs_(dialogs), driver_(this),
      progress_(new CProgressWnd(&owner, &settings)) {
    connect(&driver_, &SerialTransferDriver::progress, this, &TransferController::on_progress);
    connect(progress_, &CProgressWnd::cancelRequested, this, [this] {
        driver_.abort();
        progress_->reset();
    });
}

// The progress window is the controller's own, whoever owns the widget it sits on.
TransferController::~TransferController() { delete progress_; }

// The port the question gives, or the COM port dialog's when there is none.
std::optional<int> TransferController::ask_port(const QString& why) {
    if (portQuestion_) return portQuestion_(settings_.port(), why);
    CDlgComSelect dialog(enumerate_serial_ports(), settings_.port(), &owner_);
    dialog.set_note(why);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.port();
}

void TransferController::cmd_com_port() {
    if (const std::optional<int> port = ask_port(QString())) settings_.choose_port(*port);
}

bool TransferController::open_port() {
    QString why;
    if (!settings_.port_chosen())
        why = QString::fromLatin1(kChoosePort);
    else if (driver_.open_port(settings_.port(), why))
        return true;
    // Until a port opens, or the user cancels; the dialog says why it came.
    for (;;) {
        const std::optional<int> port = ask_port(why);
        if (!port) return false;
        settings_.choose_port(*port);
        if (driver_.open_port(*port, why)) return true;
    }
}

void TransferController::cmd_transmit() {
    if (driver_.running()) return;
    const QString path = dialogs_.openFileName(&owner_, QStringLiteral("Transmit Build Application"),
                                               QString::fromLatin1(kTransmitFilter), document_.folder());
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);
    if (!open_port()) return;
    driver_.transmit(settings_.port(), path);
}

void TransferController::cmd_receive_data_files() {
    if (driver_.running()) return;
    const QString folder =
        dialogs_.existingFolder(&owner_, QString::fromLatin1(kReceiveDataFilesTitle), settings_.receive_folder());
    if (folder.isEmpty()) return;
    settings_.set_receive_folder(folder);
    emit receiveFolderChosen();
    if (!open_port()) return;
    list_when_received(folder);
    driver_.receive(settings_.port(), folder);
}

void TransferController::list_when_received(const QString& folder) {
    auto listed = std::make_shared<QMetaObject::Connection>();
    *listed = connect(&driver_, &SerialTransferDriver::progress, this,
                      [this, listed, folder](int, int status, const QString& text) {
                          const auto s = static_cast<TransferStatus>(status);
                          if (is_under_way(s)) return;
                          disconnect(*listed);
                          // The files are shown when a batch ended, or broke off after a
                          // file had begun; a batch that never began has said why in the
                          // progress window. After Cancel they are shown only when some
                          // file arrived whole before.
                          if (s == TransferStatus::Aborted ? driver_.arrived() == 0
                                                            : driver_.results().isEmpty() && s != TransferStatus::Complete)
                              return;
                          const QString summary =
                              driver_.all_arrived() ? text : QStringLiteral("Not every file arrived: ") + text;
                          show_received_files({folder, driver_.received_files(), summary,
                                               QString::fromStdString(driver_.device())});
                      });
}

void TransferController::show_received_files(ReceivedBatch batch) {
    if (!received_) {
        received_ = new ReceivedFilesWindow(document_.definition(), dialogs_, settings_, &owner_);
        received_->setAttribute(Qt::WA_DeleteOnClose);
        received_->set_export_folder([this] { return document_.folder(); });
    }
    received_->show_batch(std::move(batch));
    received_->show();
    received_->raise();
    received_->activateWindow();
}

void TransferController::on_progress(int position, int status, const QString& text) {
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

void TransferController::definition_changed() {
    if (received_) received_->definition_changed();
}

void TransferController::close() {
    if (driver_.running()) driver_.abort();
    if (received_) received_->close();
    progress_->hide();
}

} // namespace formwick

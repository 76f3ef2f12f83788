// TransferController: the Communication commands of the main window. It
// chooses the serial port (COM port), sends a file to the terminal
// (Transmit Build Application), receives the data files a terminal sends
// into a folder the user chooses (Receive Data Files...), opens the port a
// transfer needs first, follows each transfer in the progress window, and
// shows what a receive brought in the Received Data Files window.
//
// One transfer at a time: Transmit and Receive share the port and the
// progress window. It needs no main window: `owner` is where its dialogs
// and windows belong, so it is driven on any widget.
#pragma once

#include "shell/progress_window.h"
#include "shell/received_files_window.h"
#include "shell/serial_transfer_driver.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace formwick {

class CDialogs;
class DefinitionDocument;
class StoredSettings;

inline constexpr const char* kReceiveDataFilesTitle = "Receive Data Files";

// Asks for the serial port (the COM port dialog with `current` selected and
// `why` above the list when not empty): the port chosen, or nothing when
// the user cancelled.
using PortQuestion = std::function<std::optional<int>(int current, const QString& why)>;

class TransferController : public QObject {
    Q_OBJECT
public:
    // `owner`, `document`, `settings` and `dialogs` outlive it.
    TransferController(QWidget& owner, DefinitionDocument& document, StoredSettings& settings, CDialogs& dialogs);
    ~TransferController() override;

    // The transfer of Transmit and of Receive Data Files.
    SerialTransferDriver& driver() { return driver_; }
    CProgressWnd& progress_window() { return *progress_; }
    ReceivedFilesWindow* received_files_window() const { return received_; }
    // Replaces the COM port dialog (tests answer it from a script).
    void set_port_question(PortQuestion question) { portQuestion_ = std::move(question); }

    // The commands, as the menu runs them.
    void cmd_com_port();
    void cmd_transmit();
    void cmd_receive_data_files();
    // The window of what a receive brought, showing `batch`.
    void show_received_files(ReceivedBatch batch);

    // The definition changed: the received files are read again with it.
    void definition_changed();
    // The owner closes: a transfer under way is stopped, the windows close.
    void close();

signals:
    // The user chose the receive folder (the simulated terminal's
    // Communicate delivers there too).
    void receiveFolderChosen();

private:
    // The stored port, opened for a transfer; the COM port dialog first
    // when the user never chose one or it cannot be opened. False when the
    // user cancelled it.
    bool open_port();
    std::optional<int> ask_port(const QString& why);
    void on_progress(int position, int status, const QString& text);
    // Once, when the receive into `folder` ends: shows what arrived.
    void list_when_received(const QString& folder);

    QWidget& owner_;
    DefinitionDocument& document_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    SerialTransferDriver driver_;
    CProgressWnd* progress_;
    PortQuestion portQuestion_; // empty: the COM port dialog
    QPointer<ReceivedFilesWindow> received_;
};

} // namespace formwick

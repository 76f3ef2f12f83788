// CFormwickDlg: the program's main window, the simulated terminal with the
// generator's commands in its right-click menu (shortcuts beside them):
//
//   Edit | New Application, New from Template..., Load Build Application,
//   Open Recent >, Save, Save As..., Build Application, Share as Web
//   Page... | Terminal Files... | Record Test, Check Screen, Check Files,
//   Stop Recording, Run Test... | Terminal >, Zoom >, Communication > (COM
//   port, Transmit Build Application, Receive Data Files..., Open
//   Collection...) | Help, About |
//   Exit
//
// It shows the definition's document (DefinitionDocument: the current
// file, JSON or ".HIX", and the unsaved-changes mark): the title names the
// file with Qt's modified mark ("stock.json[*] – Formwick for R58 and
// KTM3300"). It asks the document's questions: "Save and Build current
// program?" before New, Load and Exit (also when the window is closed any
// other way), and whether to give up changes when the file changed on disk.
// The run is stopped and started again around every change of the
// definition or of the model, so the terminal always runs what the user
// sees in the editor.
//
// The commands live in files of their own: definition_commands.cpp (Edit,
// New, Load, Save, Save As, Build, the save question),
// new_from_template_command.cpp (New from Template), recent_files.cpp (Open
// Recent and files handed over by a second start or a drop),
// web_page_command.cpp (Share as Web Page), communication_commands.cpp (COM
// port, Transmit and the progress window), receive_data_files.cpp (Receive
// Data Files), help_commands.cpp (Help, About), terminal_files_command.cpp
// (the Terminal Files window, files dropped for the RAM disk, lookup files
// offered), pc_folder_run.cpp (the run with the PC folder as its
// Communicate's other end), live_reload.cpp (the current JSON file followed
// on disk), recorded_test_commands.cpp (Record Test, Check Screen, Check
// Files, Stop Recording, Run Test).
#pragma once

#include "model/parameters.h"
#include "shell/definition_document.h"
#include "shell/help_window.h"
#include "shell/progress_window.h"
#include "shell/serial_transfer_driver.h"
#include "shell/stored_settings.h"
#include "shell/received_files_window.h"
#include "shell/terminal_files_window.h"
#include "simulator/window/terminal_dialog.h"

#include <QKeySequence>
#include <QPointer>
#include <QSet>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace formwick {

class CDialogs;
struct AppTemplate;
struct WindowTestRecording;

inline constexpr const char* kMainWindowTitle = "Formwick for R58 and KTM3300";
inline constexpr const char* kSaveQuestion = "Save and Build current program?";
// Said once, when the simulated terminal's Communicate runs Xaplink while a
// receive folder is chosen.
inline constexpr const char* kXaplinkStatus =
    "The simulated terminal delivers into the receive folder over Ryvo only; Xaplink waits for a real terminal. "
    "Choose \"Ryvo\" as the communication protocol on the Startup page.";
// Why a definition file was refused, naming the file, with a place in the
// file given as the editor shows it: "\"stock.json\" cannot be loaded:\n
// Startup page, Program starts from: ... (in the file: startup.startTarget)".
QString refused_file_text(const QString& path, const std::vector<std::string>& messages);
// The reasons alone, one a line.
QString refused_reasons(const QString& path, const std::vector<std::string>& messages);
// How often a file that arrives while a dialog is open tries again.
inline constexpr int kBusyRetryMs = 500;

// Asks for the serial port (the COM port dialog with `current` selected and
// `why` above the list when not empty): the port chosen, or nothing when
// the user cancelled.
using PortQuestion = std::function<std::optional<int>(int current, const QString& why)>;

class CFormwickDlg : public CTerminalDialog {
    Q_OBJECT
public:
    CFormwickDlg(CParameters& definition, StoredSettings& settings, CDialogs& dialogs,
                 const std::filesystem::path& ramdisk, QWidget* parent = nullptr);
    ~CFormwickDlg() override;

    // Shows the model and starts the run on the definition; false when the
    // model's pictures cannot be loaded.
    bool open(TerminalModel model);
    // Brings the window to the front (a second copy of the program asked).
    void bring_to_front();

    DefinitionDocument& document() { return document_; }
    StoredSettings& settings() { return settings_; }
    CDialogs& dialogs() { return dialogs_; }
    CProgressWnd& progress_window() { return *progress_; }
    // The transfer of Transmit and of Receive Data Files (one at a time).
    SerialTransferDriver& transfer() { return transfer_; }
    // Replaces the COM port dialog (tests answer it from a script).
    void set_port_question(PortQuestion question) { portQuestion_ = std::move(question); }
    HelpWindow* help_window() const { return help_; }
    TerminalFilesWindow* terminal_files_window() const { return files_; }
    ReceivedFilesWindow* received_files_window() const { return received_; }
    // The notice on the face (a failed run, a file that did not reload).
    QLabel* notice() const { return notice_; }
    void show_notice(const QString& text);

    // The commands, as the menu runs them.
    void cmd_edit();
    void cmd_new();
    void cmd_new_from_template();
    void cmd_load();
    void cmd_save();
    void cmd_save_as();
    void cmd_build();
    void cmd_share_web(); // web_page_command.cpp
    void cmd_terminal_files();
    void cmd_select_model(TerminalModel model);
    void cmd_com_port();
    void cmd_transmit();
    void cmd_receive_data_files(); // receive_data_files.cpp
    void cmd_open_collection();    // open_collection_command.cpp
    // The window of what a receive brought, showing `batch`.
    void show_received_files(ReceivedBatch batch);
    void cmd_help();
    void cmd_about();
    void cmd_record_test();
    void cmd_check_screen();
    void cmd_check_files();
    void cmd_stop_recording();
    void cmd_run_test();

    // Restarts the run and records a test of it; with `save_to` the test is
    // saved there, without a question, when the recording ends.
    void start_recording(const QString& save_to = QString());
    bool recording() const;

    // Opens a file handed to the program (Open Recent, a second start, a
    // drop): after the save question, as Load does with a chosen file.
    void open_file(const QString& path);
    // The window was started on `path` (already read into the definition).
    void started_with(const QString& path, DefinitionFormat format);
    // A measuring start (--first-frame) asks nothing: the lookup files lying
    // beside the definition are not offered for the RAM disk.
    void never_offer_lookup_files() { offerLookupFiles_ = false; }
    // Puts files dropped on the face onto the RAM disk, or loads a
    // definition among them.
    void take_files(const QStringList& paths);

    // Asks to save when dirty; false when the command must stop. "No" keeps
    // the changes marked until the command replaces them.
    bool ask_save();
    // The text of that question, naming the file it is about.
    QString save_question() const;

protected:
    void fill_context_menu(QMenu& menu) override;
    void model_chosen(TerminalModel model) override { cmd_select_model(model); }
    void zoom_chosen(int zoom) override;
    void zoom_reduced(int wanted, int shown) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Command {
        const char* id;
        const char* text;
        QKeySequence shortcut;
        void (CFormwickDlg::*run)();
        char mnemonic; // the letter underlined in the menu
    };
    static const std::vector<Command>& commands();
    QAction* menu_item(QMenu& menu, const char* id);
    void add_recent_menu(QMenu& menu, QAction* before);
    void update_title();
    void restart_run();
    // Runs the current definition on the terminal, with Communicate's PC
    // side in the receive folder when one was chosen (pc_folder_run.cpp).
    void run_definition();
    // The terminal's Communicate from now on: into the receive folder when
    // one was chosen, else the PC waits.
    void connect_pc_folder();
    // The status line's word on Xaplink, once in the window's life.
    void tell_xaplink_delivers_nothing();
    // Build: false when no file was chosen.
    bool build_application();
    // Loads `path`; false (said why) when it is refused.
    bool load_file(const QString& path);
    void offer_lookup_files();
    // Offers the definition's lookup files found in `folder` for the RAM
    // disk, naming the definition `shownAs`; false when there were none.
    bool offer_lookup_files_in(const QString& folder, const QString& shownAs);
    // Opens a template as an unsaved definition (new_from_template_command.cpp).
    bool open_template(const AppTemplate& t);
    void reload_current_file();
    // The stored port, opened for a transfer; the COM port dialog first
    // when the user never chose one or it cannot be opened. False when the
    // user cancelled it.
    bool open_transfer_port();
    void on_progress(int position, int status, const QString& text);
    void on_progress_cancelled();
    void on_run_failed(const QString& message);
    QString dialog_folder() const { return document_.folder(); }
    // Recording tests (recorded_test_commands.cpp).
    void install_test_shortcuts();
    void add_test_commands(QMenu& menu, QAction* before);
    void settle_for_check();
    void add_screen_check();
    void show_check_added(const QString& text);
    QString test_definition_file() const;
    QString suggested_test_path() const;
    bool save_recording(const QString& path);
    void end_recording();
    // Before a command that restarts the run: asks whether to save what was
    // recorded; false when the user cancelled the command.
    bool end_recording_with_question();

    CParameters& definition_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    DefinitionDocument document_;
    CProgressWnd* progress_;
    SerialTransferDriver transfer_;
    PortQuestion portQuestion_; // empty: the COM port dialog
    QPointer<HelpWindow> help_;
    std::unique_ptr<WindowTestRecording> testRecording_;
    QPointer<TerminalFilesWindow> files_;
    QPointer<ReceivedFilesWindow> received_;
    QLabel* notice_;
    QTimer* noticeTimer_;
    // Definition files whose lookup files were offered already.
    QSet<QString> offered_;
    bool offerLookupFiles_ = true;
    bool xaplinkTold_ = false;
};

} // namespace formwick

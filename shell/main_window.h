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
// The window holds the face, the menu table and the wiring; the commands
// belong to the objects it owns, each driven without the window:
//
//   DefinitionDocument      the current file, load, save, build, recent files
//                           (definition_document.h)
//   RecordingController     Record Test, Check Screen, Check Files, Stop
//                           Recording, Run Test (recording_controller.h)
//   TransferController      COM port, Transmit, Receive Data Files, the
//                           progress and Received Data Files windows
//                           (transfer_controller.h)
//   TerminalFilesCommands   Terminal Files, files dropped for the RAM disk,
//                           lookup files offered (terminal_files_command.h)
//   NewFromTemplateCommand  New from Template (new_from_template_command.h)
//   WebPageCommand          Share as Web Page (web_page_command.h)
//   OpenCollectionCommand   Open Collection, the Collection window
//                           (open_collection_command.h)
//   HelpCommands            Help, About (help_commands.h)
//   LiveReload              the current JSON file followed on disk
//                           (live_reload.h)
//   PcFolderLink            the run's Communicate into the receive folder
//                           (pc_folder_link.h)
//
// The window's own files: main_window.cpp (the menu table, the wiring, the
// face's notice, the model and the zoom, closing, drags),
// definition_commands.cpp (Edit, New, New from Template, Load, Save, Save
// As, Build, the save question, the title) and recent_files.cpp (Open
// Recent, files handed over by a second start or dropped on the face).
//
// The title names the file with Qt's modified mark ("stock.json[*] –
// Formwick for R58 and KTM3300"). The window asks "Save and Build current
// program?" before New, Load and Exit (also when it is closed any other
// way). The run is stopped and started again around every change of the
// definition or of the model, so the terminal always runs what the user
// sees in the editor.
#pragma once

#include "model/parameters.h"
#include "shell/definition_document.h"
#include "shell/help_commands.h"
#include "shell/live_reload.h"
#include "shell/main_window_title.h"
#include "shell/new_from_template_command.h"
#include "shell/pc_folder_link.h"
#include "shell/recording_controller.h"
#include "shell/refused_file.h"
#include "shell/stored_settings.h"
#include "shell/terminal_files_command.h"
#include "shell/transfer_controller.h"
#include "shell/web_page_command.h"
#include "shell/open_collection_command.h"
#include "simulator/window/terminal_dialog.h"

#include <QKeySequence>

#include <filesystem>
#include <functional>
#include <vector>

class QLabel;

namespace formwick {

class CDialogs;

inline constexpr const char* kSaveQuestion = "Save and Build current program?";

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
    RecordingController& recorder() { return recorder_; }
    TransferController& transfers() { return transfers_; }
    TerminalFilesCommands& terminal_files() { return files_; }
    HelpCommands& help() { return help_; }
    OpenCollectionCommand& collections() { return collections_; }
    // The notice on the face (a failed run, a file that did not reload).
    QLabel* notice() const { return notice_; }
    void show_notice(const QString& text);

    // The window's own commands, as the menu runs them
    // (definition_commands.cpp).
    void cmd_edit();
    void cmd_new();
    void cmd_new_from_template();
    void cmd_load();
    void cmd_save();
    void cmd_save_as();
    // Build: false when no file was chosen.
    bool cmd_build();
    void cmd_select_model(TerminalModel model);

    // Opens a file handed to the program (Open Recent, a second start, a
    // drop): after the save question, as Load does with a chosen file.
    void open_file(const QString& path);
    // The window was started on `path` (already read into the definition).
    void started_with(const QString& path, DefinitionFormat format);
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
        std::function<void(CFormwickDlg&)> run;
        char mnemonic; // the letter underlined in the menu
    };
    static const std::vector<Command>& commands();
    QAction* menu_item(QMenu& menu, const char* id);
    void add_recent_menu(QMenu& menu, QAction* before);
    void update_title();
    // Runs the current definition on the terminal, with Communicate's PC
    // side in the receive folder when one was chosen.
    void restart_run();
    // Before a command that replaces the definition: the recording ended
    // and the unsaved changes asked about; false when the user cancelled.
    bool may_replace();
    // Loads `path`; false (said why) when it is refused.
    bool load_file(const QString& path);

    CParameters& definition_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    DefinitionDocument document_;
    RecordingController recorder_;
    TransferController transfers_;
    TerminalFilesCommands files_;
    NewFromTemplateCommand templates_;
    WebPageCommand webPage_;
    OpenCollectionCommand collections_;
    HelpCommands help_;
    LiveReload liveReload_;
    PcFolderLink pcFolder_;
    QLabel* notice_;
    QTimer* noticeTimer_;
};

} // namespace formwick

// RecordingController: the test commands of a terminal window (Record Test,
// Check Screen, Check Files, Stop Recording, Run Test). A recording
// restarts the run and hears its input through the terminal's session; the
// checks read the screen and the RAM disk as they are when asked; Stop
// saves the key script where the user says. Run Test plays a script in a
// window of its own.
//
// It works on any terminal window and the definition's document, so it is
// driven without the main window: the window owns it, puts its commands in
// the menu and hears its signals (a run to restart, Save wanted before a
// recording of unsaved changes, the recording begun or ended).
#pragma once

#include "shell/command_context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace formwick {

class TestRecording;

inline constexpr const char* kRecordingMarkText = "\u25CF REC";
inline constexpr const char* kSaveRecordingQuestion = "Save the test recorded so far?";
// Before recording a definition with unsaved changes: a test names the file
// on disk, which the command line and Run Test play.
inline constexpr const char* kSaveBeforeRecordingQuestion =
    "The definition has changes that are not saved, and a recorded test plays the file saved on disk.\n"
    "Save the definition before recording?";
inline constexpr const char* kSavedAgainstUnsavedText =
    "The test was saved, but the definition it was recorded on has changes that are not saved yet.\n"
    "The test plays %1 as it is on disk, so it may fail until the definition is saved.";
inline constexpr const char* kNoFileChanged = "No data file has changed since the recording started.";
inline constexpr const char* kKeyScriptFilter = "Key scripts (*.keys)|*.keys|All Files (*.*)|*.*||";

class RecordingController : public QObject {
    Q_OBJECT
public:
    // Records on the context's terminal (the marks show on its face, the
    // questions above it).
    explicit RecordingController(const CommandContext& context, QObject* parent = nullptr);
    ~RecordingController() override;

    // The commands, as the menu runs them.
    void cmd_record_test();
    void cmd_check_screen();
    void cmd_check_files();
    void cmd_stop_recording();
    void cmd_run_test();

    // Restarts the run and records a test of it; with `save_to` the test is
    // saved there, without a question, when the recording ends.
    void start(const QString& save_to = QString());
    bool recording() const;
    // Before a command that restarts the run: asks whether to save what was
    // recorded; false when the user cancelled the command.
    bool end_with_question();

    // The commands' shortcuts, working anywhere in `window`, each only
    // while it is enabled.
    void install_shortcuts(QWidget& window);
    // The commands, enabled as recording allows, and a separator, before
    // `before`.
    void add_to_menu(QMenu& menu, QAction* before);

signals:
    // The run must start again on the definition (the recording hears it
    // from its start).
    void restartRun();
    // The definition's Save, asked before recording unsaved changes; the
    // recording starts only when the document is saved after it.
    void saveWanted();
    // A recording began or ended (the title says so).
    void recordingChanged();

private:
    struct Recording;
    // A letter still pending goes in first, and the run takes it.
    void settle_for_check();
    void add_screen_check();
    void show_check_added(const QString& text);
    QString suggested_test_path() const;
    // Where the recording is saved, asked starting at the suggested name;
    // empty when the user cancelled.
    QString ask_path();
    // Adds the final screen check, saves, and ends the recording (also when
    // the save failed: the failure has been shown).
    bool save(const QString& path);
    void end();

    CTerminalDialog& terminal_;
    DefinitionDocument& document_;
    StoredSettings& settings_;
    CDialogs& dialogs_;
    std::unique_ptr<Recording> recording_;
};

} // namespace formwick

// CTestRunWindow: plays a key script against the current definition and
// shows the result (Run Test).
//
// The script plays in this process on a headless terminal of its own (its
// own host on virtual time, display, fresh RAM disk and run state), on a
// player thread, beside the terminal on the desktop, which it never
// disturbs. The window shows how far the script has got and can cancel
// it; at the end it says "Passed" with the number of checks, or headlines
// the first failed check (its line and what went wrong) above the whole
// report (what was expected, what was seen, the screen as text, then what
// the player warned of) and the screen at that moment as a picture. A
// scan the terminal refused or no read took fails the test too, unless the
// script expects it. When the failed checks are of screens and files,
// "Accept New Screens" rewrites them to what this run shows, after asking.
#pragma once

#include "model/parameters.h"
#include "simulator/core/keys/key_list.h"
#include "simulator/core/runner/expectation_rewrites.h"
#include "simulator/core/runner/key_script.h"

#include <QDialog>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace formwick {

class CDialogs;

inline constexpr const char* kAcceptScreensTitle = "Accept New Screens";
// Asked before a script is rewritten; %1 the script's name, %2 how many checks.
inline constexpr const char* kAcceptScreensQuestion =
    "Change the failed screen and file checks of %1 to what this run shows?\n\n"
    "The script is saved with the new checks; its other lines stay as they are.";

class CTestRunWindow final : public QDialog {
    Q_OBJECT
public:
    // `dialogs` asks before the script is rewritten; null: message boxes of
    // the window's own.
    explicit CTestRunWindow(QWidget* parent = nullptr, CDialogs* dialogs = nullptr);
    ~CTestRunWindow() override;

    // Starts playing `script` against a copy of `definition` on `model`.
    void play(const CParameters& definition, TerminalModel model, const QString& script);
    bool running() const { return running_; }
    // Accept New Screens: asks, plays the script again collecting the lines
    // that make its failed screen and file checks hold, and saves the script
    // with them. Offered only after such a failure.
    void accept_new_screens();

signals:
    // The run is over: passed, failed, cancelled or could not start; after
    // Accept New Screens, whether the script was rewritten.
    void done(bool passed);

private:
    // What the player thread hands back at the end.
    struct Outcome {
        bool ok = false;                    // every check held
        std::string failures;               // what failed, in order
        std::vector<std::string> warnings;  // what the player warned of
        bool picture = false;               // the failed screen was saved as failed.png
        std::vector<ExpectationRewrite> rewrites; // when approving
    };
    void start_player(bool approving);
    void show_error(const QString& text);
    void on_finished(const Outcome& outcome, bool approving);
    void show_failure(const Outcome& outcome);
    void save_accepted(const Outcome& outcome);
    void cancel();
    void end_player();

    CDialogs* dialogs_;
    std::unique_ptr<CDialogs> ownDialogs_;
    QLabel* status_;
    QProgressBar* bar_;
    QPlainTextEdit* report_;
    QLabel* picture_;
    QPushButton* accept_;
    QPushButton* button_;
    std::unique_ptr<QTemporaryDir> work_;
    QString scriptPath_;
    QString scriptName_;
    KeyScript script_;
    std::shared_ptr<const CParameters> definition_;
    TerminalModel model_ = TerminalModel::KTM3300;
    int checks_ = 0;
    bool running_ = false;
    // Set by the window, read by the player before each command.
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::thread player_;
};

} // namespace formwick

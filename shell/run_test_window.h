// CTestRunWindow: plays a key script against the current definition and
// shows the result (Run Test).
//
// The script plays in this process on a headless terminal of its own (its
// own host on virtual time, display, fresh RAM disk and run state), on a
// player thread, beside the terminal on the desktop, which it never
// disturbs. The window shows how far the script has got and can cancel
// it; at the end it says "Passed" with the number of checks, or shows the
// first failed check (its line, what was expected, what was seen, the
// screen as text) with the screen at that moment as a picture.
#pragma once

#include "model/parameters.h"
#include "simulator/core/keys/key_list.h"

#include <QDialog>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace formwick {

class CTestRunWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CTestRunWindow(QWidget* parent = nullptr);
    ~CTestRunWindow() override;

    // Starts playing `script` against a copy of `definition` on `model`.
    void play(const CParameters& definition, TerminalModel model, const QString& script);
    bool running() const { return running_; }

signals:
    // The run is over: passed, failed, cancelled or could not start.
    void done(bool passed);

private:
    // What the player thread hands back at the end.
    struct Outcome {
        bool passed = false;
        std::string report;   // the warnings and failures, in order
        bool picture = false; // the failed screen was saved as failed.png
    };
    void show_error(const QString& text);
    void on_finished(const Outcome& outcome);
    void cancel();
    void end_player();

    QLabel* status_;
    QProgressBar* bar_;
    QPlainTextEdit* report_;
    QLabel* picture_;
    QPushButton* button_;
    std::unique_ptr<QTemporaryDir> work_;
    QString scriptName_;
    int checks_ = 0;
    bool running_ = false;
    // Set by the window, read by the player before each command.
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::thread player_;
};

} // namespace formwick

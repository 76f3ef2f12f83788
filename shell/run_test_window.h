// CTestRunWindow: plays a key script against the current definition and
// shows the result (Run Test).
//
// The script runs headless in formwick-cli, in a process of its own on a
// fresh RAM disk: the runtime keeps its state in globals, so a second run
// in this process would disturb the terminal on the desktop. The window
// shows how far the script has got and can cancel it; at the end it says
// "Passed" with the number of checks, or shows the first failed check (its
// line, what was expected, what was seen, the screen as text) with the
// screen at that moment as a picture.
#pragma once

#include "model/parameters.h"
#include "simulator/core/keys/key_list.h"

#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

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
    bool running() const;

    // The program that plays scripts: $FORMWICK_CLI_PROGRAM, else
    // formwick-cli beside this program or in the build tree's cli folder.
    static QString player_program();

signals:
    // The run is over: passed, failed, cancelled or could not start.
    void done(bool passed);

private:
    void show_error(const QString& text);
    void read_progress();
    void on_finished(int exitCode, QProcess::ExitStatus status);
    void cancel();

    QLabel* status_;
    QProgressBar* bar_;
    QPlainTextEdit* report_;
    QLabel* picture_;
    QPushButton* button_;
    QProcess* process_;
    std::unique_ptr<QTemporaryDir> work_;
    QString scriptName_;
    int checks_ = 0;
    bool cancelled_ = false;
    QByteArray pending_; // stdout not yet ended by a line feed
};

} // namespace formwick

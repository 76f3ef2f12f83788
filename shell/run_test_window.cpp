/*
 * Plays a recorded key script against a definition in a dialog and shows what happened. play
 * parses the script, counts its checks and copies the definition. start_player then runs the
 * simulated terminal on a std::thread in a new temporary folder. The thread reaches the window
 * only through queued calls, for progress and for on_finished. on_finished shows a pass, a cancel
 * or a failure. When a screen or file check failed, Accept New Screens plays again while
 * collecting rewrites, and if that run passes it writes the rewritten script back and shows the
 * diff.
 */
#include "shell/run_test_window.h"

#include "base/atomic_file.h"
#include "base/whole_file.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/script_rewrite.h"
#include "simulator/core/runner/simulated_run.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace formwick {

namespace {

// The player's failures, in order, apart from its warnings.
class ReportSink final : public MessageSink {
public:
    explicit ReportSink(std::ostream& report) : report_(report) {}
    // Each failure goes on its own line of the report. Once any error has arrived, failed() stays
    // true, and atEnd reads it to decide whether to keep the picture of the screen.
    void error(std::string_view message) override {
        report_ << message << "\n";
        failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    std::ostream& report_;
    bool failed_ = false;
};

// The checks Accept New Screens can rewrite.
bool rewritable(ScriptOp op) {
    // show_failure offers Accept New Screens only when the command on the failing line is one of
    // these operations.
    return op == ScriptOp::expect_screen || op == ScriptOp::expect_line || op == ScriptOp::expect_lines ||
           op == ScriptOp::expect_no_file || op == ScriptOp::expect_bytes;
}

// "line 17: expected ..." -> 17 and "expected ..."; 0 when it names no line.
int split_line(const QString& message, QString& rest) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^line (\\d+): ")).match(message);
    rest = m.hasMatch() ? message.mid(m.capturedLength()) : message;
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

CTestRunWindow::CTestRunWindow(QWidget* parent, CDialogs* dialogs)
    : QDialog(parent), dialogs_(dialogs), status_(new QLabel(this)), bar_(new QProgressBar(this)),
      report_(new QPlainTextEdit(this)), picture_(new QLabel(this)),
      accept_(new QPushButton(QString::fromLatin1(kAcceptScreensTitle), this)),
      button_(new QPushButton(QStringLiteral("Cancel"), this)) {
    // Without dialogs from the caller, the window makes and owns a CQtDialogs, so dialogs_ is
    // never null after this.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<CQtDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    setObjectName("run-test");
    setWindowTitle(QStringLiteral("Run Test"));
    status_->setObjectName("status");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar_->setObjectName("progress");
    report_->setObjectName("report");
    report_->setReadOnly(true);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long lines wrap at the window's edge; the width still holds a screen
    // row as the report prints it.
    report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The fixed font's width of 60 characters is the minimum, so a screen row printed in the
    // report fits on one line.
    report_->setMinimumWidth(report_->fontMetrics().horizontalAdvance(QString(60, 'x')));
    report_->hide();
    picture_->setObjectName("screen");
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    picture_->setToolTip(QStringLiteral("The screen when the check failed"));
    picture_->hide();
    accept_->setObjectName("accept-screens");
    accept_->setToolTip(QStringLiteral("Change the failed screen and file checks to what this run shows"));
    accept_->hide();
    button_->setObjectName("button");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(button_);
    // The report and the screen it speaks of stand side by side, so the
    // window stays low enough for a screen at 200 %.
    auto* result = new QHBoxLayout;
    result->addWidget(report_, 1);
    result->addWidget(picture_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addLayout(result, 1);
    layout->addLayout(buttons);
    connect(accept_, &QPushButton::clicked, this, &CTestRunWindow::accept_new_screens);
    // There is one button for both states: it cancels while a play runs and closes the window once
    // it has ended.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (running())
            cancel();
        else
            close();
    });
}

CTestRunWindow::~CTestRunWindow() {
    // Once the flag is set, the player's progress callback returns false, and end_player then
    // waits for the thread before its members go away.
    if (cancelled_) *cancelled_ = true;
    end_player();
}

void CTestRunWindow::end_player() {
    // joinable is false before the first play and after a join, so calling this twice, or with no
    // play, does nothing.
    if (player_.joinable()) player_.join();
}

void CTestRunWindow::show_error(const QString& text) {
    // Puts the window in its ended state: the message shown, no bar, the button reading Close, and
    // done(false) emitted.
    status_->setText(text);
    bar_->hide();
    button_->setText(QStringLiteral("Close"));
    emit done(false);
}

void CTestRunWindow::play(const CParameters& definition, TerminalModel model, const QString& script) {
    scriptPath_ = script;
    scriptName_ = QFileInfo(script).fileName();
    status_->setText(QStringLiteral("Playing %1...").arg(scriptName_));
    // A script with mistakes is refused here, with every mistake.
    KeyScript parsed;
    CollectingSink sink;
    // A script that cannot be parsed is never played. definition_ stays unset, so
    // accept_new_screens does nothing afterwards.
    if (!read_key_script_file(script.toStdString(), parsed, sink)) {
        QString text;
        for (const std::string& m : sink.messages) text += QString::fromStdString(m) + "\n";
        report_->setPlainText(text);
        report_->show();
        show_error(QStringLiteral("%1 cannot be played:").arg(scriptName_));
        return;
    }
    checks_ = 0;
    // checks_ is used only in the Passed headline. For example, commands counting 1, 0 and 2
    // checks give "ran with 3 checks".
    for (const ScriptCommand& cmd : parsed.commands) checks_ += script_op_checks(cmd.op);
    script_ = std::move(parsed);
    // The thread captures this shared copy, not the caller's object, so the caller may drop its
    // definition while the play runs.
    definition_ = std::make_shared<const CParameters>(definition);
    model_ = model;
    start_player(false);
}

void CTestRunWindow::start_player(bool approving) {
    // Each play gets a new folder, which holds its RAM disk and failed.png. show_failure later
    // reads the picture from this same folder.
    work_ = std::make_unique<QTemporaryDir>();
    if (!work_->isValid()) {
        show_error(QStringLiteral("The test cannot be played: no room for its temporary files."));
        return;
    }
    // A play before this one ends first.
    if (cancelled_) *cancelled_ = true;
    end_player();
    // The bar counts script commands, matching the done count that the progress callback reports.
    bar_->setRange(0, static_cast<int>(script_.commands.size()));
    bar_->setValue(0);
    bar_->show();
    accept_->hide();
    button_->setText(QStringLiteral("Cancel"));
    const std::filesystem::path folder = work_->path().toStdString();
    // Each play has its own flag, shared with its thread, so replacing cancelled_ for a later play
    // does not touch a thread that is still reading the old flag.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    running_ = true;
    // The player owns what it uses; it reaches the window only by posting
    // to it, and the window joins it before it goes.
    player_ = std::thread([this, script = script_, definition = definition_, cancelled, folder, model = model_,
                           approving] {
        std::ostringstream failures, warned;
        ReportSink sink(failures);
        RunContext state;
        RuntimeProbe probe(state);
        Outcome outcome;
        RunOptions options;
        options.model = model;
        options.ramdisk = folder / "RAM_DISK";
        options.warnings = &warned; // they come back with the result
        options.probe = &probe;
        options.run = &state;
        // Only an Accept New Screens run collects rewrites. An ordinary play leaves
        // options.rewrites unset.
        if (approving) options.rewrites = &outcome.rewrites;
        // Progress is posted to the window's thread as a queued call. Returning false after a
        // cancel tells the player to stop.
        options.progress = [this, cancelled](std::size_t done, std::size_t) {
            QMetaObject::invokeMethod(this, [this, done] { bar_->setValue(static_cast<int>(done)); },
                                      Qt::QueuedConnection);
            return !*cancelled;
        };
        // The screen as the failed check saw it.
        options.atEnd = [&](ScreenDump& screen) {
            std::string error;
            outcome.picture = sink.failed() && !*cancelled && screen.write_png((folder / "failed.png").string(), error);
        };
        const HeadlessResult run = run_simulated(script, [definition] { runtime_main(*definition); }, options, sink);
        outcome.ok = run.ok;
        outcome.warnings = run.warnings;
        outcome.failures = failures.str();
        // The outcome is copied into the queued call, so on_finished still has it after the
        // thread's locals are gone.
        QMetaObject::invokeMethod(this, [this, outcome, approving] { on_finished(outcome, approving); },
                                  Qt::QueuedConnection);
    });
}

void CTestRunWindow::cancel() {
    if (cancelled_) *cancelled_ = true;
}

void CTestRunWindow::on_finished(const Outcome& outcome, bool approving) {
    // The thread posts this call as its last step, so the join here only waits for the thread to
    // return.
    end_player();
    running_ = false;
    bar_->hide();
    button_->setText(QStringLiteral("Close"));
    // A cancelled play reports only that, whatever the run itself produced.
    if (cancelled_ && *cancelled_) {
        status_->setText(QStringLiteral("%1 was cancelled.").arg(scriptName_));
        emit done(false);
        return;
    }
    // A pass needs a successful run and no warnings: a warning alone fails the test.
    const bool passed = outcome.ok && outcome.warnings.empty();
    // An approving run that passed is saved with its rewrites instead of being reported as a pass.
    if (approving && passed) {
        save_accepted(outcome);
        return;
    }
    if (passed) {
        status_->setText(QStringLiteral("Passed: %1 ran with %2 checks, all as expected.").arg(scriptName_).arg(checks_));
        emit done(true);
        return;
    }
    show_failure(outcome);
    // A failed approving run keeps the failure headline, after an explanation of why nothing was
    // accepted.
    if (approving)
        status_->setText(QStringLiteral("The new screens were not accepted: not every failure of %1 is of a screen "
                                        "or file check. %2")
                             .arg(scriptName_, status_->text()));
    emit done(false);
}

// The failed check (else the first warning) in the headline, the whole
// report below it, wrapped, and the screen as the check saw it.
void CTestRunWindow::show_failure(const Outcome& outcome) {
    const QString failures = QString::fromStdString(outcome.failures).trimmed();
    QString report = failures;
    if (!outcome.warnings.empty()) {
        // The warnings follow the failures under their own heading, or stand alone when there are
        // no failures.
        report += failures.isEmpty() ? QString() : QStringLiteral("\n\nThe player warned:\n");
        for (const std::string& w : outcome.warnings) report += QString::fromStdString(w) + "\n";
        report += QStringLiteral("\nA script that expects this says so on a line after the SCAN: "
                                 "EXPECT SCAN REFUSED or EXPECT SCAN NOT READ.");
    }
    // The headline comes from the first failure line, or from the first warning when no failure
    // was written.
    const QString first = failures.isEmpty() ? QString::fromStdString(outcome.warnings.front())
                                             : failures.section(QLatin1Char('\n'), 0, 0);
    QString what;
    const int line = split_line(first, what);
    status_->setText(line > 0 ? QStringLiteral("Failed at line %1 of %2: %3").arg(line).arg(scriptName_, what)
                              : QStringLiteral("%1 failed: %2").arg(scriptName_, what));
    report_->setPlainText(report.trimmed());
    report_->show();
    picture_->hide();
    QPixmap picture;
    // The picture is shown only for a failure with a line that atEnd saved. A picture that will
    // not load is simply left hidden.
    if (!failures.isEmpty() && line > 0 && outcome.picture &&
        picture.load(QDir(work_->path()).filePath(QStringLiteral("failed.png")))) {
        picture_->setPixmap(picture);
        // The label is sized to the picture plus its frame on each side.
        picture_->setFixedSize(picture.size() + QSize(2, 2) * picture_->frameWidth());
        picture_->show();
    }
    // Offered when what failed is a screen or file check: the run again
    // tells whether every failure is.
    const auto failed = std::find_if(script_.commands.begin(), script_.commands.end(),
                                     [line](const ScriptCommand& c) { return c.line == line; });
    // A headline with no line number matches no command, so the button stays hidden.
    accept_->setVisible(!failures.isEmpty() && failed != script_.commands.end() && rewritable(failed->op));
    adjustSize();
}

void CTestRunWindow::accept_new_screens() {
    // Nothing happens while a play runs, or when the script never parsed.
    if (running_ || !definition_) return;
    if (dialogs_->question(this, QString::fromLatin1(kAcceptScreensTitle),
                           QString::fromLatin1(kAcceptScreensQuestion).arg(scriptName_)) != DialogAnswer::Yes)
        return;
    status_->setText(QStringLiteral("Playing %1 again to take its new screens...").arg(scriptName_));
    start_player(true);
}

void CTestRunWindow::save_accepted(const Outcome& outcome) {
    std::string text, why;
    const std::filesystem::path path = scriptPath_.toStdString();
    FileResult written;
    std::string updated;
    // why keeps the read error when reading fails, and takes the write error otherwise. An empty
    // why means the script was replaced.
    if (read_whole_file(path, text, why)) {
        updated = apply_rewrites(text, outcome.rewrites);
        written = replace_file(path, updated);
        why = written.why;
    }
    if (!why.empty()) {
        dialogs_->error(this, QStringLiteral("%1 cannot be saved: %2").arg(scriptPath_, QString::fromStdString(why)));
        status_->setText(QStringLiteral("The new screens were not saved."));
        emit done(false);
        return;
    }
    status_->setText(QStringLiteral("Accepted: %1 now expects the screens and files this run showed.").arg(scriptName_));
    // The report shows what changed in the script, as a unified diff of the old text against the
    // new.
    report_->setPlainText(QString::fromStdString(unified_diff(text, updated, scriptName_.toStdString())));
    report_->show();
    picture_->hide();
    // The script as saved, for another run or another acceptance.
    KeyScript again;
    CollectingSink sink;
    // The saved script is read again so later plays and acceptances use its new lines. If it
    // cannot be read, the old script_ stays.
    if (read_key_script_file(path, again, sink)) script_ = std::move(again);
    adjustSize();
    emit done(true);
}

} // namespace formwick

#include "shell/run_test_window.h"

#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/simulated_run.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <sstream>

namespace formwick {

namespace {

// The player's failures go into the same report as its warnings, in order.
class ReportSink final : public MessageSink {
public:
    explicit ReportSink(std::ostream& report) : report_(report) {}
    void error(std::string_view message) override {
        report_ << message << "\n";
        failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    std::ostream& report_;
    bool failed_ = false;
};

} // namespace

CTestRunWindow::CTestRunWindow(QWidget* parent)
    : QDialog(parent), status_(new QLabel(this)), bar_(new QProgressBar(this)), report_(new QPlainTextEdit(this)),
      picture_(new QLabel(this)), button_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName("run-test");
    setWindowTitle(QStringLiteral("Run Test"));
    status_->setObjectName("status");
    status_->setWordWrap(true);
    bar_->setObjectName("progress");
    report_->setObjectName("report");
    report_->setReadOnly(true);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setMinimumWidth(report_->fontMetrics().horizontalAdvance(QString(84, 'x')));
    report_->hide();
    picture_->setObjectName("screen");
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    picture_->setToolTip(QStringLiteral("The screen when the check failed"));
    picture_->hide();
    button_->setObjectName("button");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(report_, 1);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addWidget(button_, 0, Qt::AlignRight);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (running())
            cancel();
        else
            close();
    });
}

CTestRunWindow::~CTestRunWindow() {
    if (cancelled_) *cancelled_ = true;
    end_player();
}

void CTestRunWindow::end_player() {
    if (player_.joinable()) player_.join();
}

void CTestRunWindow::show_error(const QString& text) {
    status_->setText(text);
    bar_->hide();
    button_->setText(QStringLiteral("Close"));
    emit done(false);
}

void CTestRunWindow::play(const CParameters& definition, TerminalModel model, const QString& script) {
    scriptName_ = QFileInfo(script).fileName();
    status_->setText(QStringLiteral("Playing %1...").arg(scriptName_));
    // A script with mistakes is refused here, with every mistake.
    KeyScript parsed;
    CollectingSink sink;
    if (!read_key_script_file(script.toStdString(), parsed, sink)) {
        QString text;
        for (const std::string& m : sink.messages) text += QString::fromStdString(m) + "\n";
        report_->setPlainText(text);
        report_->show();
        show_error(QStringLiteral("%1 cannot be played:").arg(scriptName_));
        return;
    }
    checks_ = 0;
    for (const ScriptCommand& cmd : parsed.commands) checks_ += script_op_checks(cmd.op);
    bar_->setRange(0, static_cast<int>(parsed.commands.size()));

    work_ = std::make_unique<QTemporaryDir>();
    if (!work_->isValid()) {
        show_error(QStringLiteral("The test cannot be played: no room for its temporary files."));
        return;
    }
    // A play before this one ends first.
    if (cancelled_) *cancelled_ = true;
    end_player();
    const std::filesystem::path folder = work_->path().toStdString();
    auto definitionCopy = std::make_shared<const CParameters>(definition);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    running_ = true;
    // The player owns what it uses; it reaches the window only by posting
    // to it, and the window joins it before it goes.
    player_ = std::thread([this, parsed = std::move(parsed), definitionCopy, cancelled, folder, model] {
        std::ostringstream report;
        ReportSink sink(report);
        RunContext state;
        RuntimeProbe probe(state);
        RunOptions options;
        options.model = model;
        options.ramdisk = folder / "RAM_DISK";
        options.warnings = &report;
        options.probe = &probe;
        options.run = &state;
        options.progress = [this, cancelled](std::size_t done, std::size_t) {
            QMetaObject::invokeMethod(this, [this, done] { bar_->setValue(static_cast<int>(done)); },
                                      Qt::QueuedConnection);
            return !*cancelled;
        };
        Outcome outcome;
        // The screen as the failed check saw it.
        options.atEnd = [&](ScreenDump& screen) {
            std::string error;
            outcome.picture = sink.failed() && !*cancelled && screen.write_png((folder / "failed.png").string(), error);
        };
        outcome.passed = run_simulated(parsed, [definitionCopy] { runtime_main(*definitionCopy); }, options, sink).ok;
        outcome.report = report.str();
        QMetaObject::invokeMethod(this, [this, outcome] { on_finished(outcome); }, Qt::QueuedConnection);
    });
}

void CTestRunWindow::cancel() {
    if (cancelled_) *cancelled_ = true;
}

void CTestRunWindow::on_finished(const Outcome& outcome) {
    end_player();
    running_ = false;
    bar_->hide();
    button_->setText(QStringLiteral("Close"));
    if (cancelled_ && *cancelled_) {
        status_->setText(QStringLiteral("%1 was cancelled.").arg(scriptName_));
        emit done(false);
        return;
    }
    if (outcome.passed) {
        status_->setText(QStringLiteral("Passed: %1 ran with %2 checks, all as expected.").arg(scriptName_).arg(checks_));
        emit done(true);
        return;
    }
    const QString errors = QString::fromStdString(outcome.report).trimmed();
    const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("line (\\d+): ")).match(errors);
    status_->setText(line.hasMatch() ? QStringLiteral("Failed at line %1 of %2:").arg(line.captured(1), scriptName_)
                                     : QStringLiteral("%1 failed:").arg(scriptName_));
    report_->setPlainText(errors);
    report_->show();
    QPixmap picture;
    if (line.hasMatch() && outcome.picture && picture.load(QDir(work_->path()).filePath(QStringLiteral("failed.png")))) {
        picture_->setPixmap(picture);
        picture_->setFixedSize(picture.size() + QSize(2, 2) * picture_->frameWidth());
        picture_->show();
    }
    adjustSize();
    emit done(false);
}

} // namespace formwick

#include "shell/run_test_window.h"

#include "appfile/definition_json.h"
#include "simulator/core/runner/key_script_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace formwick {

CTestRunWindow::CTestRunWindow(QWidget* parent)
    : QDialog(parent), status_(new QLabel(this)), bar_(new QProgressBar(this)), report_(new QPlainTextEdit(this)),
      picture_(new QLabel(this)), button_(new QPushButton(QStringLiteral("Cancel"), this)),
      process_(new QProcess(this)) {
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
    connect(process_, &QProcess::readyReadStandardOutput, this, &CTestRunWindow::read_progress);
    connect(process_, &QProcess::finished, this, &CTestRunWindow::on_finished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            show_error(QStringLiteral("The test cannot be played: %1 does not start.").arg(process_->program()));
    });
}

CTestRunWindow::~CTestRunWindow() {
    if (running()) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

QString CTestRunWindow::player_program() {
    const QString named = qEnvironmentVariable("FORMWICK_CLI_PROGRAM");
    if (!named.isEmpty()) return named;
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath("formwick-cli"), here.filePath("../cli/formwick-cli")})
        if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).absoluteFilePath();
    return QStringLiteral("formwick-cli");
}

bool CTestRunWindow::running() const { return process_->state() != QProcess::NotRunning; }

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
    std::string json;
    const QString definitionPath = QDir(work_->path()).filePath("definition.json");
    QFile file(definitionPath);
    if (!work_->isValid() || !definition_to_json(definition, json, sink) || !file.open(QIODevice::WriteOnly) ||
        file.write(json.data(), static_cast<qint64>(json.size())) != static_cast<qint64>(json.size())) {
        show_error(QStringLiteral("The test cannot be played: no room for its temporary files."));
        return;
    }
    file.close();
    process_->start(player_program(), {"run", definitionPath, "--script", script, "--model", model_name(model),
                                       "--ramdisk", QDir(work_->path()).filePath("RAM_DISK"), "--png",
                                       QDir(work_->path()).filePath("screens"), "--progress"});
}

void CTestRunWindow::read_progress() {
    pending_ += process_->readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QList<QByteArray> words = pending_.left(end).split(' ');
        pending_.remove(0, end + 1);
        if (words.size() == 3 && words[0] == "progress") bar_->setValue(words[1].toInt());
    }
}

void CTestRunWindow::cancel() {
    cancelled_ = true;
    process_->kill();
}

void CTestRunWindow::on_finished(int exitCode, QProcess::ExitStatus status) {
    read_progress();
    bar_->hide();
    button_->setText(QStringLiteral("Close"));
    if (cancelled_) {
        status_->setText(QStringLiteral("%1 was cancelled.").arg(scriptName_));
        emit done(false);
        return;
    }
    if (status == QProcess::NormalExit && exitCode == 0) {
        status_->setText(QStringLiteral("Passed: %1 ran with %2 checks, all as expected.").arg(scriptName_).arg(checks_));
        emit done(true);
        return;
    }
    const QString errors = QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
    const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("line (\\d+): ")).match(errors);
    status_->setText(line.hasMatch() ? QStringLiteral("Failed at line %1 of %2:").arg(line.captured(1), scriptName_)
                                     : QStringLiteral("%1 failed:").arg(scriptName_));
    report_->setPlainText(errors);
    report_->show();
    const QString shot = QDir(work_->path()).filePath(QStringLiteral("screens/failed-line%1.png").arg(line.captured(1)));
    QPixmap picture;
    if (line.hasMatch() && picture.load(shot)) {
        picture_->setPixmap(picture);
        picture_->setFixedSize(picture.size() + QSize(2, 2) * picture_->frameWidth());
        picture_->show();
    }
    adjustSize();
    emit done(false);
}

} // namespace formwick

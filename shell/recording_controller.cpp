#include "shell/recording_controller.h"

#include "shell/definition_document.h"
#include "shell/main_window_title.h"
#include "shell/run_test_window.h"
#include "shell/stored_settings.h"
#include "simulator/core/runner/recording_in_progress.h"
#include "simulator/core/runner/stat_display_screen.h"
#include "simulator/window/display_widget.h"
#include "simulator/window/terminal_dialog.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace formwick {

struct RecordingController::Recording {
    std::unique_ptr<TestRecording> test;
    QString saveTo;              // saved here when the window closes, without a question (--record)
    QPointer<QLabel> mark;       // the mark on the face while it records
    QPointer<QLabel> checkAdded; // "Screen check N added", for a moment
    int screenChecks = 0;        // added by the user so far
};

namespace {

struct TestCommand {
    const char* id;
    const char* text;
    const char* shortcut; // empty: none
    void (RecordingController::*command)();
    bool whileRecording; // enabled only while recording (else only while not)
    char mnemonic;       // the letter underlined in the menu
};

constexpr TestCommand kTestCommands[] = {
    {"record-test", "Record Test", "Ctrl+R", &RecordingController::cmd_record_test, false, 'R'},
    {"check-screen", "Check Screen", "Ctrl+K", &RecordingController::cmd_check_screen, true, 'k'},
    {"check-files", "Check Files", "", &RecordingController::cmd_check_files, true, 'C'},
    {"stop-recording", "Stop Recording", "", &RecordingController::cmd_stop_recording, true, 'p'},
    {"run-test", "Run Test...", "Ctrl+Shift+R", &RecordingController::cmd_run_test, false, 'u'},
};

// How long "Screen check N added" stays on the face.
constexpr int kCheckAddedMs = 2000;

// How long the window waits for the run to take a key committed before a check.
constexpr auto kSettleLimit = std::chrono::milliseconds(2000);

// How long a recording waits for the run before it to end: it starts on the
// RAM disk as that run left it.
constexpr auto kEndLimit = std::chrono::milliseconds(2000);

} // namespace

RecordingController::RecordingController(const CommandContext& context, QObject* parent)
    : QObject(parent), terminal_(context.terminal), document_(context.document), settings_(context.settings),
      dialogs_(context.dialogs) {}

RecordingController::~RecordingController() = default;

bool RecordingController::recording() const { return recording_ && recording_->test; }

void RecordingController::install_shortcuts(QWidget& window) {
    for (const TestCommand& c : kTestCommands) {
        if (!*c.shortcut) continue;
        auto* a = new QAction(QString::fromLatin1(c.text), &window);
        a->setObjectName(QString::fromLatin1(c.id) + "-shortcut");
        a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        const auto command = c.command;
        const bool whileRecording = c.whileRecording;
        connect(a, &QAction::triggered, this, [this, command, whileRecording] {
            if (recording() == whileRecording) (this->*command)();
        });
        window.addAction(a);
    }
}

void RecordingController::add_to_menu(QMenu& menu, QAction* before) {
    for (const TestCommand& c : kTestCommands) {
        auto* a = new QAction(with_mnemonic(QString::fromLatin1(c.text), c.mnemonic), &menu);
        a->setObjectName(QString::fromLatin1(c.id));
        if (*c.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        a->setEnabled(recording() == c.whileRecording);
        connect(a, &QAction::triggered, this, c.command);
        menu.insertAction(before, a);
    }
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    menu.insertAction(before, separator);
}

// ------------------------------------------------------------ recording
// A definition with unsaved changes is offered to be saved first: the
// test names the file, and plays what is on disk.
void RecordingController::cmd_record_test() {
    if (recording()) return;
    if (document_.dirty()) {
        switch (dialogs_.question(&terminal_, QStringLiteral("Record Test"),
                                  QString::fromLatin1(kSaveBeforeRecordingQuestion))) {
        case DialogAnswer::Cancel: return;
        case DialogAnswer::No: break;
        case DialogAnswer::Yes:
            emit saveWanted();
            if (document_.dirty()) return; // the save was cancelled or failed
            break;
        }
    }
    start();
}

void RecordingController::start(const QString& save_to) {
    if (recording() || !terminal_.has_skin()) return;
    TerminalSession& session = terminal_.session();
    session.stop();
    session.wait_ended(kEndLimit); // the RAM disk as the last run left it
    const QString definition = document_.file().path;
    RecordingStart start;
    start.definition = QFileInfo(definition).fileName().toStdString();
    start.definitionPath = definition.toStdString();
    start.model = terminal_.model();
    session.host().calendar().get_date(start.date);
    session.host().calendar().get_time(start.time);
    start.alpha = session.host().alpha_mode();
    recording_ = std::make_unique<Recording>();
    recording_->test = std::make_unique<TestRecording>(start, session.ramdisk_folder());
    recording_->saveTo = save_to;
    session.set_input_listener(recording_->test->recorder());
    emit restartRun();

    auto* mark = new QLabel(QString::fromUtf8(kRecordingMarkText), &terminal_);
    mark->setObjectName("recording-mark");
    mark->setStyleSheet("QLabel { color: white; background: #c00000; border-radius: 4px; padding: 1px 5px; "
                        "font-weight: bold; }");
    mark->adjustSize();
    // Above the display's right edge, clear of the LED and the keys.
    const DisplayWidget* display = terminal_.display_widget();
    const QRect area = display ? display->geometry() : QRect(0, mark->height() * 2, terminal_.width(), 0);
    mark->move(area.right() - mark->width(), std::max(0, area.top() - mark->height() - 6 * terminal_.zoom() / 100));
    mark->show();
    recording_->mark = mark;
    emit recordingChanged();
}

void RecordingController::settle_for_check() {
    TerminalSession& session = terminal_.session();
    session.host().commit_pending_letter();
    if (!session.barcode_waiting()) session.wait_waiting(kSettleLimit); // the barcode dialog waits for the user
}

void RecordingController::cmd_check_screen() {
    if (!recording()) return;
    add_screen_check();
    show_check_added(QStringLiteral("Screen check %1 added").arg(++recording_->screenChecks));
}

void RecordingController::add_screen_check() {
    settle_for_check();
    StatDisplayScreen screen(terminal_.session().display());
    recording_->test->check_screen(screen.readings()[0]);
}

// Briefly under the display, as the REC mark shows above it that the
// window records.
void RecordingController::show_check_added(const QString& text) {
    delete recording_->checkAdded;
    auto* label = new QLabel(text, &terminal_);
    label->setObjectName("check-added");
    label->setStyleSheet("QLabel { color: white; background: #1f6f2f; border-radius: 4px; padding: 1px 5px; "
                         "font-weight: bold; }");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    const DisplayWidget* display = terminal_.display_widget();
    const QRect area = display ? display->geometry() : terminal_.rect();
    label->move(area.center().x() - label->width() / 2,
                std::min(terminal_.height() - label->height(), area.bottom() + 4 * terminal_.zoom() / 100));
    label->show();
    recording_->checkAdded = label;
    QTimer::singleShot(kCheckAddedMs, label, &QObject::deleteLater);
}

void RecordingController::cmd_check_files() {
    if (!recording()) return;
    settle_for_check();
    if (!recording_->test->check_files())
        dialogs_.information(&terminal_, QStringLiteral("Check Files"), QString::fromLatin1(kNoFileChanged));
}

// The suggested name: "<definition>-test<N>.keys" beside the definition
// ("stock-test1.keys" beside "stock.fwk.json"; else in the last folder
// used), with the first free N.
QString RecordingController::suggested_test_path() const {
    const QFileInfo definition(document_.file().path);
    const QString folder = definition.fileName().isEmpty() ? document_.folder() : definition.absolutePath();
    const QString stem = definition.fileName().isEmpty() ? document_.name() : definition_stem(definition.filePath());
    return QString::fromStdString(next_test_path(folder.toStdString(), stem.toStdString()).string());
}

// A name without extension gets ".keys"; the folder is remembered.
QString RecordingController::ask_path() {
    QString path = dialogs_.saveFileName(&terminal_, QStringLiteral("Stop Recording"),
                                         QString::fromLatin1(kKeyScriptFilter), suggested_test_path());
    if (path.isEmpty()) return path;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".keys");
    settings_.set_last_folder_of(path);
    return path;
}

void RecordingController::cmd_stop_recording() {
    if (!recording()) return;
    const QString path = ask_path();
    if (path.isEmpty()) return; // still recording: nothing is lost
    save(path);
}

bool RecordingController::save(const QString& path) {
    add_screen_check();
    std::string error;
    const bool saved = recording_->test->save(path.toStdString(), error);
    if (!saved) dialogs_.error(&terminal_, QString::fromStdString(error));
    const bool told = !recording_->saveTo.isEmpty(); // a start with --record asks nothing
    end();
    const QString definition = document_.file().path;
    if (saved && !told && document_.dirty()) {
        const QString file = definition.isEmpty() ? QStringLiteral("the definition")
                                                  : u'"' + QFileInfo(definition).fileName() + u'"';
        dialogs_.information(&terminal_, QStringLiteral("Stop Recording"),
                             QString::fromLatin1(kSavedAgainstUnsavedText).arg(file));
    }
    return saved;
}

void RecordingController::end() {
    terminal_.session().set_input_listener(nullptr);
    if (recording_ && recording_->mark) delete recording_->mark;
    if (recording_ && recording_->checkAdded) delete recording_->checkAdded;
    recording_.reset();
    emit recordingChanged();
}

bool RecordingController::end_with_question() {
    if (!recording()) return true;
    if (!recording_->saveTo.isEmpty()) {
        save(recording_->saveTo);
        return true;
    }
    switch (dialogs_.question(&terminal_, QString::fromLatin1(kMainWindowTitle),
                              QString::fromLatin1(kSaveRecordingQuestion))) {
    case DialogAnswer::Cancel: return false;
    case DialogAnswer::No: end(); return true;
    case DialogAnswer::Yes: break;
    }
    const QString path = ask_path();
    if (path.isEmpty()) return false;
    return save(path);
}

// ------------------------------------------------------------ playing
void RecordingController::cmd_run_test() {
    const QString path = dialogs_.openFileName(&terminal_, QStringLiteral("Run Test"),
                                               QString::fromLatin1(kKeyScriptFilter), document_.folder());
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);
    auto* window = new CTestRunWindow(&terminal_, &dialogs_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->play(document_.definition(), terminal_.model(), path);
}

} // namespace formwick

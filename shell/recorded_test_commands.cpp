// The main window's test commands: Record Test, Check Screen, Check Files,
// Stop Recording and Run Test. A recording restarts the run and hears its
// input through the session; the checks read the screen and the RAM disk
// as they are when asked. Run Test plays a script in a window of its own.
#include "shell/main_window.h"
#include "shell/recorded_test_commands.h"
#include "shell/run_test_window.h"
#include "simulator/core/runner/stat_display_screen.h"
#include "simulator/window/display_widget.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace formwick {

namespace {

struct TestCommand {
    const char* id;
    const char* text;
    const char* shortcut; // empty: none
    void (CFormwickDlg::*command)();
    bool whileRecording;  // enabled only while recording (else only while not)
    char mnemonic;        // the letter underlined in the menu
};

constexpr TestCommand kTestCommands[] = {
    {"record-test", "Record Test", "Ctrl+R", &CFormwickDlg::cmd_record_test, false, 'R'},
    {"check-screen", "Check Screen", "Ctrl+K", &CFormwickDlg::cmd_check_screen, true, 'k'},
    {"check-files", "Check Files", "", &CFormwickDlg::cmd_check_files, true, 'C'},
    {"stop-recording", "Stop Recording", "", &CFormwickDlg::cmd_stop_recording, true, 'p'},
    {"run-test", "Run Test...", "Ctrl+Shift+R", &CFormwickDlg::cmd_run_test, false, 'u'},
};

// How long "Screen check N added" stays on the face.
constexpr int kCheckAddedMs = 2000;

// How long the window waits for the run to take a key committed before a check.
constexpr auto kSettleLimit = std::chrono::milliseconds(2000);

// Where the recording is saved, asked starting at `suggested`; a name
// without extension gets ".keys". Empty when the user cancelled.
QString ask_recording_path(CDialogs& dialogs, QWidget* parent, const QString& suggested) {
    QString path = dialogs.saveFileName(parent, QStringLiteral("Stop Recording"), QString::fromLatin1(kKeyScriptFilter),
                                        suggested);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".keys");
    return path;
}

} // namespace

// The definition's file, for the header of a test and where it is saved.
// One place, so it follows wherever the window keeps its current file.
QString CFormwickDlg::test_definition_file() const { return document_.file().path; }

bool CFormwickDlg::recording() const { return testRecording_ && testRecording_->test; }

void CFormwickDlg::install_test_shortcuts() {
    for (const TestCommand& c : kTestCommands) {
        if (!*c.shortcut) continue;
        auto* a = new QAction(QString::fromLatin1(c.text), this);
        a->setObjectName(QString::fromLatin1(c.id) + "-shortcut");
        a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        const auto command = c.command;
        const bool whileRecording = c.whileRecording;
        connect(a, &QAction::triggered, this, [this, command, whileRecording] {
            if (recording() == whileRecording) (this->*command)();
        });
        addAction(a);
    }
}

void CFormwickDlg::add_test_commands(QMenu& menu, QAction* before) {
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
void CFormwickDlg::cmd_record_test() {
    if (recording()) return;
    if (document_.dirty()) {
        switch (dialogs_.question(this, QStringLiteral("Record Test"), QString::fromLatin1(kSaveBeforeRecordingQuestion))) {
        case DialogAnswer::Cancel: return;
        case DialogAnswer::No: break;
        case DialogAnswer::Yes:
            cmd_save();
            if (document_.dirty()) return; // the save was cancelled or failed
            break;
        }
    }
    start_recording();
}

void CFormwickDlg::start_recording(const QString& save_to) {
    if (recording() || !has_skin()) return;
    session().stop();
    session().wait_ended(std::chrono::milliseconds(2000)); // the RAM disk as the last run left it
    RecordingStart start;
    start.definition = QFileInfo(test_definition_file()).fileName().toStdString();
    start.definitionPath = test_definition_file().toStdString();
    start.model = model();
    session().host().calendar().get_date(start.date);
    session().host().calendar().get_time(start.time);
    start.alpha = session().host().alpha_mode();
    testRecording_ = std::make_unique<WindowTestRecording>();
    testRecording_->test = std::make_unique<TestRecording>(start, session().ramdisk_folder());
    testRecording_->saveTo = save_to;
    session().set_input_listener(testRecording_->test->recorder());
    restart_run();

    auto* mark = new QLabel(QString::fromUtf8(kRecordingMarkText), this);
    mark->setObjectName("recording-mark");
    mark->setStyleSheet("QLabel { color: white; background: #c00000; border-radius: 4px; padding: 1px 5px; "
                        "font-weight: bold; }");
    mark->adjustSize();
    // Above the display's right edge, clear of the LED and the keys.
    const QRect display = display_widget() ? display_widget()->geometry() : QRect(0, mark->height() * 2, width(), 0);
    mark->move(display.right() - mark->width(), std::max(0, display.top() - mark->height() - 6 * zoom() / 100));
    mark->show();
    testRecording_->mark = mark;
    update_title();
}

// A letter still pending goes in first, and the run takes it, so a check
// sees the screen as it will be.
void CFormwickDlg::settle_for_check() {
    session().host().commit_pending_letter();
    if (!session().barcode_waiting()) session().wait_waiting(kSettleLimit); // the barcode dialog waits for the user
}

void CFormwickDlg::cmd_check_screen() {
    if (!recording()) return;
    add_screen_check();
    show_check_added(QStringLiteral("Screen check %1 added").arg(++testRecording_->screenChecks));
}

void CFormwickDlg::add_screen_check() {
    settle_for_check();
    StatDisplayScreen screen(session().display());
    testRecording_->test->check_screen(screen.readings()[0]);
}

// Briefly under the display, as the REC mark shows above it that the
// window records.
void CFormwickDlg::show_check_added(const QString& text) {
    delete testRecording_->checkAdded;
    auto* label = new QLabel(text, this);
    label->setObjectName("check-added");
    label->setStyleSheet("QLabel { color: white; background: #1f6f2f; border-radius: 4px; padding: 1px 5px; "
                         "font-weight: bold; }");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    const QRect display = display_widget() ? display_widget()->geometry() : rect();
    label->move(display.center().x() - label->width() / 2,
                std::min(height() - label->height(), display.bottom() + 4 * zoom() / 100));
    label->show();
    testRecording_->checkAdded = label;
    QTimer::singleShot(kCheckAddedMs, label, &QObject::deleteLater);
}

void CFormwickDlg::cmd_check_files() {
    if (!recording()) return;
    settle_for_check();
    if (!testRecording_->test->check_files())
        dialogs_.information(this, QStringLiteral("Check Files"), QString::fromLatin1(kNoFileChanged));
}

// The suggested name: "<definition>-test<N>.keys" beside the definition
// ("stock-test1.keys" beside "stock.fwk.json"; else in the last folder
// used), with the first free N.
QString CFormwickDlg::suggested_test_path() const {
    const QFileInfo definition(test_definition_file());
    const QString folder = definition.fileName().isEmpty() ? dialog_folder() : definition.absolutePath();
    const QString stem = definition.fileName().isEmpty() ? document_.name() : definition_stem(definition.filePath());
    return QString::fromStdString(next_test_path(folder.toStdString(), stem.toStdString()).string());
}

void CFormwickDlg::cmd_stop_recording() {
    if (!recording()) return;
    const QString path = ask_recording_path(dialogs_, this, suggested_test_path());
    if (path.isEmpty()) return; // still recording: nothing is lost
    settings_.set_last_folder_of(path);
    save_recording(path);
}

// Adds the final screen check, saves, and ends the recording (also when the
// save failed: the failure has been shown).
bool CFormwickDlg::save_recording(const QString& path) {
    add_screen_check();
    std::string error;
    const bool saved = testRecording_->test->save(path.toStdString(), error);
    if (!saved) dialogs_.error(this, QString::fromStdString(error));
    const bool told = !testRecording_->saveTo.isEmpty(); // a start with --record asks nothing
    end_recording();
    if (saved && !told && document_.dirty()) {
        const QString file = test_definition_file().isEmpty() ? QStringLiteral("the definition")
                                                              : u'"' + QFileInfo(test_definition_file()).fileName() + u'"';
        dialogs_.information(this, QStringLiteral("Stop Recording"), QString::fromLatin1(kSavedAgainstUnsavedText).arg(file));
    }
    return saved;
}

void CFormwickDlg::end_recording() {
    session().set_input_listener(nullptr);
    if (testRecording_ && testRecording_->mark) delete testRecording_->mark;
    if (testRecording_ && testRecording_->checkAdded) delete testRecording_->checkAdded;
    testRecording_.reset();
    update_title();
}

bool CFormwickDlg::end_recording_with_question() {
    if (!recording()) return true;
    if (!testRecording_->saveTo.isEmpty()) {
        save_recording(testRecording_->saveTo);
        return true;
    }
    switch (dialogs_.question(this, QString::fromLatin1(kMainWindowTitle), QString::fromLatin1(kSaveRecordingQuestion))) {
    case DialogAnswer::Cancel: return false;
    case DialogAnswer::No: end_recording(); return true;
    case DialogAnswer::Yes: break;
    }
    const QString path = ask_recording_path(dialogs_, this, suggested_test_path());
    if (path.isEmpty()) return false;
    settings_.set_last_folder_of(path);
    return save_recording(path);
}

// ------------------------------------------------------------ playing
void CFormwickDlg::cmd_run_test() {
    const QString path = dialogs_.openFileName(this, QStringLiteral("Run Test"), QString::fromLatin1(kKeyScriptFilter),
                                               dialog_folder());
    if (path.isEmpty()) return;
    settings_.set_last_folder_of(path);
    auto* window = new CTestRunWindow(this, &dialogs_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->play(definition_, model(), path);
}

} // namespace formwick

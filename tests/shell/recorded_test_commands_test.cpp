// The main window's test commands offscreen: recording a test while the
// terminal is used (from the PC keyboard), its checks, saving it, the
// question when a command ends a recording, and playing tests back in the
// window and with formwick-cli.
#include "appfile/definition_json.h"
#include "runtime/services/keys.h"
#include "shell/recording_controller.h"
#include "shell/run_test_window.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;
using namespace std::chrono_literals;

namespace {

// Exit code and standard error of one run of the command-line tool, as the tests that play a saved
// script read them.
struct CliResult {
    int status = -1;
    QString err;
};

// Starts the program named by FORMWICK_CLI with "run" put before the given arguments, waits up to
// 60 seconds for it to finish, then returns its exit code and its standard error decoded as local
// 8-bit text.
CliResult cli_run(const QStringList& args) {
    QProcess cli;
    cli.start(QStringLiteral(FORMWICK_CLI), QStringList{"run"} + args);
    cli.waitForFinished(60000);
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardError())};
}

} // namespace

// Each slot starts from f.reset() and ends with f.close(). The scripted dialogs in the fixture
// answer from f.dialogs->answers and f.dialogs->fileNames, and they log every dialog in
// f.dialogs->shown, which is what most checks here read back.
class TestCommandsTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // The example application, with Articles.txt on the RAM disk.
    void open_window() {
        // Both steps are wrapped in QVERIFY, so a slot stops here if the example cannot be set up
        // or the KTM3300 window cannot open.
        QVERIFY(f.use_stock_example(QStringLiteral(FORMWICK_EXAMPLES)));
        QVERIFY(f.open_window(setting_of_model(TerminalModel::KTM3300)));
        // The window believes it was started with stock.json in the fixture folder. Saved tests,
        // their "-files" folder and suggested names are placed beside that path.
        f.window->started_with(f.path("stock.json"), DefinitionFormat::Json);
    }

    // Types on the PC keyboard once the run waits for a key.
    void type(const QString& keys) {
        // Before each character, the test waits up to 20 s for the session to wait for a key, so
        // no key is sent ahead of the run. Only Latin-1 characters can be typed this way; the
        // callers type digits.
        for (QChar c : keys) {
            QVERIFY(f.window->session().wait_waiting(20000ms));
            QTest::keyClick(f.window.get(), c.toLatin1());
        }
    }
    // The same wait, for one named key such as Return or Down.
    void key(Qt::Key k) {
        QVERIFY(f.window->session().wait_waiting(20000ms));
        QTest::keyClick(f.window.get(), k);
    }

    // Records: the main menu, Count stock, an article typed, its quantity;
    // the screen and the files checked on the way. Saved to `saved`.
    void record_a_count(const QString& saved) {
        open_window();
        // The recording starts before the start-up screen shows. Every key and check after this
        // goes into the script.
        f.window->recorder().cmd_record_test();
        QVERIFY(f.window->recorder().recording());
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Stock taking"), 30000);
        key(Qt::Key_Return); // past the start-up screen
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Input"), 30000);
        key(Qt::Key_Return); // Input
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("1 Count stock"), 30000);
        // A screen check taken while the menu shows "1 Count stock".
        f.window->recorder().cmd_check_screen();
        key(Qt::Key_Return); // Count stock
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Article:"), 30000);
        // This article number, followed by ENTER, is what the saved script is later searched for.
        type("8712345678913");
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Quantity:"), 30000);
        // Taken at the quantity prompt, this check becomes the EXPECT SCREEN "Quantity:" line that
        // the changed definition later fails.
        f.window->recorder().cmd_check_screen();
        type("12");
        key(Qt::Key_Return);
        // Counts.txt appears only after the quantity is entered. Waiting for it makes the file
        // check record the line "8712345678913;000012".
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f.path("RAM_DISK/Counts.txt")), 30000);
        f.window->recorder().cmd_check_files();
        // The scripted save dialog answers with `saved` when Stop Recording asks where to save.
        f.dialogs->fileNames = {saved};
        f.window->recorder().cmd_stop_recording();
        QVERIFY(!f.window->recorder().recording());
        // After stopping, the title no longer says "(recording)" but keeps the unsaved mark.
        QCOMPARE(f.window->windowTitle(), QStringLiteral("stock.json[*] \u2013 Formwick for R58 and KTM3300"));
    }

private slots:
    void init() {
        // Every slot starts from a fresh fixture, so dialog answers and file names from one slot
        // do not carry into the next.
        f.reset();
    }
    void cleanup() { f.close(); }

    void menu_offers_the_test_commands_after_terminal_files() {
        open_window();
        QMenu* menu = f.open_menu();
        const QStringList items = menu_layout(*menu);
        // The test commands are checked by position: the eight entries after "Terminal Files...",
        // separators included.
        const qsizetype files = items.indexOf("Terminal Files...");
        QCOMPARE(items.mid(files + 1, 8), QStringList({"-", "Record Test", "Check Screen", "Check Files",
                                                       "Stop Recording", "Run Test...", "-", "Terminal >"}));
        QCOMPARE(action(menu, "record-test")->shortcut(), QKeySequence("Ctrl+R"));
        QCOMPARE(action(menu, "check-screen")->shortcut(), QKeySequence("Ctrl+K"));
        QCOMPARE(action(menu, "run-test")->shortcut(), QKeySequence("Ctrl+Shift+R"));
        QVERIFY(action(menu, "record-test")->isEnabled());
        // Before a recording starts, only Record Test among these commands is enabled.
        QVERIFY(!action(menu, "check-screen")->isEnabled() && !action(menu, "stop-recording")->isEnabled());
        menu->close();

        // Ctrl+R on the window starts recording: the mark shows, the menu follows.
        QTest::keyClick(f.window.get(), Qt::Key_R, Qt::ControlModifier);
        // Ctrl+R alone starts recording, with no dialog, because the definition has no unsaved
        // changes.
        QVERIFY(f.window->recorder().recording());
        auto* mark = f.window->findChild<QLabel*>("recording-mark");
        QVERIFY(mark && mark->isVisible());
        QCOMPARE(mark->text(), QString::fromUtf8(kRecordingMarkText));
        // The title keeps the file's name and says that it records.
        QCOMPARE(f.window->windowTitle(), QStringLiteral("stock.json[*] (recording) \u2013 Formwick for R58 and KTM3300"));
        // The caption above the face says it where the window has no frame.
        QCOMPARE(f.window->caption().title, QStringLiteral("stock.json (recording)"));
        menu = f.open_menu();
        // While recording, Record Test and Run Test are disabled, and the check and stop commands
        // are enabled.
        QVERIFY(!action(menu, "record-test")->isEnabled() && !action(menu, "run-test")->isEnabled());
        QVERIFY(action(menu, "check-screen")->isEnabled() && action(menu, "check-files")->isEnabled() &&
                action(menu, "stop-recording")->isEnabled());
        menu->close();
        // Each check says on the face that it was added, counted.
        for (int i = 0; i < 3; ++i) QTest::keyClick(f.window.get(), Qt::Key_K, Qt::ControlModifier);
        // Three Ctrl+K presses leave a single "check-added" label whose count reads 3, not three
        // separate labels.
        const QList<QLabel*> added = f.window->findChildren<QLabel*>("check-added");
        QCOMPARE(added.size(), 1);
        QVERIFY(added[0]->isVisible());
        QCOMPARE(added[0]->text(), QStringLiteral("Screen check 3 added"));
        // Saving the grab must succeed, so the window is grabbed while the recording mark and the
        // check label show.
        QVERIFY(f.window->grab().save(f.path("recording.png")));
    }

    // A test plays the file on disk: with unsaved changes, Record Test
    // offers to save first, and a test saved against changes still not
    // saved says so. Tests are named after the definition without its
    // extension ("stock-test1.keys" beside "stock.fwk.json").
    void recording_unsaved_changes_offers_to_save_them_first() {
        // The example definition is loaded into the window's definition and written as
        // stock.fwk.json. Test names then drop ".fwk.json", not only ".json".
        const std::string json = read_text(QStringLiteral(FORMWICK_EXAMPLES "/stock.json"));
        CollectingSink sink;
        QVERIFY(definition_from_json(json, *f.definition, sink));
        write_text(f.path("stock.fwk.json"), json);
        QVERIFY(f.open_window(setting_of_model(TerminalModel::KTM3300)));
        f.window->started_with(f.path("stock.fwk.json"), DefinitionFormat::Json);
        // Marking the document dirty is what makes Record Test ask to save first.
        f.window->document().set_dirty(true);
        QCOMPARE(f.window->caption().title, QStringLiteral("stock.fwk.json*"));

        // Cancel starts no recording. The question shown is kSaveBeforeRecordingQuestion.
        f.dialogs->answers = {DialogAnswer::Cancel};
        f.window->recorder().cmd_record_test();
        QVERIFY(!f.window->recorder().recording());
        QCOMPARE(f.shown("question").back(), QString::fromLatin1(kSaveBeforeRecordingQuestion));

        // No: it records what the window shows, and says so when saved.
        f.dialogs->answers = {DialogAnswer::No};
        f.window->recorder().cmd_record_test();
        QVERIFY(f.window->recorder().recording());
        QCOMPARE(f.window->caption().title, QStringLiteral("stock.fwk.json* (recording)"));
        // The recording holds unsaved changes, so stopping shows the save dialog and then an
        // information note. The save dialog is therefore second to last in the log.
        f.dialogs->fileNames = {f.path("stock-test1.keys")};
        f.window->recorder().cmd_stop_recording();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("information"));
        QCOMPARE(f.dialogs->shown[f.dialogs->shown.size() - 2].text, f.path("stock-test1.keys")); // suggested
        QVERIFY2(f.dialogs->shown.back().text.contains("\"stock.fwk.json\" as it is on disk"),
                 qPrintable(f.dialogs->shown.back().text));
        QVERIFY(QFileInfo::exists(f.path("stock-test1.keys")));

        // Yes: saved first; the test then needs no word.
        f.dialogs->answers = {DialogAnswer::Yes};
        f.window->recorder().cmd_record_test();
        QVERIFY(f.window->recorder().recording());
        QVERIFY(!f.window->document().dirty());
        QCOMPARE(f.window->caption().title, QStringLiteral("stock.fwk.json (recording)"));
        // Counting the dialogs before Stop shows that only the save dialog is added, with no note
        // about unsaved changes.
        const std::size_t before = f.dialogs->shown.size();
        f.dialogs->fileNames = {f.path("stock-test2.keys")};
        f.window->recorder().cmd_stop_recording();
        QCOMPARE(f.dialogs->shown.size(), before + 1); // the save dialog only
        QCOMPARE(f.dialogs->shown.back().text, f.path("stock-test2.keys"));
        QVERIFY(QFileInfo::exists(f.path("stock-test2.keys")));
    }

    void a_recorded_test_replays_green_and_turns_red_on_a_changed_prompt() {
        const QString saved = f.path("stock-test1.keys");
        record_a_count(saved);
        const std::string script = read_text(saved);
        // The script must begin with this header line, at offset 0.
        QVERIFY2(script.find("# A test of stock.json on the KTM3300") == 0, script.c_str());
        QVERIFY2(script.find("FILE \"stock-test1-files/Articles.txt\"\n") != std::string::npos, script.c_str());
        QVERIFY2(script.find("\n8712345678913\nENTER\n") != std::string::npos, script.c_str());
        QVERIFY2(script.find("EXPECT SCREEN \"Quantity:\"") != std::string::npos, script.c_str());
        QVERIFY2(script.find("EXPECT FILE \"Counts.txt\" LINE \"8712345678913;000012\"") != std::string::npos,
                 script.c_str());
        // No WAIT line is written, because no key was held back long enough to need one.
        QVERIFY2(script.find("WAIT") == std::string::npos, script.c_str()); // no time-out was taken
        // Files the run needs are copied into a folder named after the test. The script's FILE
        // line points there by a relative path.
        QCOMPARE(read_text(f.path("stock-test1-files/Articles.txt")),
                 read_text(QStringLiteral(FORMWICK_EXAMPLES "/Articles.txt")));

        // The command-line player must pass the script against the unchanged definition with exit
        // code 0. Its standard error is shown if it does not.
        CliResult r = cli_run({f.path("stock.json"), "--script", saved});
        QVERIFY2(r.status == 0, qPrintable(r.err));

        std::string json = read_text(f.path("stock.json"));
        // Replaces the first "\"Quantity:\"", which is 11 characters with its quotes, by
        // "\"Amount:\"". The recorded EXPECT SCREEN check can then no longer match.
        json.replace(json.find("\"Quantity:\""), 11, "\"Amount:\"");
        write_text(f.path("changed.json"), json);
        r = cli_run({f.path("changed.json"), "--script", saved});
        // A failed check ends the command-line run with exit code 1.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("expected the screen to show \"Quantity:\""), qPrintable(r.err));

        // The same in the window: green, then red at the same line with the screen.
        f.dialogs->fileNames = {saved};
        f.window->recorder().cmd_run_test();
        // The Run Test window is found by its object name "run-test". Its done signal carries
        // whether the test passed.
        auto* run = f.window->findChild<CTestRunWindow*>("run-test");
        QVERIFY(run);
        QSignalSpy done(run, &CTestRunWindow::done);
        QVERIFY(done.wait(60000));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const QString passed = run->findChild<QLabel*>("status")->text();
        QVERIFY2(passed.startsWith("Passed: stock-test1.keys ran with "), qPrintable(passed));
        run->close();
        // Closing the run window removes it, so the next Run Test finds a new window by the same
        // name.
        QTRY_VERIFY(!f.window->findChild<CTestRunWindow*>("run-test"));

        CollectingSink sink;
        // The changed text is loaded into the window's definition, so the second run in the window
        // shows "Amount:" and fails at the Quantity check.
        QVERIFY(definition_from_json(json, *f.definition, sink));
        f.dialogs->fileNames = {saved};
        f.window->recorder().cmd_run_test();
        run = f.window->findChild<CTestRunWindow*>("run-test");
        QSignalSpy failed(run, &CTestRunWindow::done);
        QVERIFY(failed.wait(60000));
        QCOMPARE(failed.at(0).at(0).toBool(), false);
        const QString status = run->findChild<QLabel*>("status")->text();
        QVERIFY2(status.startsWith("Failed at line ") &&
                     status.contains(" of stock-test1.keys: expected the screen to show \"Quantity:\""),
                 qPrintable(status));
        QVERIFY(run->findChild<QPlainTextEdit*>("report")->toPlainText().contains("\"Quantity:\""));
        auto* screen = run->findChild<QLabel*>("screen");
        // When a run fails, the window shows the screen as it was, as a picture that is not empty.
        QVERIFY(screen->isVisible() && !screen->pixmap().isNull());
        QVERIFY(run->grab().save(f.path("failed.png")));
    }

    void stop_suggests_the_next_free_name_beside_the_definition() {
        open_window();
        // stock-test1.keys already exists, so the name suggested is the next free number,
        // stock-test2.keys.
        write_text(f.path("stock-test1.keys"), "ENTER\n");
        f.window->recorder().cmd_record_test();
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Stock taking"), 30000);
        f.window->recorder().cmd_stop_recording(); // the save dialog cancelled: still recording
        QVERIFY(f.window->recorder().recording());
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        // cleanPath makes the suggested path comparable with f.path(), whatever separators or "."
        // it contains.
        QCOMPARE(QDir::cleanPath(f.dialogs->shown.back().text), f.path("stock-test2.keys"));
    }

    void commands_that_restart_the_run_ask_to_save_the_recording_data() {
        // There are three rows, one per answer to the question, each with whether recording goes
        // on and whether asked.keys is written.
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<bool>("recordingAfter");
        QTest::addColumn<bool>("savedAfter");
        QTest::newRow("cancel keeps recording") << DialogAnswer::Cancel << true << false;
        QTest::newRow("no ends it unsaved") << DialogAnswer::No << false << false;
        QTest::newRow("yes saves it") << DialogAnswer::Yes << false << true;
    }
    void commands_that_restart_the_run_ask_to_save_the_recording() {
        QFETCH(DialogAnswer, answer);
        QFETCH(bool, recordingAfter);
        QFETCH(bool, savedAfter);
        open_window();
        f.window->recorder().cmd_record_test();
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Stock taking"), 30000);
        // One Return gives the recording content; a saved file must contain it as "\nENTER\n".
        key(Qt::Key_Return);
        f.dialogs->answers = {answer};
        f.dialogs->fileNames = {f.path("asked.keys")};
        // Choosing another terminal model restarts the run. The first dialog shown is the question
        // about saving the recording.
        f.window->cmd_select_model(TerminalModel::R58);
        QCOMPARE(f.dialogs->shown.front().text, QString::fromLatin1(kSaveRecordingQuestion));
        QCOMPARE(f.window->recorder().recording(), recordingAfter);
        // Cancel keeps both the recording and the KTM3300. No and Yes both switch to the R58.
        QCOMPARE(f.window->model(), recordingAfter ? TerminalModel::KTM3300 : TerminalModel::R58);
        QCOMPARE(QFileInfo::exists(f.path("asked.keys")), savedAfter);
        if (savedAfter) QVERIFY(read_text(f.path("asked.keys")).find("\nENTER\n") != std::string::npos);
    }

    void record_option_saves_on_close_without_a_question() {
        open_window();
        // Started with a path, the recording is saved there when the window closes, with no
        // question and no save dialog.
        f.window->recorder().start(f.path("closing.keys"));
        QTRY_VERIFY_WITH_TIMEOUT(f.screen_shows("Stock taking"), 30000);
        key(Qt::Key_Down);
        QVERIFY(f.window->close());
        QVERIFY(f.dialogs->shown.empty());
        // Down is written to the script as DOWN.
        QVERIFY(read_text(f.path("closing.keys")).find("\nDOWN\n") != std::string::npos);
    }

    void a_long_test_shows_progress_and_can_be_cancelled() {
        open_window();
        // One ENTER line and 200 WAIT lines give 201 lines in all, which is the progress bar's
        // maximum.
        std::string script = "ENTER\n";
        // Hours in the main menu, its clock ticking: each line is quick to
        // play, so progress shows soon even on a loaded machine, while the
        // whole is far too long to end before the cancel.
        for (int i = 0; i < 200; ++i) script += "WAIT 14400\n";
        write_text(f.path("long.keys"), script);
        f.dialogs->fileNames = {f.path("long.keys")};
        f.window->recorder().cmd_run_test();
        auto* run = f.window->findChild<CTestRunWindow*>("run-test");
        QVERIFY(run && run->running());
        auto* bar = run->findChild<QProgressBar*>("progress");
        QCOMPARE(bar->maximum(), 201);
        // A value above 1 means the run got past its first line before the cancel.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 1, 60000);
        QSignalSpy done(run, &CTestRunWindow::done);
        auto* button = run->findChild<QPushButton*>("button");
        // While the run goes on, the button reads Cancel. Once the run has ended it reads Close.
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
        button->click();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QCOMPARE(run->findChild<QLabel*>("status")->text(), QStringLiteral("long.keys was cancelled."));
        QCOMPARE(button->text(), QStringLiteral("Close"));
    }

    // Plays `script` (saved as `name` beside the definition, with
    // Articles.txt) in the Run Test window and waits for the end.
    CTestRunWindow* play_script(const char* name, const std::string& script, bool expected) {
        write_text(f.path(name), script);
        // Articles.txt is copied beside the scripts only once, because each script names it in a
        // FILE line.
        if (!QFile::exists(f.path("Articles.txt")))
            QFile::copy(QStringLiteral(FORMWICK_EXAMPLES "/Articles.txt"), f.path("Articles.txt"));
        // The earlier run window is deleted so that findChild returns the new one. When no window
        // exists, nullptr is deleted, which does nothing.
        delete f.window->findChild<CTestRunWindow*>("run-test");
        f.dialogs->fileNames = {f.path(name)};
        f.window->recorder().cmd_run_test();
        auto* run = f.window->findChild<CTestRunWindow*>("run-test");
        // It returns nullptr when no window opens, when the run does not end within 60 s, or when
        // the pass or fail result differs from `expected`. Callers turn that into a failure with
        // QVERIFY(run).
        if (!run) return nullptr;
        QSignalSpy done(run, &CTestRunWindow::done);
        if (!done.wait(60000) || done.at(0).at(0).toBool() != expected) return nullptr;
        return run;
    }

    // A scan the terminal refused fails the test unless the script expects
    // it; the headline names the failed check, not the warning's line.
    void warnings_fail_and_the_failed_check_is_the_headline() {
        open_window();
        const std::string start = "FILE \"Articles.txt\"\nWAIT 6\nENTER\nENTER\nEXPECT SCREEN \"Article:\"\n";
        const std::string refused = "SCAN \"87123456789130\"\n"; // line 6: one character too many
        CTestRunWindow* run = play_script("both.keys", start + refused + "EXPECT SCREEN \"Amount:\"\n", false);
        QVERIFY(run);
        QString status = run->findChild<QLabel*>("status")->text();
        QVERIFY2(status.startsWith("Failed at line 7 of both.keys: expected the screen to show \"Amount:\""),
                 qPrintable(status));
        const QString report = run->findChild<QPlainTextEdit*>("report")->toPlainText();
        QVERIFY2(report.contains("The player warned:\nline 6: the terminal refused \"87123456789130\""),
                 qPrintable(report));
        QCOMPARE(run->findChild<QPlainTextEdit*>("report")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(run->findChild<QPushButton*>("accept-screens")->isVisible());

        run = play_script("warned.keys", start + refused + "EXPECT SCREEN \"Article:\"\n", false);
        QVERIFY(run);
        status = run->findChild<QLabel*>("status")->text();
        QVERIFY2(status.startsWith("Failed at line 6 of warned.keys: the terminal refused \"87123456789130\""),
                 qPrintable(status));
        QVERIFY2(!run->findChild<QPushButton*>("accept-screens")->isVisible(), "no screen check to accept");

        // EXPECT SCAN REFUSED takes the warning as expected, so the run passes.
        run = play_script("expected.keys", start + refused + "EXPECT SCAN REFUSED\nEXPECT SCREEN \"Article:\"\n", true);
        QVERIFY(run);
    }

    // Accept New Screens asks first, then rewrites the failed screen check
    // to what the run showed; the script passes afterwards.
    void accept_new_screens_asks_and_rewrites_the_failed_checks() {
        open_window();
        // The typo makes the third line fail. Its trailing comment must survive the rewrite.
        const std::string script = "FILE \"Articles.txt\"\nWAIT 6\nEXPECT SCREEN \"Inptu\"   # a typo\nENTER\n";
        CTestRunWindow* run = play_script("renamed.keys", script, false);
        QVERIFY(run);
        auto* accept = run->findChild<QPushButton*>("accept-screens");
        QVERIFY(accept->isVisible());
        QVERIFY(run->grab().save(f.path("run-test-failed.png")));

        // Answering No leaves the file byte for byte as it was and starts no run.
        f.dialogs->answers = {DialogAnswer::No};
        accept->click();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("question"));
        QCOMPARE(f.dialogs->shown.back().title, QString::fromLatin1(kAcceptScreensTitle));
        QVERIFY(f.dialogs->shown.back().text.contains("renamed.keys"));
        QVERIFY(!run->running());
        QCOMPARE(read_text(f.path("renamed.keys")), script);

        // Answering Yes rewrites the check to what the screen showed and plays the script again,
        // which now passes.
        f.dialogs->answers = {DialogAnswer::Yes};
        QSignalSpy done(run, &CTestRunWindow::done);
        accept->click();
        QVERIFY(done.wait(60000));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const std::string rewritten = read_text(f.path("renamed.keys"));
        QVERIFY2(rewritten.find("\nEXPECT SCREEN \"Input\"   # a typo\nENTER\n") != std::string::npos, rewritten.c_str());
        QVERIFY(run->findChild<QLabel*>("status")->text().startsWith("Accepted: renamed.keys"));
        // The report shows the old line with a leading "-".
        QVERIFY(run->findChild<QPlainTextEdit*>("report")->toPlainText().contains("-EXPECT SCREEN \"Inptu\""));
        QVERIFY(play_script("renamed.keys", rewritten, true));
    }

    void a_script_with_mistakes_is_refused_before_it_plays() {
        open_window();
        write_text(f.path("bad.keys"), "ENTER\nJUMP\n");
        f.dialogs->fileNames = {f.path("bad.keys")};
        f.window->recorder().cmd_run_test();
        auto* run = f.window->findChild<CTestRunWindow*>("run-test");
        QVERIFY(!run->running());
        QCOMPARE(run->findChild<QLabel*>("status")->text(), QStringLiteral("bad.keys cannot be played:"));
        QVERIFY(run->findChild<QPlainTextEdit*>("report")->toPlainText().contains("line 2: unknown command"));
    }

    void check_files_says_when_nothing_changed() {
        open_window();
        // A file check taken right after recording starts finds nothing changed. Its note,
        // kNoFileChanged, is the only dialog shown.
        f.window->recorder().cmd_record_test();
        f.window->recorder().cmd_check_files();
        QCOMPARE(f.dialogs->texts(), QStringList{QString::fromLatin1(kNoFileChanged)});
    }
};

// QTEST_MAIN provides main(), which creates the application and runs each private slot in turn.
QTEST_MAIN(TestCommandsTest)
#include "recorded_test_commands_test.moc"

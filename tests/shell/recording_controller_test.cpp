// The recording controller driven on a bare terminal window, without the
// main window: a recorded test with its checks saved where the user says,
// and the ways a recording does not start or does not save.
#include "shell/definition_document.h"
#include "shell/recording_controller.h"
#include "simulator/core/runner/stat_display_screen.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;
using namespace std::chrono_literals;

class RecordingControllerTest : public QObject {
    Q_OBJECT
    ShellFixture f;
    std::unique_ptr<RecordingController> recorder;
    CTerminalDialog* terminal = nullptr;
    DefinitionDocument* document = nullptr;

    // The example application on a KTM3300 terminal, its file current; the
    // recorder's restarts run it.
    void open_terminal() {
        QVERIFY(f.use_stock_example(QStringLiteral(FORMWICK_EXAMPLES)));
        QVERIFY(f.open_terminal(TerminalModel::KTM3300));
        terminal = f.terminal.get();
        document = f.document.get();
        document->adopt(f.path("stock.json"), DefinitionFormat::Json);
        recorder = std::make_unique<RecordingController>(f.context());
        connect(recorder.get(), &RecordingController::restartRun, this, [this] { terminal->start_run(*f.definition); });
        terminal->start_run(*f.definition);
    }

    bool screen_shows(const char* text) const {
        terminal->session().wait_waiting(100ms);
        for (const std::vector<std::string>& reading : StatDisplayScreen(terminal->session().display()).readings())
            for (const std::string& row : reading)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }

private slots:
    void init() { f.reset(); }
    void cleanup() {
        recorder.reset();
        f.close();
    }

    // Recorded from its start, a screen checked on the way, Stop saves the
    // script under the name given (".keys" added) with the final check.
    void records_and_saves_a_test() {
        open_terminal();
        QSignalSpy restarts(recorder.get(), &RecordingController::restartRun);
        QSignalSpy changes(recorder.get(), &RecordingController::recordingChanged);
        recorder->cmd_record_test();
        QVERIFY(recorder->recording());
        QCOMPARE(restarts.size(), 1);
        QCOMPARE(changes.size(), 1);
        auto* mark = terminal->findChild<QLabel*>("recording-mark");
        QVERIFY(mark && mark->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows("Stock taking"), 30000);
        recorder->cmd_check_screen();
        QCOMPARE(terminal->findChild<QLabel*>("check-added")->text(), QStringLiteral("Screen check 1 added"));
        QVERIFY(terminal->session().wait_waiting(20000ms));
        QTest::keyClick(terminal, Qt::Key_Return); // past the start-up screen
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows("Input"), 30000);

        f.dialogs->fileNames = {f.path("count")};
        recorder->cmd_stop_recording();
        QVERIFY(!recorder->recording());
        QCOMPARE(changes.size(), 2);
        QVERIFY(!terminal->findChild<QLabel*>("recording-mark"));
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("save"));
        QCOMPARE(QDir::cleanPath(f.dialogs->shown.back().text), f.path("stock-test1.keys")); // suggested
        const std::string script = read_text(f.path("count.keys"));
        QVERIFY2(script.find("# A test of stock.json on the KTM3300") == 0, script.c_str());
        QVERIFY2(script.find("EXPECT SCREEN \"Stock taking\"") != std::string::npos, script.c_str());
        QVERIFY2(script.find("\nENTER\n") != std::string::npos, script.c_str());
        QVERIFY2(script.find("EXPECT SCREEN \"Input\"") != std::string::npos, script.c_str()); // the final check
        QCOMPARE(f.settings->last_folder(), f.folder->path());
    }

    // Stop cancelled keeps recording; a save that fails says why and ends
    // the recording; unsaved changes that stay unsaved start none.
    void a_recording_that_does_not_start_or_save() {
        open_terminal();
        recorder->cmd_record_test();
        QVERIFY(recorder->recording());
        recorder->cmd_stop_recording(); // no name given: Cancel
        QVERIFY(recorder->recording());
        QVERIFY(f.shown("error").isEmpty());

        write_text(f.path("notes.txt"), "a file, not a folder");
        f.dialogs->fileNames = {f.path("notes.txt/count.keys")};
        recorder->cmd_stop_recording();
        QVERIFY(!recorder->recording());
        QCOMPARE(f.shown("error").size(), 1);
        QVERIFY2(f.shown("error").front().contains(f.path("notes.txt")), qPrintable(f.shown("error").front()));
        QVERIFY(!terminal->findChild<QLabel*>("recording-mark"));

        document->set_dirty(true);
        QSignalSpy saves(recorder.get(), &RecordingController::saveWanted);
        f.dialogs->answers = {DialogAnswer::Yes}; // save first; nobody saves
        recorder->cmd_record_test();
        QCOMPARE(saves.size(), 1);
        QVERIFY(!recorder->recording());
        QCOMPARE(f.shown("question").back(), QString::fromLatin1(kSaveBeforeRecordingQuestion));
    }
};

QTEST_MAIN(RecordingControllerTest)
#include "recording_controller_test.moc"

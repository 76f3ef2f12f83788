// The window's terminal with the PC's side of Communicate: once the user
// has chosen a receive folder, Transmit on the simulated terminal delivers
// its data file there (beside a file of the same name, never over it) and
// deletes it from the terminal only then, telling on the face where it went.
#include "runtime/services/keys.h"
#include "shell/main_window.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;
using namespace std::chrono_literals;

class PcFolderTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // Waits until the screen shows `text` and the run waits for keys there.
    bool waits_at(const char* text) {
        TerminalSession& s = f.window->session();
        return QTest::qWaitFor([&] { return f.screen_shows(text) && s.wait_waiting(200ms); }, 20000);
    }

private slots:
    void init() { f.reset(); }
    void cleanup() { f.close(); }

    void transmit_delivers_into_the_chosen_receive_folder() {
        CParameters& p = *f.definition;
        p.startup.protocol = 1;   // the network protocol
        p.startup.deleteData = 3; // on communication
        CParamData& d = p.dataFiles[0];
        d.fixedSize = 1;
        d.fieldCount = 1;
        d.fields[0].fieldSize = 4;
        d.fields[0].variable1 = 1;
        write_text(f.ramdisk("Data1.txt"), "0012\r\n0034\r\n");
        QVERIFY(QDir(f.folder->path()).mkdir("pc"));
        write_text(f.path("pc/Data1.txt"), "kept\r\n");
        QVERIFY(f.settings->chosen_receive_folder().isEmpty()); // the home folder is no choice
        f.settings->set_receive_folder(f.path("pc"));
        QCOMPARE(f.settings->chosen_receive_folder(), f.path("pc"));

        QVERIFY(f.open_window());
        TerminalSession& s = f.window->session();
        QVERIFY(waits_at("Input"));
        s.key_press(KEY_DOWN);
        QVERIFY(waits_at("Communicate"));
        s.key_press(KEY_ENTER);
        QVERIFY(waits_at("Transmit"));
        s.key_press(KEY_ENTER);
        QTRY_COMPARE_WITH_TIMEOUT(read_text(f.path("pc/Data1 (2).txt")), std::string("0012\r\n0034\r\n"), 20000);
        QCOMPARE(read_text(f.path("pc/Data1.txt")), std::string("kept\r\n"));
        // Where it went is told on the face.
        QTRY_COMPARE_WITH_TIMEOUT(f.window->notice()->text(), "Data1.txt arrived as " + f.path("pc/Data1 (2).txt"), 20000);
        QVERIFY(f.window->notice()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(f.ramdisk("Data1.txt")), 20000);
    }

    // Xaplink only waits for a terminal on a cable: the status line says
    // once why nothing reaches the receive folder.
    void xaplink_says_once_that_only_ryvo_delivers() {
        f.definition->startup.protocol = 0; // Xaplink
        QVERIFY(QDir(f.folder->path()).mkdir("pc"));
        f.settings->set_receive_folder(f.path("pc"));
        QVERIFY(f.open_window());
        TerminalSession& s = f.window->session();
        QVERIFY(waits_at("Input"));
        QVERIFY(f.window->caption().status.isEmpty());
        const int top = f.window->face_top();
        s.key_press(KEY_DOWN);
        QVERIFY(waits_at("Communicate"));
        s.key_press(KEY_ENTER);
        QTRY_COMPARE_WITH_TIMEOUT(f.window->caption().status, QString::fromLatin1(kXaplinkStatus), 20000);
        QVERIFY(f.window->face_top() > top); // the line has room above the face
        s.key_press(KEY_CLEAR);
        QVERIFY(waits_at("User aborted"));
        QVERIFY(QDir(f.path("pc")).isEmpty());
        // Said once: a later run and Xaplink again leave the line empty.
        f.window->session().stop();
        f.window->cmd_select_model(TerminalModel::R58);
        QVERIFY(waits_at("Input"));
        QVERIFY(f.window->caption().status.isEmpty());
        s.key_press(KEY_DOWN);
        QVERIFY(waits_at("Communicate"));
        s.key_press(KEY_ENTER);
        QTest::qWait(300);
        QVERIFY(f.window->caption().status.isEmpty());
    }
};

QTEST_MAIN(PcFolderTest)
#include "pc_folder_test.moc"

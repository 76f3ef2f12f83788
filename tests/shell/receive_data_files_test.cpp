// "Receive Data Files..." of the main window, offscreen, with lrzsz's sb as
// the terminal on a socat pty pair: the folder asked for and remembered, the
// progress window, the window listing what arrived; and the progress window after
// Cancel, for Transmit and Receive alike.
#include "comm/transfer_event.h"
#include "shell/transfer_controller.h"
#include "shell/serial_ports.h"
#include "shell_fixture.h"

#include "tests/support/pty_peer.h"
#include "tests/support/files.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <csignal>
#include <optional>
#include <fstream>

using namespace formwick;
using namespace formwick::test;

namespace {

// The one port number used throughout: the window is opened on it, the settings choose it, and
// link_port points its link at the pty. That link is what later appears as "COM61" in the port
// links folder.
constexpr int kPort = 61;

} // namespace

class ReceiveDataFilesTest : public QObject {
    Q_OBJECT
    ShellFixture f;

    // Each test first clears this list in open_window, so its size counts how many times the port
    // question came up during that test.
    QStringList portAsked; // why the COM port dialog came up, each time (answered Cancel)

    // Opens the window on kPort, chooses that port in the settings and installs a port question
    // that records its reason and answers Cancel (nullopt). Receive then cannot fall back to
    // another port.
    void open_window() {
        QVERIFY(f.open_window(1, kPort));
        f.settings->choose_port(kPort);
        portAsked.clear();
        f.window->transfers().set_port_question([this](int, const QString& why) -> std::optional<int> {
            portAsked << why;
            return std::nullopt;
        });
    }
    // The serial driver owned by the window's transfer controller; the tests read its running
    // state, device and results, and spy on its progress signal.
    SerialTransferDriver* receiver() const { return &f.window->transfers().driver(); }

    // sb sending `files` (made in the peer's folder) to the port of the settings.
    bool start_sb(test::PtyPeer& peer, const std::vector<std::pair<std::string, std::size_t>>& files,
                  std::vector<std::string> options = {"-k"}) {
        std::string why;
        // Without sb, or without a pty pair, the test is skipped rather than failed; the caller
        // sees false and returns at once.
        if (test::find_ymodem_sender().empty()) {
            QTest::qSkip("sb is not installed (Debian package lrzsz)", __FILE__, __LINE__);
            return false;
        }
        if (!peer.start(why)) {
            QTest::qSkip(why.c_str(), __FILE__, __LINE__);
            return false;
        }
        for (const auto& [name, size] : files) {
            std::string bytes(size, '\0');
            // Bytes depend on both position and size, truncated to char. For a 2500-byte file,
            // byte 1 is 2507, which keeps 203, so a wrong offset or a truncated file shows up when
            // the contents are compared.
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + size);
            std::ofstream(peer.folder() / name, std::ios::binary) << bytes;
            // Every file name follows the given options on sb's command line, so with the default
            // "-k" the files are sent in the order listed.
            options.push_back(name);
        }
        // Points the COM link at the pty's sender end before sb starts. If linking fails, the
        // helper returns false and the caller returns early without skipping.
        if (!link_port(kPort, QString::fromStdString(peer.sender_end()))) return false;
        // sb starts first; the far end is then held open so the pty stays usable for the whole
        // transfer.
        return peer.start_sender(options, why) && peer.hold_far_end(why);
    }

private slots:
    void init() {
        f.reset();
        // Every test gets an existing inbox to choose as the receive folder; one test deletes it
        // on purpose.
        QDir(f.folder->path()).mkdir("inbox");
    }
    // The port links folder is removed so a COM61 link from one test cannot make the port openable
    // in the next.
    void cleanup() {
        f.close();
        QDir(port_links_folder()).removeRecursively();
    }

    void menu_entry_follows_transmit_and_a_cancelled_folder_does_nothing() {
        open_window();
        QMenu* menu = f.open_menu();
        QMenu* communication = menu->findChild<QMenu*>("communication");
        QVERIFY(communication);
        QStringList texts;
        for (QAction* a : communication->actions()) texts << without_mnemonic(a->text());
        QCOMPARE(texts, QStringList({"COM port", "Transmit Build Application", "Receive Data Files...", "Open Collection..."}));
        action(menu, "receive")->trigger();
        QCOMPARE(f.dialogs->shown.size(), std::size_t(1));
        QCOMPARE(f.dialogs->shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(f.dialogs->shown[0].title, QStringLiteral("Receive Data Files"));
        // With no folder remembered yet, the folder dialog starts at the home folder. The dialogs
        // are given no file name, so the choice is cancelled and no transfer or progress window
        // starts.
        QCOMPARE(f.dialogs->shown[0].text, QDir::homePath()); // nothing remembered yet
        QVERIFY(!receiver()->running());
        QVERIFY(f.window->transfers().progress_window().isHidden());
    }

    void files_arrive_and_are_listed() {
        test::PtyPeer peer;
        if (!start_sb(peer, {{"Data1.txt", 2500}, {"Data2.txt", 0}})) return;
        open_window();
        // A file of the same name is already in the inbox, so the arriving Data1.txt must be
        // stored beside it as "Data1 (2).txt" and leave its content "kept".
        std::ofstream(f.path("inbox/Data1.txt").toStdString()) << "kept";
        f.dialogs->fileNames = {f.path("inbox")};
        action(f.open_menu(), "receive")->trigger();
        QVERIFY(receiver()->running());
        QCOMPARE(QString::fromStdString(receiver()->device()), QDir(port_links_folder()).filePath("COM61"));
        QVERIFY(f.window->transfers().progress_window().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!receiver()->running(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->transfers().received_files_window(), 10000);
        ReceivedFilesWindow* received = f.window->transfers().received_files_window();
        QVERIFY(received->isVisible());
        // A successful receive shows its result in the list window only; the single shown dialog
        // is the folder choice.
        QCOMPARE(f.dialogs->shown.size(), std::size_t(1)); // only the folder: no message box
        QCOMPARE(received->summary()->text(), "2 files received into " + f.path("inbox"));
        QCOMPARE(received->batch().terminal, QDir(port_links_folder()).filePath("COM61"));
        QTableWidget* list = received->file_list();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("Data1.txt"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Data1 (2).txt"));
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("Data2.txt"));
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("Data file 2 of this application"));
        QCOMPARE(formwick::testing::read_file((f.path("inbox") + "/Data1 (2).txt").toStdString()),
                 formwick::testing::read_file(peer.folder() / "Data1.txt"));
        QCOMPARE(formwick::testing::read_file(f.path("inbox/Data1.txt").toStdString()), std::string("kept"));
        // After success the progress window closes itself on a timer. After a failure that timer
        // stays off, so the window waits for Close.
        QVERIFY(f.window->transfers().progress_window().hide_timer_active());
        QVERIFY(f.window->transfers().progress_window().text().startsWith("2 files received"));
        // The folder is remembered for the next time.
        QCOMPARE(f.settings->receive_folder(), f.path("inbox"));
        // Opening Receive again starts the folder dialog at the folder chosen last time.
        action(f.open_menu(), "receive")->trigger();
        QCOMPARE(f.dialogs->shown.back().kind, QStringLiteral("folder"));
        QCOMPARE(f.dialogs->shown.back().text, f.path("inbox"));
    }

    // A port that cannot be opened is asked for again before anything
    // waits; a failure once the port is open stays in the progress window.
    void failures_ask_for_the_port_or_stay_in_the_progress_window() {
        // Nothing is linked to port 61 yet. Opening fails before any transfer starts, so the port
        // question comes up once and the progress window stays hidden.
        open_window(); // port 61 has no device
        f.dialogs->fileNames = {f.path("inbox")};
        action(f.open_menu(), "receive")->trigger();
        QCOMPARE(portAsked.size(), 1);
        QVERIFY2(portAsked[0].startsWith("Cannot open the serial port"), qPrintable(portAsked[0]));
        QVERIFY(!receiver()->running());
        QVERIFY(f.window->transfers().progress_window().isHidden());

        test::PtyPeer peer;
        std::string why;
        if (!peer.start(why)) QSKIP(why.c_str());
        QVERIFY(link_port(kPort, QString::fromStdString(peer.sender_end())));
        // The folder was chosen but no longer exists, so the failure only appears once the port
        // has opened.
        QDir(f.path("inbox")).removeRecursively(); // gone after it was chosen
        f.dialogs->fileNames = {f.path("inbox")};
        action(f.open_menu(), "receive")->trigger();
        // The count stays at 1: the port now opens, so the port is not asked for again.
        QCOMPARE(portAsked.size(), 1);
        QVERIFY(!receiver()->running());
        CProgressWnd& progress = f.window->transfers().progress_window();
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.text(), "Transfer failed.\nNo folder " + f.path("inbox") + " to receive into");
        QCOMPARE(progress.windowTitle(), QStringLiteral("Transfer failed"));
        QCOMPARE(progress.cancel_button()->text(), QStringLiteral(" Close "));
        QVERIFY(!progress.hide_timer_active());
        QCoreApplication::processEvents();
        // Both shown dialogs are the folder choices; the failure appears only in the progress
        // window, and no list of received files is opened.
        QCOMPARE(f.dialogs->shown.size(), std::size_t(2)); // only the folders
        QVERIFY(!f.window->transfers().received_files_window());       // no list of nothing
    }

    // The final "Aborted" event comes a moment after Cancel, once the other
    // side has stopped; it must not bring the window back.
    void aborted_after_cancel_keeps_the_window_hidden() {
        open_window();
        CProgressWnd& progress = f.window->transfers().progress_window();
        // Progress events are emitted straight from the driver, without a real transfer, to test
        // how the window reacts to each status.
        emit f.window->transfers().driver().progress(30, static_cast<int>(TransferStatus::Sending), "Sending APP.HIX");
        QVERIFY(progress.isVisible());
        QTest::mouseClick(progress.cancel_button(), Qt::LeftButton);
        QVERIFY(progress.isHidden());
        emit f.window->transfers().driver().progress(30, static_cast<int>(TransferStatus::Aborted), "Transfer aborted");
        QVERIFY(progress.isHidden());
        QVERIFY(!progress.hide_timer_active());
        // The next transfer shows it again.
        emit f.window->transfers().driver().progress(0, static_cast<int>(TransferStatus::Waiting), "Waiting");
        QVERIFY(progress.isVisible());
    }

    void cancel_while_receiving_stops_the_sender_and_stays_hidden() {
        test::PtyPeer peer;
        // One MiB keeps sb sending long enough for the Cancel click to land mid-transfer.
        if (!start_sb(peer, {{"BIG.DAT", 1 << 20}})) return;
        open_window();
        f.dialogs->fileNames = {f.path("inbox")};
        action(f.open_menu(), "receive")->trigger();
        // The wait also ends if the driver stops early. The next check then fails clearly instead
        // of the test hanging until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(f.window->transfers().progress_window().position() >= 5 || !receiver()->running(), 60000);
        QVERIFY(receiver()->running());
        QVERIFY(f.window->transfers().progress_window().text().startsWith("Receiving BIG.DAT"));
        QTest::mouseClick(f.window->transfers().progress_window().cancel_button(), Qt::LeftButton);
        // The spy is created after the click, so its last event must be the Aborted that arrives
        // once the other side has stopped.
        QSignalSpy events(receiver(), &SerialTransferDriver::progress);
        QTRY_VERIFY_WITH_TIMEOUT(!receiver()->running(), 20000);
        QCOMPARE(events.last().at(1).toInt(), static_cast<int>(TransferStatus::Aborted));
        QVERIFY(f.window->transfers().progress_window().isHidden());
        // The sender process must end within 20 seconds, showing that Cancel stopped sb as well as
        // the local receive.
        QVERIFY(peer.sender().wait(std::chrono::milliseconds(20000)) > 0);
        // No partly received BIG.DAT is left in the inbox.
        QVERIFY(QDir(f.path("inbox")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        // Nothing arrived whole, and the user knows they cancelled: no message.
        QCoreApplication::processEvents();
        QCOMPARE(f.dialogs->shown.size(), std::size_t(1));
        QVERIFY(!f.window->transfers().received_files_window());
        QCOMPARE(receiver()->results(), QStringList({"BIG.DAT did not arrive: Transfer aborted"}));
    }
};

QTEST_MAIN(ReceiveDataFilesTest)
#include "receive_data_files_test.moc"
